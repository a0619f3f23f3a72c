// The download part of bench_history: the protocol's pacing beside the fast link, against the
// paced logger emulator with a thinking delay.
#pragma once

namespace durarodi {

// Connects (median of several) and downloads 100 full blocks through the real serial port and
// the download logic, once with the protocol's pacing (the configured first wait of a block,
// System_Download_Timeout) and once with the fast link, and prints both side by side with the
// wire time. False when a connect or download failed.
bool benchHistoryDownload();

}  // namespace durarodi

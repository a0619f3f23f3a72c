// The download part of bench_history: 100 history blocks from the paced logger emulator.
#pragma once

namespace durarodi {

// Downloads 100 full blocks through the real serial port and the download logic, once with the
// configured first wait of a block (System_Download_Timeout) and once with a short one, and
// prints the time per block beside the protocol's floor. False when a download failed.
bool benchHistoryDownload();

}  // namespace durarodi

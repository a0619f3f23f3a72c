// The printed curve page: the header block, and the charts one per channel or all in one.
#pragma once

#include "views/PrintLayout.h"

namespace durarodi {

// Separate layout: the header block; then per visible channel its channel line and a chart box
// from (12, c + 4) to (90, c + 39) units, c running from 10 by 40 per channel; after every second
// channel a new page (without header) when another visible channel follows. False when a new
// page could not be started.
bool printCurvePageSeparate(PrintTarget& target, const PrintContent& content,
                            PrintCurveRows curveRows);

// Merged layout: the header block, a channel line per channel (visible or not), and one chart
// box holding every channel's curve, each curve's end joined to its "通道%d" label right of the
// box. The value labels pair the first two channels ("%.1f%s/%.1f%s"); with one channel they
// show that channel alone. One page.
void printCurvePageMerged(PrintTarget& target, const PrintContent& content,
                          PrintCurveRows curveRows);

}  // namespace durarodi

// The printed data pages: 50 rows a page with their store numbers, times and values.
#pragma once

#include "views/PrintLayout.h"

namespace durarodi {

// Pages fromPage..toPage (1-based, already cut to the pages there are). With W x V the printable
// size, a row is V / 51 high: the header row ("序号", "时间", each channel's name and unit)
// at the top, then up to 50 rows: the store row index + 1, the row time, each channel's "%.1f"
// or "ERR". Cells: number from W/12 for (W/12)*3/5, time the next W/60 + W/6, then per channel
// from W/60 right of the previous cell's right edge to W/12 after that edge (header cells W/12
// wide from that edge). Texts start at a cell's top-left corner and are cut at its edges.
// startWithNewPage: the first page needs a new page (something was printed before). False when
// a new page could not be started.
bool printDataPages(PrintTarget& target, const PrintContent& content, int fromPage, int toPage,
                    bool startWithNewPage);

}  // namespace durarodi

// The report's excursion page: the excursion statistics as a table of fields down and channels
// across, on one A4 page in the report's font, after the channel pages.
//
// Layout (points, origin at the lower left): heading lines from (10, 812), 10 apart; the table
// from y 742 down, rows of 16 points, the field titles in a column from x 10 to 100 and the
// channels in equal columns up to x 585 (at most 121.25 wide, so four or fewer channels keep a
// roomy width). A cell too wide for its column (a time in a narrow column) breaks at its space
// into two lines and its row grows to 32 points. The grid is drawn solid, 0.5 wide.
#pragma once

#include <vector>

#include "history/ExcursionStatistics.h"
#include "history/HistoryStore.h"
#include "history/PdfReport.h"

namespace durarodi {

struct ExcursionPageSource {
    const HistoryStore& store;  // the times of the window's ends and the record interval
    RowWindow window;
    const std::vector<ChannelExcursions>& table;
    double activationEnergy = kDefaultActivationEnergy;
};

// The page's operations, BeginPage to EndPage.
std::vector<ReportOp> buildExcursionPage(const ExcursionPageSource& source);

// Estimated width of a text in points at the report's font size: 5 for an ASCII character, 10
// for any other (the CJK glyphs are square).
double reportTextWidth(const std::string& text);

}  // namespace durarodi

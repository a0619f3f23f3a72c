// Which rows of a long curve need drawing for the curve to look the same at an output's resolution.
#pragma once

#include <vector>

namespace durarodi {

// A curve of more rows than this per output column is reduced; fewer are drawn row by row.
inline constexpr int kRowsPerColumnBeforeReducing = 4;

// The curves of the report and of the printed pages place row first + k (0-based k of n rows) at
// x = origin + (k + 1) * width / n, the last row at origin + width (curveRowX). An output column
// is 1 / columnsPerUnit wide (a printer pixel: 1; a PDF column of 1/1200 inch in points:
// 1200 / 72); a point's column is floor((x - origin) * columnsPerUnit), computed from x exactly
// as drawn, so a consumer that looks at the drawn points sees the same columns.
//
// The polyline through every row runs, inside one column, from the column's first row through
// all its values to its last row; what can be seen of it there is its vertical extent and the
// lines into and out of the column. So per column the first, the lowest, the highest and the
// last row (in row order, each once) draw the same picture. Rows listed in `keep` (ascending;
// breakpoints, whose drops start at the row before) stay together with the row before them.
//
// Appends the rows to draw, ascending, to `out`: every row of first..last when the curve has at
// most kRowsPerColumnBeforeReducing rows per column (or `reduce` is false), otherwise the reduced
// set. samples[r] is row r's value; first <= last.
void selectCurveRows(const double* samples, int first, int last, double origin, double width,
                     double columnsPerUnit, const std::vector<int>& keep, bool reduce,
                     std::vector<int>& out);

// The x of row first + k of n rows, as above.
inline double curveRowX(int k, int n, double origin, double width) {
    return origin + (k == n - 1 ? width : (k + 1) * width / n);
}

}  // namespace durarodi

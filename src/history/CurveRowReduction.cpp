// Curve reduction: per output column the first, lowest, highest and last row.
#include "history/CurveRowReduction.h"

#include <algorithm>
#include <cmath>

namespace durarodi {
namespace {

// Row indices, not values: one output column's first, lowest and highest row and its latest row so
// far.
struct ColumnRows {
    int first, lowest, highest, last;
};

}  // namespace

void selectCurveRows(const double* samples, int first, int last, double origin, double width,
                     double columnsPerUnit, const std::vector<int>& keep, bool reduce,
                     std::vector<int>& out) {
    if (first > last)
        return;
    const int n = last - first + 1;
    // At least one column, so a zero width still allows four rows. Width 100 at columnsPerUnit 1
    // gives 100 columns: up to 400 rows are copied whole, and 401 are reduced.
    const double columns = std::max(width * columnsPerUnit, 1.0);
    if (!reduce || static_cast<double>(n) <= kRowsPerColumnBeforeReducing * columns) {
        out.reserve(out.size() + static_cast<size_t>(n));
        for (int r = first; r <= last; ++r)
            out.push_back(r);
        return;
    }

    std::vector<int> chosen;
    chosen.reserve(static_cast<size_t>(columns) * 4 + keep.size() * 2 + 8);
    const auto flush = [&](const ColumnRows& c) {
        int rows[4] = {c.first, c.lowest, c.highest, c.last};
        // Sorting restores row order. Comparing with the last chosen row drops repeats, as when
        // one row is both first and lowest.
        std::sort(rows, rows + 4);
        for (int r : rows)
            if (chosen.empty() || chosen.back() != r)
                chosen.push_back(r);
    };
    long long column = -1;
    ColumnRows current{};
    for (int k = 0; k < n; ++k) {
        const int r = first + k;
        const double x = curveRowX(k, n, origin, width);
        // x comes from curveRowX, so the column is the one the drawn point falls in.
        const auto c = static_cast<long long>(std::floor((x - origin) * columnsPerUnit));
        const double v = samples[r];
        if (c != column) {
            if (column >= 0)
                flush(current);
            column = c;
            current = {r, r, r, r};
            continue;
        }
        current.last = r;
        // Strict comparisons keep the earliest row among equal extremes.
        if (v < samples[current.lowest])
            current.lowest = r;
        if (v > samples[current.highest])
            current.highest = r;
    }
    flush(current);

    // Kept rows and the rows before them, merged in.
    std::vector<int> extra;
    for (int r : keep) {
        // A kept row at first has no row before it inside the range, so it is skipped. For
        // example, keep {first + 5} adds first + 4 and first + 5.
        if (r <= first || r > last)
            continue;
        extra.push_back(r - 1);
        extra.push_back(r);
    }
    const size_t before = out.size();
    out.resize(before + chosen.size() + extra.size());
    const auto end = std::merge(chosen.begin(), chosen.end(), extra.begin(), extra.end(),
                                out.begin() + static_cast<std::ptrdiff_t>(before));
    // std::merge needs both lists ascending. std::unique drops rows found in both, and erase trims
    // the slack the resize left.
    out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(before), end), out.end());
}

}  // namespace durarodi

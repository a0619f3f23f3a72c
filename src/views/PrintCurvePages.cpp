// Curve page drawing: header, channel lines, chart boxes with labels, curves and time labels.
#include "views/PrintCurvePages.h"

#include <algorithm>
#include <cmath>

#include "history/CurveRowReduction.h"
#include "history/NumberText.h"
#include "history/PdfReport.h"
#include "platform/LocalTime.h"
#include "views/ChartFrame.h"
#include "views/TimeLabels.h"

namespace durarodi {
namespace {

// Black text on white and one-pixel black pens, shared by every page element.
const TextStyle kBlackText{0x000000, 0xFFFFFF, false};
const Pen kSolid{0x000000, 1, PenStyle::Solid};
const Pen kDotted{0x000000, 1, PenStyle::Dotted};

// A channel with no row of texts gets a static empty row, so any j below the channel count can be
// looked up.
const ChannelRowTexts& textsOf(const PrintContent& content, size_t j) {
    static const ChannelRowTexts empty{};
    return j < content.channelTexts.size() ? content.channelTexts[j] : empty;
}

int64_t rowTime(const HistoryStore& store, int row) {
    // The row is clamped to the stored rows, so a print range reaching past them reads the first
    // or last time.
    return store.sampleTimes[static_cast<size_t>(std::clamp(row, 0, store.sampleCount - 1))];
}

// Five header lines, 2 units from the left and 2 units apart from 2 units down. The data count is
// the print range's row count, last - first + 1.
void drawHeader(Canvas& canvas, const PrintContent& content, PageUnits u) {
    const HistoryStore& store = content.store;
    const int x = 2 * u.x;
    canvas.drawText(x, 2 * u.y, "打印时间：" + printedAtText(content.printedAt), kBlackText);
    canvas.drawText(x, 4 * u.y,
                    "设备号：" + deviceNumberText(content.params) + "      用户名：" +
                        userNameText(content.params),
                    kBlackText);
    canvas.drawText(x, 6 * u.y,
                    "数据总数：" + std::to_string(content.rows.last - content.rows.first + 1),
                    kBlackText);
    canvas.drawText(x, 8 * u.y,
                    "曲线开始时间：" + formatDateTime(rowTime(store, content.rows.first)),
                    kBlackText);
    canvas.drawText(x, 10 * u.y,
                    "曲线结束时间：" + formatDateTime(rowTime(store, content.rows.last)),
                    kBlackText);
}

std::string channelLine(const PrintContent& content, size_t j) {
    const ChannelRecord& c = content.store.channels[j];
    const ChannelRowTexts& t = textsOf(content, j);
    // Names, type, unit and alarm limits come from the channel's row texts. Maximum, minimum and
    // average come from the channel's print values with one decimal.
    return t[kColumnChannel] + ",类型:" + t[kColumnType] + ",单位:" + t[kColumnUnit] +
           ",最大值:" + oneDecimalText(c.printMax) + ",最小值:" + oneDecimalText(c.printMin) +
           ",平均值:" + oneDecimalText(c.printAvg) + ",报警上限:" + t[kColumnAlarmUpper] +
           ",报警下限:" + t[kColumnAlarmLower];
}

// One chart box from (L, T) to (R, B) in printer pixels.
class ChartBox {
public:
    ChartBox(Canvas& canvas, const PrintContent& content, PrintCurveRows curveRows, int L, int T,
             int R, int B)
        : canvas_(canvas), content_(content), curveRows_(curveRows), L_(L), T_(T), R_(R), B_(B) {
        // Each box keeps its own sorted copy of the breakpoints without repeats, which the curve
        // loop walks in one forward pass.
        breaks_ = content.store.breakpoints;
        std::sort(breaks_.begin(), breaks_.end());
        breaks_.erase(std::unique(breaks_.begin(), breaks_.end()), breaks_.end());
    }

    int w() const { return R_ - L_; }
    int h() const { return B_ - T_; }

    // Rectangle, bottom ticks, and (leftTicks) the left ticks.
    void frame(bool leftTicks) {
        canvas_.setPen(kSolid);
        canvas_.rectOutline({L_, T_, w(), h()});
        // Ticks at 0, 1/4, 1/2 and 3/4 of the width. The middle one is 20 pixels tall, the others
        // 10; the right edge is the rectangle's side.
        for (int k = 0; k < 4; ++k) {
            const int x = L_ + k * w() / 4;
            canvas_.moveTo(x, B_);
            canvas_.lineTo(x, B_ - (k == 2 ? 20 : 10));
        }
        if (leftTicks) {
            for (int y : {T_ + h() / 4, T_ + h() / 2, T_ + 3 * h() / 4}) {
                canvas_.moveTo(L_, y);
                canvas_.lineTo(L_ + 20, y);
            }
        }
    }

    // Five labels from the top: upper, three quarters, half, one quarter, lower. Upper and lower
    // (and with innerX < 0 all five) end 2 pixels left of the box, centred on their level; the
    // inner three otherwise start at innerX with their top 10 pixels above the level.
    void valueLabels(const std::string (&texts)[5], int innerX) {
        // Levels from the top edge down to the bottom edge, in quarters of the height, matching
        // labelTexts' order.
        const int levels[5] = {T_, T_ + h() / 4, T_ + h() / 2, T_ + 3 * h() / 4, B_};
        for (int i = 0; i < 5; ++i) {
            const CanvasSize size = canvas_.textSize(texts[i]);
            if (innerX >= 0 && i > 0 && i < 4)
                canvas_.drawText(innerX, levels[i] - 10, texts[i], kBlackText);
            else
                canvas_.drawText(L_ - 2 - size.width, levels[i] - size.height / 2, texts[i],
                                 kBlackText);
        }
    }

    // The alarm lines of a channel strictly inside its limits, with their labels right of R.
    void alarmLines(const ChannelRecord& c, const std::string& unit) {
        // Pixels per display unit. Example: display range 0..100 in a 700-pixel box gives 7, so an
        // alarm limit of 80 lands 560 pixels above the bottom.
        const double scale = h() / (c.displayUpper - c.displayLower);
        if (!std::isfinite(scale) || scale == 0)
            return;
        for (double limit : {c.alarmUpper, c.alarmLower}) {
            // Limits on or outside the display range are skipped, so every alarm line lies inside
            // the box.
            if (!(limit > c.displayLower && limit < c.displayUpper))
                continue;
            const int y = toDevice(B_ - (limit - c.displayLower) * scale);
            canvas_.setPen(kDotted);
            canvas_.moveTo(L_, y);
            canvas_.lineTo(R_, y);
            const std::string text = oneDecimalText(limit) + unit;
            canvas_.drawText(R_, y - canvas_.textSize(text).height / 2, text, kBlackText);
        }
    }

    // The channel's curve over the print rows; returns its last point (or nothing drawn: false).
    bool curve(const ChannelRecord& c, CanvasPoint& end) {
        // The print range is clamped to the stored rows. The channel's samples must reach the last
        // row, or nothing is drawn.
        const int first = std::max(content_.rows.first, 0);
        const int last = std::min(content_.rows.last, content_.store.sampleCount - 1);
        const double scale = h() / (c.displayUpper - c.displayLower);
        if (first > last || c.samples.size() < static_cast<size_t>(last) + 1 ||
            !std::isfinite(scale) || scale == 0)
            return false;
        const int n = last - first + 1;
        const double* v = c.samples.data();
        rows_.clear();
        // rows_ receives the rows to draw. The loop below starts at its second entry, because the
        // first point is drawn from row first.
        selectCurveRows(v, first, last, L_, w(), 1.0, breaks_,
                        curveRows_ == PrintCurveRows::Reduced, rows_);
        // Below the box's bottom a value is drawn on the bottom edge; above it, it leaves the box.
        const auto yOf = [&](double value) {
            return std::min(toDevice(B_ - (value - c.displayLower) * scale), B_);
        };
        const bool breakLines = content_.store.showBreakLines != 0;
        canvas_.setPen(kSolid);
        // A horizontal lead-in runs from the box's left edge to the first row's point.
        CanvasPoint previous{toDevice(curveRowX(0, n, L_, w())), yOf(v[first])};
        canvas_.moveTo(L_, previous.y);
        canvas_.lineTo(previous.x, previous.y);
        // This only moves forward, so each breakpoint is passed once across the whole curve.
        auto nextBreak = breaks_.begin();
        for (size_t i = 1; i < rows_.size(); ++i) {
            const int r = rows_[i];
            while (nextBreak != breaks_.end() && *nextBreak < r)
                ++nextBreak;
            // A breakpoint row, other than the last, gets a dotted drop to the bottom from the
            // point before it. The pen then returns to that point, so the solid segment to row r
            // continues unbroken.
            if (breakLines && r != last && nextBreak != breaks_.end() && *nextBreak == r) {
                canvas_.setPen(kDotted);
                canvas_.moveTo(previous.x, previous.y);
                canvas_.lineTo(previous.x, B_);
                canvas_.setPen(kSolid);
                canvas_.moveTo(previous.x, previous.y);
            }
            previous = {toDevice(curveRowX(r - first, n, L_, w())), yOf(v[r])};
            canvas_.lineTo(previous.x, previous.y);
        }
        // The last point is handed back so that the merged layout can join it to the channel's
        // label.
        end = previous;
        return true;
    }

    // Start, end (right-aligned at R) and middle (centred) times, 5 pixels below the box.
    void timeLabels() {
        const HistoryStore& store = content_.store;
        const int64_t start = rowTime(store, content_.rows.first);
        const int64_t finish = rowTime(store, content_.rows.last);
        const std::string startText = formatDateTime(start);
        const std::string endText = formatDateTime(finish);
        // The middle label shows middleTime of the first and last print rows' times.
        const std::string middleText = formatDateTime(middleTime(start, finish));
        const int y = B_ + 5;
        canvas_.drawText(L_, y, startText, kBlackText);
        canvas_.drawText(R_ - canvas_.textSize(endText).width, y, endText, kBlackText);
        canvas_.drawText(L_ + w() / 2 - canvas_.textSize(middleText).width / 2, y, middleText,
                         kBlackText);
    }

    int right() const { return R_; }
    int top() const { return T_; }
    int bottom() const { return B_; }

private:
    Canvas& canvas_;
    const PrintContent& content_;
    PrintCurveRows curveRows_;
    int L_, T_, R_, B_;
    std::vector<int> breaks_;
    std::vector<int> rows_;
};

// "%.1f%s" of the five label values of a channel, from the top.
void labelTexts(const ChannelRecord& c, const std::string& unit, std::string (&out)[5]) {
    // Example: display range 0..100 gives labels 100, 75, 50, 25 and 0, each with one decimal and
    // the unit.
    const double U = c.displayUpper, L = c.displayLower;
    const double values[5] = {U, L + (U - L) * 0.75, L + (U - L) * 0.5, L + (U - L) * 0.25, L};
    for (int i = 0; i < 5; ++i)
        out[i] = oneDecimalText(values[i]) + unit;
}

size_t channelTotal(const HistoryStore& store) {
    // A negative channel count counts as 0, and the count never exceeds the channel records held.
    return std::min(static_cast<size_t>(std::max(store.channelCount, 0)), store.channels.size());
}

}  // namespace

bool printCurvePageSeparate(PrintTarget& target, const PrintContent& content,
                            PrintCurveRows curveRows) {
    const HistoryStore& store = content.store;
    const PageUnits u = pageUnits(target.metrics());
    drawHeader(target.canvas(), content, u);
    std::vector<size_t> visible;
    for (size_t j = 0; j < channelTotal(store); ++j)
        if (store.channels[j].visible)
            visible.push_back(j);
    // c counts page units. Each channel takes 2 for its line, 2 more to the box top, then 40.
    // Example: the first channel's line is at 12, its box runs 14..49 and c becomes 54; the
    // second's line is at 56 and its box 58..93.
    int c = 10;
    for (size_t shown = 1; shown <= visible.size(); ++shown) {
        const size_t j = visible[shown - 1];
        const ChannelRecord& channel = store.channels[j];
        const std::string& unit = textsOf(content, j)[kColumnUnit];
        Canvas& canvas = target.canvas();
        c += 2;
        canvas.drawText(2 * u.x, c * u.y, channelLine(content, j), kBlackText);
        c += 2;
        ChartBox box(canvas, content, curveRows, 12 * u.x, c * u.y, 90 * u.x, (c + 35) * u.y);
        box.frame(store.showAxes != 0);
        std::string labels[5];
        labelTexts(channel, unit, labels);
        box.valueLabels(labels, 5 * u.x);
        if (store.showAlarmLines)
            box.alarmLines(channel, unit);
        CanvasPoint end;
        // The curve's end point and whether it was drawn are not used in this layout.
        box.curve(channel, end);
        box.timeLabels();
        c += 40;
        // Two charts a page; a new page only for a visible channel still to come.
        if (shown % 2 == 0 && shown < visible.size()) {
            if (!target.newPage())
                return false;
            // A new page starts without the header, so its first channel line is at 12 units.
            c = 10;
        }
    }
    return true;
}

void printCurvePageMerged(PrintTarget& target, const PrintContent& content,
                          PrintCurveRows curveRows) {
    const HistoryStore& store = content.store;
    const PageUnits u = pageUnits(target.metrics());
    Canvas& canvas = target.canvas();
    drawHeader(canvas, content, u);
    const size_t channels = channelTotal(store);
    int c = 10;
    // Every channel gets a line here, visible or not. Example: three channels put lines at 12, 14
    // and 16, so the box spans 18..53 units.
    for (size_t j = 0; j < channels; ++j) {
        c += 2;
        canvas.drawText(2 * u.x, c * u.y, channelLine(content, j), kBlackText);
    }
    ChartBox box(canvas, content, curveRows, 14 * u.x, (c + 2) * u.y, 90 * u.x, (c + 37) * u.y);
    box.frame(true);
    std::string labels[5];
    // With no channels the labels stay empty; a second channel appends its own label after a
    // slash.
    if (channels > 0)
        labelTexts(store.channels[0], textsOf(content, 0)[kColumnUnit], labels);
    if (channels > 1) {
        std::string second[5];
        labelTexts(store.channels[1], textsOf(content, 1)[kColumnUnit], second);
        for (int i = 0; i < 5; ++i)
            labels[i] += "/" + second[i];
    }
    // A negative innerX puts all five labels left of the box, centred on their levels.
    box.valueLabels(labels, -1);
    // Label points right of the box, spread evenly from T + 2 units to B - 2 units.
    const int positions = std::max(static_cast<int>(channels), 2);
    const int firstY = box.top() + 2 * u.y;
    const int lastY = box.bottom() - 2 * u.y;
    const int labelX = box.right() + 2 * u.x;
    for (size_t j = 0; j < channels; ++j) {
        const int y = firstY + static_cast<int>(j) * (lastY - firstY) / (positions - 1);
        CanvasPoint end;
        // The lead line is drawn only when the curve was drawn and so has an end point. The name
        // is drawn either way.
        if (box.curve(store.channels[j], end)) {
            canvas.setPen(kSolid);
            canvas.moveTo(end.x, end.y);
            canvas.lineTo(labelX, y);
        }
        // Named by the channel's own number, as every other place names it (a store of channels
        // 1 and 6 labels its second curve "通道6", not by its position).
        const std::string name = "通道" + std::to_string(store.channels[j].channelNumber + 1);
        canvas.drawText(labelX, y - canvas.textSize(name).height / 2, name, kBlackText);
    }
    // The time labels are drawn once, under the single shared box.
    box.timeLabels();
}

}  // namespace durarodi

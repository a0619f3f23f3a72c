// The curve page of the history window: chart area, option check boxes, mode and command buttons
// and the three time labels, all children of the window and placed in its coordinates.
#pragma once

#include <QObject>
#include <array>
#include <atomic>

#include "settings/UnitTable.h"
#include "history/HistoryStore.h"
#include "views/TimeLabels.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace durarodi {

class HistoryChartWidget;

// Control identifiers; each control's objectName is its number.
namespace ChartControlId {
inline constexpr int Chart = 1032;
inline constexpr int CursorLine = 1047;  // "移动线"
inline constexpr int AlarmLines = 1048;  // "超标线"
inline constexpr int Axes = 1049;        // "坐标线"
inline constexpr int BreakLines = 1050;  // "断点线"
inline constexpr int Normal = 1051;      // "正常"
inline constexpr int Zoom = 1052;        // "缩放"
inline constexpr int Drag = 1053;        // "拖动"
inline constexpr int Query = 1054;       // "查询"
inline constexpr int Save = 1055;        // "保存"
inline constexpr int Print = 1056;       // "打印"
inline constexpr int StartLabel = 1057;
inline constexpr int EndLabel = 1058;
inline constexpr int MiddleLabel = 1059;
}  // namespace ChartControlId

inline constexpr const char* kEmptyTimeLabel = "0000-00-00 00:00:00";

// An option check box writes its store switch under storeLock and redraws when dataReady is 1;
// a mode button sets chartMode under storeLock and nothing else. "查询", "保存" and "打印" are
// reported to the window.
class ChartPanel : public QObject {
    Q_OBJECT
public:
    ChartPanel(HistoryStore& store, UnitTable& units, const std::atomic<int>& dataReady,
               QWidget* window);

    HistoryChartWidget* chart() const { return chart_; }
    QCheckBox* option(int k) const { return options_[static_cast<size_t>(k)]; }
    QPushButton* button(int k) const { return buttons_[static_cast<size_t>(k)]; }

    // Places every control for the window's client size W x H.
    void placeControls(int W, int H);
    // Shows or hides every control of the page.
    void setShown(bool shown);
    // The start, end and middle labels.
    void setTimeLabels(const TimeLabelTexts& texts);
    // The check boxes take the store's switches.
    void syncOptions();

signals:
    void queryClicked();
    void saveClicked();
    void printClicked();

private:
    void optionToggled(int k, bool checked);
    void setMode(int mode);

    HistoryStore& store_;
    const std::atomic<int>& dataReady_;
    HistoryChartWidget* chart_;
    std::array<QCheckBox*, 4> options_{};
    std::array<QPushButton*, 6> buttons_{};
    std::array<QLabel*, 3> labels_{};  // start, end, middle
};

}  // namespace durarodi

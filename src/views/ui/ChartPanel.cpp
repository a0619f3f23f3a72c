// The curve page's controls: creation, placement, options, modes and labels.
#include "views/ui/ChartPanel.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <mutex>

#include "views/ChartLayout.h"
#include "views/ui/HistoryChartWidget.h"
#include "views/ui/HistoryIcons.h"

namespace durarodi {
namespace {

// The order matches optionField's cases and control identifiers 1047..1050.
constexpr std::array<const char*, 4> kOptionTexts{"移动线", "超标线", "坐标线", "断点线"};
// Entries 0..2 are the modes, with the index used as chartMode; 3..5 are the commands reported to
// the window.
constexpr std::array<const char*, 6> kButtonTexts{"正常", "缩放", "拖动", "查询", "保存", "打印"};

// The store switch behind option check box k (in control order 1047..1050).
int& optionField(HistoryStore& store, int k) {
    // Any k other than 0..2 maps to showBreakLines.
    switch (k) {
        case 0:
            return store.showCursorLine;
        case 1:
            return store.showAlarmLines;
        case 2:
            return store.showAxes;
        default:
            return store.showBreakLines;
    }
}

QRect toQRect(const CanvasRect& r) {
    // A negative width or height from the layout becomes 0.
    return QRect(r.left, r.top, std::max(r.width, 0), std::max(r.height, 0));
}

// The labels' font: 18 pixels high with characters about 8 wide, regular weight, asked for by
// the face name "粗体" (the system picks its nearest face). Faces differ in width, so the face
// found is narrowed until a whole time fits the label's 165 pixels.
QFont labelFont() {
    QFont font(QStringLiteral("粗体"));
    font.setPixelSize(18);
    font.setWeight(QFont::Normal);
    const QString sample = QString::fromUtf8(kEmptyTimeLabel);
    const int width = QFontMetrics(font).horizontalAdvance(sample);
    // Example: a sample 200 pixels wide gives a stretch of 100 * 160 / 200 = 80. The stretch never
    // goes below 50, and the integer division rounds down.
    constexpr int kRoom = 160;
    if (width > kRoom)
        font.setStretch(std::max(50, 100 * kRoom / width));
    return font;
}

}  // namespace

// Every control is a child of the window, not of this panel, which is only a QObject. Object names
// are the base identifier plus the index: options 1047 + k, buttons 1051 + k, labels 1057 + k.
ChartPanel::ChartPanel(HistoryStore& store, UnitTable& units, const std::atomic<int>& dataReady,
                       QWidget* window)
    : QObject(window), store_(store), dataReady_(dataReady) {
    chart_ = new HistoryChartWidget(store, units, dataReady, window);
    for (int k = 0; k < 4; ++k) {
        auto* box = new QCheckBox(QString::fromUtf8(kOptionTexts[static_cast<size_t>(k)]), window);
        box->setObjectName(QString::number(ChartControlId::CursorLine + k));
        box->setAttribute(Qt::WA_TranslucentBackground);
        options_[static_cast<size_t>(k)] = box;
        // k is captured by value, so each box writes its own store switch.
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) { optionToggled(k, on); });
    }
    for (int k = 0; k < 6; ++k) {
        auto* b = new QPushButton(chartButtonIcon(k),
                                  QString::fromUtf8(kButtonTexts[static_cast<size_t>(k)]), window);
        b->setObjectName(QString::number(ChartControlId::Normal + k));
        b->setFocusPolicy(Qt::NoFocus);
        buttons_[static_cast<size_t>(k)] = b;
    }
    // Buttons 0, 1 and 2 set mode 0 (normal), 1 (zoom) and 2 (drag).
    for (int mode = 0; mode < 3; ++mode)
        connect(buttons_[static_cast<size_t>(mode)], &QPushButton::clicked, this,
                [this, mode] { setMode(mode); });
    connect(buttons_[3], &QPushButton::clicked, this, &ChartPanel::queryClicked);
    connect(buttons_[4], &QPushButton::clicked, this, &ChartPanel::saveClicked);
    connect(buttons_[5], &QPushButton::clicked, this, &ChartPanel::printClicked);
    for (int k = 0; k < 3; ++k) {
        auto* label = new QLabel(QString::fromUtf8(kEmptyTimeLabel), window);
        label->setObjectName(QString::number(ChartControlId::StartLabel + k));
        // The font is measured again for each of the three labels.
        label->setFont(labelFont());
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(p);
        labels_[static_cast<size_t>(k)] = label;
    }
    // Gives the boxes the store's current switches without writing them back.
    syncOptions();
}

void ChartPanel::syncOptions() {
    for (int k = 0; k < 4; ++k) {
        int on = 0;
        {
            // The lock is held only to read the switch and is released before the widget is
            // touched.
            std::lock_guard guard(store_.storeLock);
            on = optionField(store_, k);
        }
        // Blocks toggled, so setting the box does not call optionToggled, which would write the
        // store and redraw.
        QSignalBlocker quiet(options_[static_cast<size_t>(k)]);
        options_[static_cast<size_t>(k)]->setChecked(on != 0);
    }
}

void ChartPanel::optionToggled(int k, bool checked) {
    {
        // The lock is released before redrawChart, which takes storeLock again itself when it
        // renders.
        std::lock_guard guard(store_.storeLock);
        optionField(store_, k) = checked ? 1 : 0;
    }
    if (dataReady_.load() == 1)
        chart_->redrawChart();
}

// Redraws nothing and changes no cursor; the chart reads chartMode on its next pointer event.
void ChartPanel::setMode(int mode) {
    std::lock_guard guard(store_.storeLock);
    store_.chartMode = mode;
}

// All geometry comes from chartControlsLayout for the client size; the labels are placed in start,
// end, middle order.
void ChartPanel::placeControls(int W, int H) {
    const ChartControlsLayout l = chartControlsLayout(W, H);
    chart_->setGeometry(toQRect(l.chartArea));
    for (size_t k = 0; k < options_.size(); ++k)
        options_[k]->setGeometry(toQRect(l.checkBoxes[k]));
    for (size_t k = 0; k < buttons_.size(); ++k)
        buttons_[k]->setGeometry(toQRect(l.buttons[k]));
    labels_[0]->setGeometry(toQRect(l.startLabel));
    labels_[1]->setGeometry(toQRect(l.endLabel));
    labels_[2]->setGeometry(toQRect(l.middleLabel));
}

void ChartPanel::setShown(bool shown) {
    chart_->setVisible(shown);
    for (QCheckBox* b : options_)
        b->setVisible(shown);
    for (QPushButton* b : buttons_)
        b->setVisible(shown);
    for (QLabel* l : labels_)
        l->setVisible(shown);
}

// The labels keep the order start, end, middle.
void ChartPanel::setTimeLabels(const TimeLabelTexts& texts) {
    labels_[0]->setText(QString::fromStdString(texts.start));
    labels_[1]->setText(QString::fromStdString(texts.end));
    labels_[2]->setText(QString::fromStdString(texts.middle));
}

}  // namespace durarodi

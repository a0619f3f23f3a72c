// The real-time curve settings dialog "实时曲线配置": axes, values and the chart's background.
#pragma once

#include <QDialog>

#include "history/HistoryStore.h"

class QCheckBox;

namespace durarodi {

class ColourSwatch;

// Opened with the real-time window's three current values; "配置" reads the check boxes and
// closes with OK. The caller takes the values afterwards. UI thread only.
class CurveSettingsDialog : public QDialog {
    Q_OBJECT
public:
    CurveSettingsDialog(int showAxes, int showValues, Colour background, QWidget* parent = nullptr);

    int showAxes() const { return showAxes_; }
    int showValues() const { return showValues_; }
    Colour background() const;

    QCheckBox* axesBox() const { return axes_; }
    QCheckBox* valuesBox() const { return values_; }
    ColourSwatch* swatch() const { return swatch_; }

private:
    void configure();

    QCheckBox* axes_;
    QCheckBox* values_;
    ColourSwatch* swatch_;
    int showAxes_;
    int showValues_;
};

}  // namespace durarodi

// The real-time curve settings dialog.
#include "realtime/ui/CurveSettingsDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "realtime/ui/ColourSwatch.h"

namespace durarodi {

CurveSettingsDialog::CurveSettingsDialog(int showAxes, int showValues, Colour background,
                                         QWidget* parent)
    : QDialog(parent), showAxes_(showAxes), showValues_(showValues) {
    setObjectName("CurveSettingsDialog");
    setWindowTitle(QStringLiteral("实时曲线配置"));
    axes_ = new QCheckBox(QStringLiteral("显示曲线坐标"), this);
    axes_->setObjectName("showAxes");
    // Any nonzero value counts as checked.
    axes_->setChecked(showAxes != 0);
    values_ = new QCheckBox(QStringLiteral("显示曲线数值"), this);
    values_->setObjectName("showValues");
    values_->setChecked(showValues != 0);
    auto* caption = new QLabel(QStringLiteral("背景色："), this);
    swatch_ = new ColourSwatch(background, this);
    swatch_->setObjectName("background");
    auto* configure = new QPushButton(QStringLiteral("配置"), this);
    configure->setObjectName("configure");
    // As the default button, Enter also triggers configure.
    configure->setDefault(true);
    connect(configure, &QPushButton::clicked, this, &CurveSettingsDialog::configure);

    auto* layout = new QGridLayout(this);
    layout->addWidget(axes_, 0, 0, 1, 2);
    layout->addWidget(values_, 1, 0, 1, 2);
    layout->addWidget(caption, 2, 0);
    layout->addWidget(swatch_, 2, 1);
    layout->addWidget(configure, 3, 0, 1, 2, Qt::AlignRight);
    // The dialog is fixed at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// This is read live from the swatch, so it reflects a colour chosen even if the dialog was not
// accepted. Callers read it only after Accepted.
Colour CurveSettingsDialog::background() const {
    return swatch_->colour();
}

void CurveSettingsDialog::configure() {
    // Normalises the check boxes to 0 or 1 before accept makes exec return Accepted.
    showAxes_ = axes_->isChecked() ? 1 : 0;
    showValues_ = values_->isChecked() ? 1 : 0;
    accept();
}

}  // namespace durarodi

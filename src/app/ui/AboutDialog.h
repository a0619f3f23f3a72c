// The About box: the program's picture, name line, version and an OK button on white.
#pragma once

#include <QDialog>

namespace durarodi {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "关于 Varnel 1";
    static constexpr const char* kNameLine = "Varnel 1-记录仪";
    static constexpr const char* kVersion = "v2.0.3.0";

    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace durarodi

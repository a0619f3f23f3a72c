// The About box.
#include "app/ui/AboutDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/ProgramIcon.h"

namespace durarodi {

// Builds the white About box with the program picture, the name line and the version stacked
// beside it, and an OK button on the right; the three texts are the class's constants.
AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutDialog");
    setWindowTitle(QString::fromUtf8(kCaption));
    // The box is white; its texts sit on it without a background of their own.
    setAutoFillBackground(true);
    // The box's palette is copied and only its Window role is changed, so every other colour stays
    // as the parent gives it.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* picture = new QLabel(this);
    picture->setObjectName("picture");
    picture->setPixmap(programIcon().pixmap(48, 48));
    auto* name = new QLabel(QString::fromUtf8(kNameLine), this);
    name->setObjectName("nameLine");
    auto* version = new QLabel(QString::fromUtf8(kVersion), this);
    version->setObjectName("version");
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("ok");
    // As the default button, OK is pressed by Enter anywhere in the box.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version);
    auto* row = new QHBoxLayout;
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addSpacing(12);
    // Stretch 1 gives the text column all spare width, so the picture and the button keep their
    // own size at the row's ends.
    row->addLayout(texts, 1);
    row->addSpacing(12);
    row->addWidget(ok, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
}

}  // namespace durarodi

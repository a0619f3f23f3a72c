// The message box function and its capture.
#include "widgets/MessageBox.h"

#include <QMessageBox>

namespace durarodi {

namespace {
MessageCapture* activeCapture = nullptr;
}

void showMessage(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon) {
    const QString shownCaption = caption.isEmpty() ? QString(kDefaultMessageCaption) : caption;
    if (activeCapture) {
        activeCapture->texts_.append(text);
        activeCapture->captions_.append(shownCaption);
        activeCapture->icons_.push_back(icon);
        return;
    }
    makeMessageBox(parent, text, shownCaption, icon)->exec();
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& text,
                                            const QString& caption, MessageIcon icon) {
    const QString shownCaption = caption.isEmpty() ? QString(kDefaultMessageCaption) : caption;
    return std::make_unique<QMessageBox>(
        icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Information,
        shownCaption, text, QMessageBox::Ok, parent);
}

MessageCapture::MessageCapture() : previous_(activeCapture) {
    activeCapture = this;
}

MessageCapture::~MessageCapture() {
    activeCapture = previous_;
}

void MessageCapture::clear() {
    texts_.clear();
    captions_.clear();
    icons_.clear();
}

}  // namespace durarodi

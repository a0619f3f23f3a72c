// The message box function and its capture.
#include "app/ui/MessageBox.h"

#include <QMessageBox>

namespace durarodi {

namespace {
// This is the innermost live capture. Each capture remembers the one before it and puts it back
// when destroyed, so nested captures must end in reverse order.
MessageCapture* activeCapture = nullptr;
}

void showMessage(QWidget* parent, const QString& text, const QString& caption) {
    // An empty caption is replaced by the default caption.
    const QString shownCaption = caption.isEmpty() ? QString(kDefaultMessageCaption) : caption;
    // While a capture is live, nothing is shown and the call does not block. The text and the
    // caption it would have had are recorded instead.
    if (activeCapture) {
        activeCapture->texts_.append(text);
        activeCapture->captions_.append(shownCaption);
        return;
    }
    QMessageBox box(QMessageBox::Information, shownCaption, text, QMessageBox::Ok, parent);
    box.exec();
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
}

}  // namespace durarodi

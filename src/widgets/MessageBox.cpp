// The message box function and its capture.
#include "widgets/MessageBox.h"

#include <QMessageBox>

namespace durarodi {

namespace {
// This is the newest capture, and older ones are chained through previous_. While it is null,
// showMessage shows a real box.
MessageCapture* activeCapture = nullptr;
}

void showMessage(QWidget* parent, const QString& text, const QString& caption) {
    const QString shownCaption = caption.isEmpty() ? QString(kDefaultMessageCaption) : caption;
    if (activeCapture) {
        activeCapture->texts_.append(text);
        activeCapture->captions_.append(shownCaption);
        return;
    }
    // exec() blocks in the box's own event loop until OK is pressed. The unique_ptr deletes the
    // box when the statement ends.
    makeMessageBox(parent, text, shownCaption)->exec();
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& text,
                                            const QString& caption) {
    const QString shownCaption = caption.isEmpty() ? QString(kDefaultMessageCaption) : caption;
    return std::make_unique<QMessageBox>(QMessageBox::Information, shownCaption, text,
                                         QMessageBox::Ok, parent);
}

// Each new capture remembers the one it hides. When captures end in reverse order of creation,
// each restores the one before it.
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

// The program's one way to show a message box, and a capture that tests use instead of the box.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QMessageBox;
class QWidget;

namespace durarodi {

// The caption of a message box that names none.
inline constexpr const char* kDefaultMessageCaption = "DURarodi";

// Shows a modal box with the text and an OK button. While a MessageCapture exists the box is not
// shown; the text and caption are recorded instead. UI thread only.
void showMessage(QWidget* parent, const QString& text, const QString& caption = QString());
// The box showMessage shows, not yet shown (the screenshots picture it).
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& text,
                                            const QString& caption = QString());

// Records every message shown during its lifetime (captures do not nest: the newest one wins and
// the previous one is restored when it ends).
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const QStringList& texts() const { return texts_; }
    const QStringList& captions() const { return captions_; }
    void clear();

private:
    friend void showMessage(QWidget*, const QString&, const QString&);
    QStringList texts_;
    QStringList captions_;
    MessageCapture* previous_;
};

}  // namespace durarodi

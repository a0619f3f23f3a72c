// Holding the user's input during an event-loop wait.
#include "widgets/InputHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace durarodi {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Installing the filter on qApp lets eventFilter see every event of every object before its
// receiver does. The override cursor stacks, so the destructor's restore undoes only this one.
InputHold::InputHold() {
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

InputHold::~InputHold() {
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
    if (!isUserInput(event->type()))
        return false;
    // Input aimed at the active modal widget or any of its children passes through. A message box
    // that opens during the hold can still be answered.
    if (QWidget* modal = QApplication::activeModalWidget())
        if (auto* widget = qobject_cast<QWidget*>(watched))
            if (widget == modal || modal->isAncestorOf(widget))
                return false;
    return true;
}

}  // namespace durarodi

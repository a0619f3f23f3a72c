// The offscreen application object.
#include "views/ui/OffscreenApplication.h"

#include <QApplication>
#include <cstdio>

namespace durarodi {

struct OffscreenApplication::State {
    int argc = 3;
    char name[13] = "durarodi-cli";
    char option[10] = "-platform";
    char platform[10] = "offscreen";
    char* argv[4] = {name, option, platform, nullptr};
    std::unique_ptr<QApplication> application;
    QtMessageHandler previousHandler = nullptr;
};

namespace {

// The command line's stderr carries the program's own messages: Qt's notes about the missing
// desktop session (runtime directory, platform) are left out, its real errors kept.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

OffscreenApplication::OffscreenApplication() : state_(std::make_unique<State>()) {
    state_->previousHandler = qInstallMessageHandler(quietMessages);
    if (QCoreApplication::instance() == nullptr)
        state_->application = std::make_unique<QApplication>(state_->argc, state_->argv);
}

OffscreenApplication::~OffscreenApplication() {
    state_->application.reset();
    qInstallMessageHandler(state_->previousHandler);
}

}  // namespace durarodi

// The --screenshot run.
#include "app/ui/ScreenshotRun.h"

#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/ui/CAboutDlg.h"
#include "app/ui/CDURarodiDlg.h"
#include "app/ui/CPromptDlg.h"
#include "app/ui/CTitlebarDlg.h"
#include "app/ui/ControlIds.h"
#include "app/ui/RealTimeScreenshots.h"
#include "config/ui/CDeviceInfoDlg.h"
#include "config/ui/CPropertyBarDlg.h"
#include "config/ui/ConfigScreenshots.h"
#include "settings/DeviceAccess.h"
#include "skin/ui/CxSkinButton.h"

namespace durarodi {

namespace {
constexpr int kSettleMs = 600;  // lets the window system map and paint after a change
}

ScreenshotRun::ScreenshotRun(CDURarodiDlg* mainWindow, QString directory)
    : QObject(mainWindow), main_(mainWindow), directory_(std::move(directory)) {
    QDir().mkpath(directory_);
    connect(main_, &CDURarodiDlg::autoConnectFinished, this, &ScreenshotRun::begin);
    QTimer::singleShot(20000, this, [this] {
        if (!started_) {
            std::fprintf(stderr, "durarodi: no connect outcome within 20 s\n");
            begin(false);
        }
    });
}

void ScreenshotRun::begin(bool connected) {
    if (started_)
        return;
    started_ = true;
    if (!connected) {
        std::fprintf(stderr, "durarodi: the logger did not connect\n");
        ok_ = false;
    }
    QTimer::singleShot(kSettleMs, this, &ScreenshotRun::shootRestored);
}

bool ScreenshotRun::save(const QPixmap& picture, const QString& name) {
    const QString path = QDir(directory_).filePath(name);
    const bool saved = !picture.isNull() && picture.save(path, "PNG");
    if (saved)
        std::printf("%s\n", path.toLocal8Bit().constData());
    else
        std::fprintf(stderr, "durarodi: could not write %s\n", path.toLocal8Bit().constData());
    std::fflush(stdout);
    ok_ = ok_ && saved;
    return saved;
}

void ScreenshotRun::shootRestored() {
    save(main_->grab(), "main-restored.png");
    main_->toggleMaximised();
    QTimer::singleShot(kSettleMs, this, &ScreenshotRun::shootMaximised);
}

void ScreenshotRun::shootMaximised() {
    save(main_->grab(), "main-maximised.png");
    main_->toggleMaximised();
    QTimer::singleShot(kSettleMs, this, &ScreenshotRun::shootRest);
}

void ScreenshotRun::shootRest() {
    save(main_->propertyPanel()->fullLengthPicture(), "property-panel.png");

    const struct {
        int button;
        const char* file;
    } menus[] = {{ButtonId::DeviceReset, "menu-window.png"},
                 {ButtonId::ParameterConfig, "menu-settings.png"},
                 {ButtonId::SystemInfo, "menu-info.png"}};
    for (const auto& m : menus) {
        std::unique_ptr<QMenu> menu = main_->titleBar()->buildMenu(m.button);
        menu->adjustSize();
        save(menu->grab(), m.file);
    }

    // One command bar button in its normal, hover, pressed and disabled pictures (skin only).
    if (auto* b = qobject_cast<CxSkinButton*>(main_->titleBar()->button(ButtonId::FileHandle));
        b && b->hasPictures()) {
        QPixmap states(b->width() * 4 + 3 * 8, b->height());
        states.fill(Qt::white);
        QPainter painter(&states);
        for (int s = 0; s < 4; ++s)
            painter.drawPixmap(s * (b->width() + 8), 0,
                               b->render(static_cast<CxSkinButton::State>(s)));
        painter.end();
        save(states.scaled(states.size() * 2), "button-states.png");
    }

    CAboutDlg about(main_);
    about.adjustSize();
    save(about.grab(), "about.png");
    CPromptDlg prompt(main_);
    prompt.adjustSize();
    save(prompt.grab(), "prompt.png");
    CDeviceInfoDlg info(main_);
    info.adjustSize();
    save(info.grab(), "device-info.png");
    shootRealTimeAndSettings(
        main_, [this](const QPixmap& picture, const QString& name) { return save(picture, name); });
    shootConfigDialogs(
        main_, deviceTransactor(),
        [this](const QPixmap& picture, const QString& name) { return save(picture, name); });

    main_->close();
}

}  // namespace durarodi

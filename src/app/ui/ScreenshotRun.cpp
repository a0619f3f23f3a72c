// The --screenshot run.
#include "app/ui/ScreenshotRun.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/ui/AboutDialog.h"
#include "app/ui/CommandBar.h"
#include "app/ui/MainWindow.h"
#include "app/ui/RealTimeScreenshots.h"
#include "app/ui/StartRecordingPrompt.h"
#include "config/ui/ConfigScreenshots.h"
#include "config/ui/DeviceInfoDialog.h"
#include "config/ui/PropertyPanel.h"
#include "session/ui/SessionAccess.h"
#include "skin/ui/SkinnedButton.h"
#include "views/ui/UserChoices.h"
#include "widgets/ControlIds.h"
#include "widgets/MessageBox.h"

namespace durarodi {

namespace {
constexpr int kSettleMs = 600;  // lets the window system map and paint after a change
}

ScreenshotRun::ScreenshotRun(MainWindow* mainWindow, QString directory)
    : QObject(mainWindow), main_(mainWindow), directory_(std::move(directory)) {
    // mkpath also creates missing parent directories. If it fails, the result is ignored here and
    // each save below then fails, which clears ok_.
    QDir().mkpath(directory_);
    connect(main_, &MainWindow::autoConnectFinished, this, &ScreenshotRun::begin);
    // This is the fallback when autoConnectFinished never arrives: the run goes on as not
    // connected. started_ makes begin() act only once, so a late signal or this timer cannot start
    // the chain a second time.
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
    // The pictures are taken by a chain of single-shot timers. Each step that changes the window
    // waits kSettleMs, so the next grab shows the new state.
    QTimer::singleShot(kSettleMs, this, &ScreenshotRun::shootRestored);
}

bool ScreenshotRun::save(const QPixmap& picture, const QString& name) {
    const QString path = QDir(directory_).filePath(name);
    // A null pixmap counts as a failure and nothing is written.
    const bool saved = !picture.isNull() && picture.save(path, "PNG");
    // Each written path goes to stdout on a line of its own. stdout is flushed at once, so a
    // reading process sees each line even when output is piped.
    if (saved)
        std::printf("%s\n", path.toLocal8Bit().constData());
    else
        std::fprintf(stderr, "durarodi: could not write %s\n", path.toLocal8Bit().constData());
    std::fflush(stdout);
    // ok_ can only go from true to false, so one unwritten picture makes succeeded() false for the
    // whole run.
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
    // The second toggle undoes the first, so the remaining pictures are taken with the window at
    // its restored size.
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
        // Each menu is built fresh for its picture and freed at the end of its loop pass.
        std::unique_ptr<QMenu> menu = main_->titleBar()->buildMenu(m.button);
        menu->adjustSize();
        save(menu->grab(), m.file);
    }

    // One command bar button in its normal, hover, pressed and disabled pictures (skin only).
    if (auto* b = qobject_cast<SkinnedButton*>(main_->titleBar()->button(ButtonId::FileHandle));
        b && b->hasPictures()) {
        // The strip holds four button pictures with three 8-pixel gaps. For example, a 40×24
        // button gives 4×40+24 = 184 by 24, with the pictures at x = 0, 48, 96 and 144. s from 0
        // to 3 is cast to SkinnedButton::State.
        QPixmap states(b->width() * 4 + 3 * 8, b->height());
        states.fill(Qt::white);
        QPainter painter(&states);
        for (int s = 0; s < 4; ++s)
            painter.drawPixmap(s * (b->width() + 8), 0,
                               b->render(static_cast<SkinnedButton::State>(s)));
        // Painting is ended before the pixmap is scaled and saved. Doubling makes the 184×24
        // example 368×48.
        painter.end();
        save(states.scaled(states.size() * 2), "button-states.png");
    }

    // These dialogs are built on the stack and grabbed without being run, so they never wait for
    // input. Each is destroyed when this function returns.
    AboutDialog about(main_);
    about.adjustSize();
    save(about.grab(), "about.png");
    StartRecordingPrompt prompt(main_);
    prompt.adjustSize();
    save(prompt.grab(), "prompt.png");
    DeviceInfoDialog info(main_->loggerBlock(), main_);
    info.adjustSize();
    save(info.grab(), "device-info.png");
    // Both helpers save through this object's save(), so their pictures are printed and counted in
    // ok_ like the others.
    shootRealTimeAndSettings(
        main_, [this](const QPixmap& picture, const QString& name) { return save(picture, name); });
    shootConfigDialogs(main_, sessionClient(), [this](const QPixmap& picture, const QString& name) {
        return save(picture, name);
    });
    shootStandardDialogs();

    // Closing the main window ends the run; succeeded() then reports whether every picture was
    // written and the logger had connected.
    main_->close();
}

// Qt's own dialogs as the program opens them: their buttons and labels come from Qt's
// translations, so these pictures show whether those were loaded.
void ScreenshotRun::shootStandardDialogs() {
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox(main_, QStringLiteral("设备联机失败，请检查通信情况"));
    box->adjustSize();
    save(box->grab(), "dialog-message.png");
    for (const auto& [dialog, file] : {std::pair{makeOpenRecordDialog(main_), "dialog-open.png"},
                                       std::pair{makeSaveTextDialog(main_), "dialog-save.png"}}) {
        // Turning off the native dialog makes grab() render Qt's own widget dialog.
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        // The file dialogs get a fixed 760×480 instead of adjustSize, so each picture has a set
        // size.
        dialog->resize(760, 480);
        save(dialog->grab(), file);
    }
    QColorDialog colours(QColor(214, 224, 238), main_);
    colours.setOption(QColorDialog::DontUseNativeDialog, true);
    colours.adjustSize();
    save(colours.grab(), "dialog-colour.png");
}

}  // namespace durarodi

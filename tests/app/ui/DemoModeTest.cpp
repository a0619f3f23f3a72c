// Demo mode: the built-in logger under a COM number of this run, the window connected to it, the
// configuration file untouched; and the program's own --demo --screenshot run.
#include <gtest/gtest.h>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "UiTestSupport.h"
#include "app/ui/DemoMode.h"
#include "config/PropertyLines.h"
#include "config/ui/PropertyPanel.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

using testing::startMainWindow;
using testing::TestConfiguration;

TEST(DemoMode, PinsTheEmulatorAndConnectsWithoutWritingTheConfiguration) {
    // Port 7 is configured. Demo mode must replace settings().portNumber in memory while the file
    // text stays byte for byte the same.
    TestConfiguration config(7, 0);
    const std::string before = config.text();
    MessageCapture messages;
    DemoMode demo;
    ASSERT_TRUE(demo.start());
    EXPECT_NE(demo.portNumber(), 0);
    EXPECT_EQ(settings().portNumber, demo.portNumber());
    // The port map must resolve the demo's number to the emulator's device path, so opening that
    // number reaches the built-in logger.
    EXPECT_EQ(portMap().devicePath(demo.portNumber()), demo.devicePath());

    auto w = startMainWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->titleBar()->connected(), 1);
    EXPECT_EQ(w->propertyPanel()->source(), PanelSource::Device);
    EXPECT_EQ(config.text(), before);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Each child program gets its own runtime directory and the offscreen platform, so it runs without
// a display.
QProcessEnvironment programEnvironment(const QTemporaryDir& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

TEST(DemoMode, ScreenshotRunWritesThePicturesAndEnds) {
    QTemporaryDir runtime, shots;
    ASSERT_TRUE(runtime.isValid() && shots.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess program;
    program.setProcessEnvironment(programEnvironment(runtime));
    const QString trace = QDir(shots.path()).filePath("trace.log");
    program.start(QStringLiteral(DURARODI_BIN_DIR "/durarodi"),
                  {"--demo", "--fast", "--trace", trace, "--screenshot", shots.path()});
    // The run must end by itself within 60000 ms with exit code 0. If it does not, its stderr is
    // printed.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    for (const char* name :
         {"main-restored.png", "main-maximised.png", "property-panel.png", "menu-window.png",
          "menu-settings.png", "menu-info.png", "about.png", "prompt.png", "device-info.png",
          "dialog-message.png", "dialog-open.png", "dialog-save.png", "dialog-colour.png"}) {
        // A missing or unreadable file loads as a null QImage, which fails the check for that
        // name.
        const QImage picture(QDir(shots.path()).filePath(name));
        EXPECT_FALSE(picture.isNull()) << name;
    }
    const QImage restored(QDir(shots.path()).filePath("main-restored.png"));
    const QImage maximised(QDir(shots.path()).filePath("main-maximised.png"));
    // The restored window is shot at 1000 by 698 pixels, and the maximised shot must have a
    // different size.
    EXPECT_EQ(restored.size(), QSize(1000, 698));
    EXPECT_NE(maximised.size(), restored.size());

    // The automatic connect went through the trace: the parameter block read first, then the
    // channels and the device information, each at its first attempt (the dialogs shot later
    // talk to the logger too).
    QFile traced(trace);
    ASSERT_TRUE(traced.open(QIODevice::ReadOnly));
    QStringList outcomes;
    // Each trace line holding " outcome " is kept from just after its first space, which drops the
    // leading field. The rest compares as "outcome <code> attempts <n> result <r>".
    for (const QByteArray& line : traced.readAll().split('\n')) {
        if (line.contains(" outcome "))
            outcomes << QString::fromLatin1(line.mid(line.indexOf(' ') + 1));
    }
    ASSERT_GE(outcomes.size(), 3) << outcomes.join('|').toStdString();
    // The first outcome must be 0x01 at one attempt. The first 0x06 must sit at index 2 or later,
    // and every outcome between them must be 0x02, so at least one 0x02 comes in between.
    EXPECT_EQ(outcomes.first(), QStringLiteral("outcome 0x01 attempts 1 result 0"));
    const qsizetype information =
        outcomes.indexOf(QStringLiteral("outcome 0x06 attempts 1 result 0"));
    ASSERT_GE(information, 2) << outcomes.join('|').toStdString();
    for (qsizetype i = 1; i < information; ++i)
        EXPECT_EQ(outcomes[i], QStringLiteral("outcome 0x02 attempts 1 result 0")) << i;
}

// The trace path lies in a directory that does not exist, so the program must stop with exit code
// 2 and say so on stderr.
TEST(DemoMode, ATraceThatCannotBeWrittenEndsTheStart) {
    QTemporaryDir runtime;
    QProcess program;
    program.setProcessEnvironment(programEnvironment(runtime));
    program.start(QStringLiteral(DURARODI_BIN_DIR "/durarodi"),
                  {"--trace", runtime.filePath("missing/trace.log")});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(program.readAllStandardError().contains("cannot write the trace"));
}

// An unknown option must end the program with exit code 64 and a usage line on stderr.
TEST(DemoMode, UnknownArgumentIsAUsageError) {
    QTemporaryDir runtime;
    QProcess program;
    program.setProcessEnvironment(programEnvironment(runtime));
    program.start(QStringLiteral(DURARODI_BIN_DIR "/durarodi"), {"--no-such-option"});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 64);
    EXPECT_TRUE(program.readAllStandardError().contains("usage: durarodi"));
}

}  // namespace
}  // namespace durarodi

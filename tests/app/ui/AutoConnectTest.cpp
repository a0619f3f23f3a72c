// The automatic connect of start-up: a configured port, the search over the found ports, no
// search, and never a message.
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QLabel>

#include "UiTestSupport.h"
#include "app/ui/BottomBar.h"
#include "config/PropertyLines.h"
#include "config/ui/PropertyPanel.h"
#include "widgets/ControlIds.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

using testing::buttonOf;
using testing::fault;
using testing::loggerBlock;
using testing::PinnedLogger;
using testing::startMainWindow;
using testing::TestConfiguration;

// A serial line where nobody answers: a pseudo-terminal whose other side stays silent.
class SilentLine {
public:
    // openpty creates the pair and writes the slave's device name. Raw mode stops the terminal
    // from echoing or changing bytes. If openpty fails, path stays empty and both descriptors stay
    // -1.
    SilentLine() {
        char name[128] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
            termios raw{};
            tcgetattr(slave_, &raw);
            cfmakeraw(&raw);
            tcsetattr(slave_, TCSANOW, &raw);
            path = name;
        }
    }
    // A descriptor still at -1 was never opened and is skipped.
    ~SilentLine() {
        if (master_ >= 0)
            close(master_);
        if (slave_ >= 0)
            close(slave_);
    }
    std::string path;

private:
    int master_ = -1;
    int slave_ = -1;
};

// The configured port answers, so start-up connects, fills the property panel from the device and
// keeps the port number, all without a message.
TEST(AutoConnect, ConfiguredPortConnectsWithoutAMessage) {
    PinnedLogger logger;
    ASSERT_TRUE(logger.started);
    TestConfiguration config(logger.port, 0);
    // The capture is created before the window, so any box start-up would show is recorded instead
    // of blocking the test.
    MessageCapture messages;
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->titleBar()->connected(), 1);
    EXPECT_EQ(w->titleBar()->alarmSmsAvailable(), 1);  // the demo logger has the SMS function
    EXPECT_TRUE(buttonOf(*w, ButtonId::AlarmSMS)->isEnabled());
    EXPECT_EQ(w->propertyPanel()->source(), PanelSource::Device);
    EXPECT_EQ(loggerBlock().workState, 1);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(settings().portNumber, logger.port);
}

// The request log proves a connect was tried. Yet the window stays unconnected, the panel shows
// headings, the port stays in settings and no message appears.
TEST(AutoConnect, ConfiguredPortThatDoesNotAnswerFailsSilently) {
    PinnedLogger logger;
    ASSERT_TRUE(logger.started);
    logger.emulator->addFault(fault(FaultKind::NoAnswer));
    TestConfiguration config(logger.port, 0);
    MessageCapture messages;
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->titleBar()->connected(), 0);
    EXPECT_EQ(w->propertyPanel()->source(), PanelSource::Headings);
    EXPECT_FALSE(logger.emulator->requestLog().empty());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(settings().portNumber, logger.port);
}

TEST(AutoConnect, SearchTakesTheFirstAnsweringPortAndWritesIt) {
    // Pinned numbers count down from the top, and the search goes up: the silent line (pinned
    // second, so numbered lower) is tried before the logger.
    PinnedLogger logger;
    ASSERT_TRUE(logger.started);
    SilentLine silent;
    ASSERT_FALSE(silent.path.empty());
    const int silentPort = portMap().pinForThisRun(silent.path);
    ASSERT_LT(silentPort, logger.port);

    TestConfiguration config(0, 1);
    // foundPorts must hold exactly these two in ascending order, so no other port can take part in
    // the search.
    ASSERT_EQ(settings().foundPorts, (std::vector<int>{silentPort, logger.port}));
    MessageCapture messages;
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->titleBar()->connected(), 1);
    EXPECT_EQ(settings().portNumber, logger.port);
    // The chosen port is written to the configuration file as Com_Port and shown in the bottom bar
    // label.
    EXPECT_NE(config.text().find("Com_Port=" + std::to_string(logger.port)), std::string::npos)
        << config.text();
    EXPECT_EQ(w->bottomBar()->portLabel()->text(), QString("串口号:%1").arg(logger.port));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(AutoConnect, SearchWithoutAnAnswerGoesBackToPortZero) {
    // With two silent lines and no logger, every tried port fails. The search then leaves port 0
    // both in settings and in the file.
    SilentLine first, second;
    const int a = portMap().pinForThisRun(first.path);
    const int b = portMap().pinForThisRun(second.path);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    TestConfiguration config(0, 1);
    ASSERT_EQ(settings().foundPorts.size(), 2u);
    MessageCapture messages;
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->titleBar()->connected(), 0);
    EXPECT_EQ(settings().portNumber, 0);
    EXPECT_NE(config.text().find("Com_Port=0"), std::string::npos) << config.text();
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The logger runs, but no port is configured and the found list is empty. Not one byte may reach
// it, so both the request log and the discarded byte count must stay empty.
TEST(AutoConnect, WithoutSearchNothingIsSent) {
    PinnedLogger logger;
    ASSERT_TRUE(logger.started);
    TestConfiguration config(0, 0);
    EXPECT_TRUE(settings().foundPorts.empty());
    MessageCapture messages;
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->titleBar()->connected(), 0);
    EXPECT_TRUE(logger.emulator->requestLog().empty());
    EXPECT_EQ(logger.emulator->discardedBytes(), 0u);
    EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace durarodi

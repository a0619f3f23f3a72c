// The busy wait of long file work: the UI stays live, the user's input is held off, and a message
// box that comes up meanwhile can still be answered.
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>

#include "HistoryWindowSupport.h"
#include "widgets/BusyWait.h"

namespace durarodi::testing {
namespace {

// The single-shot timer runs inside the event loop that BusyWait::run keeps going while the waited
// function polls release.
TEST(BusyWait, HoldsOffInputButNotAModalBoxOpenedMeanwhile) {
    QWidget window;
    auto* outside = new QPushButton("outside", &window);
    window.show();
    int outsideClicks = 0;
    QObject::connect(outside, &QPushButton::clicked, [&] { ++outsideClicks; });

    // The wait ends only once release is set, so the timer callback must set it, and it does so
    // last, after all its checks.
    std::atomic<bool> release{false};
    bool timerRan = false, busyCursor = false, active = false, boxClicked = false;
    QTimer::singleShot(0, [&] {
        timerRan = true;
        active = BusyWait::active();
        busyCursor = QApplication::overrideCursor() &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // This click comes during the wait and must be held off; outsideClicks must stay 0.
        QTest::mouseClick(outside, Qt::LeftButton);

        QDialog box(&window);
        auto* ok = new QPushButton("OK", &box);
        QObject::connect(ok, &QPushButton::clicked, [&] {
            boxClicked = true;
            box.accept();
        });
        // open() shows the dialog window-modal and returns at once, so the click on OK comes
        // straight after it.
        box.open();
        QTest::mouseClick(ok, Qt::LeftButton);
        release = true;
    });
    BusyWait::run([&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });

    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(active);
    EXPECT_TRUE(busyCursor);
    EXPECT_EQ(outsideClicks, 0);
    EXPECT_TRUE(boxClicked);
    // When run returns, the wait state and the override cursor are cleared, and a click outside
    // counts again.
    EXPECT_FALSE(BusyWait::active());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::mouseClick(outside, Qt::LeftButton);
    EXPECT_EQ(outsideClicks, 1);
}

}  // namespace
}  // namespace durarodi::testing

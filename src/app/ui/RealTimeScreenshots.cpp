// The real-time window and settings dialog pictures.
#include "app/ui/RealTimeScreenshots.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableWidgetItem>

#include "app/ui/DeviceActions.h"
#include "app/ui/MainWindow.h"
#include "config/ui/SerialSettingsDialog.h"
#include "config/ui/SystemSettingsDialog.h"
#include "emulator/DemoLoggerState.h"
#include "emulator/LoggerState.h"
#include "platform/LocalTime.h"
#include "realtime/ui/CurveSettingsDialog.h"
#include "realtime/ui/RealChannelTable.h"
#include "realtime/ui/RealTimeChartWidget.h"
#include "realtime/ui/RealTimeWindow.h"
#include "session/ui/SessionAccess.h"
#include "session/ui/SessionClient.h"
#include "settings/ProgramSettings.h"
#include "widgets/ControlIds.h"

namespace durarodi {

namespace {

// At one reading per second, 520 readings span 520 seconds, which fills the ring.
constexpr int kPictureReadings = 520;

// Readings of the demo logger's live generator, one a second up to now, into the window. They
// carry no record count (the logger's stays as read).
void fillFromGenerator(RealTimeWindow& window) {
    const int64_t now = currentTime();
    LoggerState logger = demoLoggerState(now);
    logger.accumulate = false;
    const DeviceParameterBlock params = sessionClient().session().deviceParams();
    for (int i = 0; i < kPictureReadings; ++i) {
        // t runs from now - 520 at i = 0 to now - 1 at i = 519, so the newest reading is one
        // second old.
        const int64_t t = now - kPictureReadings + i;
        // The drift advances once per reading, so consecutive values change as they would in a
        // live run.
        logger.advanceLiveDrift();
        RealTimeReading reading;
        reading.time = t;
        // The loop is bounded by both the block's channel count and kMaxChannels, so values is
        // never indexed past its size.
        for (int k = 0; k < params.channelCount && k < kMaxChannels; ++k) {
            const uint16_t raw = logger.takeLiveReading(params.channelList[k], t);
            // The raw word is read as signed tenths. For example, 0xFF38 is -200 as int16_t, which
            // gives -20.0. kErrReading becomes kNoValue.
            reading.values[static_cast<size_t>(k)] =
                raw == kErrReading ? kNoValue : static_cast<int16_t>(raw) / 10.0;
        }
        window.storeReading(reading);
    }
    // The chart is drawn once, after all readings are stored, rather than once per reading.
    window.drawRealChart();
}

}  // namespace

void shootRealTimeAndSettings(MainWindow* main,
                              const std::function<bool(const QPixmap&, const QString&)>& save) {
    RealTimeWindow* window = main->realTimeWindow();
    // Recording is started through the same handler the command bar's buttons reach, before the
    // ring is filled.
    main->actions().onButton(ButtonId::StartRealRecord);
    fillFromGenerator(*window);
    // Row 2 is the third channel. Its first-column check box is cleared, and this step is skipped
    // when the table has fewer rows.
    if (QTableWidgetItem* third = window->channelTable()->item(2, 0))
        third->setCheckState(Qt::Unchecked);
    RealTimeChartWidget* chart = window->chart();
    // The pointer is placed 62% across and 30% down the chart. A synthetic move is sent straight
    // to the chart so its hover response is in place before the grab.
    const QPointF at(chart->width() * 0.62, chart->height() * 0.3);
    QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    // The whole main window is grabbed while recording is still on.
    save(main->grab(), QStringLiteral("realtime.png"));
    main->actions().onButton(ButtonId::StopRealRecord);

    SerialSettingsDialog comm(main);
    // adjustSize gives each dialog its natural size, since it is grabbed without ever having been
    // shown.
    comm.adjustSize();
    save(comm.grab(), QStringLiteral("comm-settings.png"));
    SystemSettingsDialog system(main);
    system.adjustSize();
    save(system.grab(), QStringLiteral("system-settings.png"));
    CurveSettingsDialog curve(1, 1, 0xFFFFFF, main);
    curve.adjustSize();
    save(curve.grab(), QStringLiteral("curve-settings.png"));
}

}  // namespace durarodi

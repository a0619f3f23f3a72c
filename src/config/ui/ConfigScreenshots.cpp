// The configuration dialogs' pictures.
#include "config/ui/ConfigScreenshots.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include "config/ConfigWriteSequence.h"
#include "config/ui/AlarmSmsDialog.h"
#include "config/ui/ClockDialog.h"
#include "config/ui/ConfigWizard.h"
#include "config/ui/WizardRecordingPage.h"
#include "session/ui/SessionClient.h"
#include "settings/ProgramSettings.h"
#include "widgets/MessageBox.h"

namespace durarodi {

namespace {

QPixmap shown(QWidget& dialog) {
    dialog.show();
    // Letting pending events run before the grab gives the layout and painting of the dialog just
    // shown a chance to finish.
    QCoreApplication::processEvents();
    return dialog.grab();
}

}  // namespace

void shootConfigDialogs(QWidget* parent, SessionClient& session, const SavePicture& save) {
    ConfigWizard wizard(session.session().deviceParams(), session, settings().temperatureType,
                        parent);
    save(shown(wizard), "wizard-page1.png");
    wizard.goNext();
    save(shown(wizard), "wizard-page2.png");
    wizard.goNext();
    WizardRecordingPage* page3 = wizard.page3();
    // The record mode and stop choices are kept so they can be put back after the page-3 variants;
    // the start list ends on Immediate instead of its earlier choice.
    const int mode = page3->recordModeList()->currentIndex();
    const int stop = page3->stopList()->currentIndex();
    page3->recordModeList()->setCurrentIndex(RecordModeEntry::Manual);
    save(shown(wizard), "wizard-page3-manual.png");
    page3->recordModeList()->setCurrentIndex(RecordModeEntry::Automatic);
    page3->startList()->setCurrentIndex(StartEntry::Timed);
    page3->stopList()->setCurrentIndex(StopEntry::Timed);
    save(shown(wizard), "wizard-page3-timed.png");
    page3->stopList()->setCurrentIndex(StopEntry::ByCount);
    save(shown(wizard), "wizard-page3-count.png");
    page3->startList()->setCurrentIndex(StartEntry::Immediate);
    page3->recordModeList()->setCurrentIndex(mode);
    page3->stopList()->setCurrentIndex(stop);
    wizard.goNext();
    save(shown(wizard), "wizard-page4.png");
    {
        MessageCapture quiet;  // the outcome is not waited for by a person here
        // On page 4 this is the finish: the checks run and, if they pass, the worker starts, so
        // the next picture shows the running status line.
        wizard.goNext();
        save(shown(wizard), "wizard-running.png");
        QElapsedTimer waited;
        waited.start();
        // Waits in 50 ms slices, for at most 30 s, until the worker's end has been handled on this
        // thread; a refused check leaves configRunning at 0 and ends the loop at once.
        while (wizard.configRunning() != 0 && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // A failed step's message as showMessage puts it up.
    const std::string_view failed = configResultMessage(ConfigResult::Clock);
    // The clock step's result is picked so the failure picture exists whatever the run above
    // returned.
    QMessageBox failure(QMessageBox::Information, kDefaultMessageCaption,
                        QString::fromUtf8(failed.data(), static_cast<qsizetype>(failed.size())),
                        QMessageBox::Ok, &wizard);
    save(shown(failure), "wizard-failure.png");
    failure.hide();
    wizard.hide();

    ClockDialog clock(session, parent);
    save(shown(clock), "clock.png");
    clock.hide();

    AlarmSmsDialog sms(session, parent);
    {
        MessageCapture quiet;
        // The read really talks to the logger; the picture shows whatever it filled in.
        sms.readButton()->click();
    }
    save(shown(sms), "sms-read.png");
    sms.hide();
}

}  // namespace durarodi

// Pictures of the configuration dialogs for the screenshot run: the wizard's pages, its running
// state and a failure message, the clock dialog and the alarm number dialog after a read.
#pragma once

#include <QString>
#include <functional>

class QPixmap;
class QWidget;

namespace durarodi {

class SessionClient;

using SavePicture = std::function<bool(const QPixmap& picture, const QString& name)>;

// Writes wizard-page1.png, wizard-page2.png, wizard-page3-manual.png, wizard-page3-timed.png,
// wizard-page3-count.png, wizard-page4.png, wizard-running.png, wizard-failure.png,
// clock.png and sms-read.png through `save`. The wizard really runs its write sequence on the
// connected logger, so this belongs at the end of a run against the demo logger.
void shootConfigDialogs(QWidget* parent, SessionClient& session, const SavePicture& save);

}  // namespace durarodi

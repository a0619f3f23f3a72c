// The modal questions of the report and of printing (the PDF file name, the print options, the
// system print dialog), replaceable so tests can answer them without a dialog.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace durarodi {

// Every member has a default that shows the real dialog. UI thread only.
struct PrintChoices {
    // The save-file dialog of the report ("PDF(*.pdf)"), as typed; empty when cancelled.
    std::function<QString(QWidget* parent)> savePdf;
};

// The process-wide set.
PrintChoices& printChoices();
// Puts every default back.
void resetPrintChoices();

}  // namespace durarodi

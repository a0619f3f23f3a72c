// The modal questions of the report and of printing (the PDF file name, the print options, the
// system print dialog), replaceable so tests can answer them without a dialog.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "views/PrintLayout.h"

class QPrinter;
class QWidget;

namespace durarodi {

// Every member has a default that shows the real dialog. UI thread only.
struct PrintChoices {
    // The save-file dialog of the report ("PDF(*.pdf)"), as typed; empty when cancelled.
    std::function<QString(QWidget* parent)> savePdf;
    // PrintDialog preset to the record set's first and last time; nothing when cancelled.
    std::function<std::optional<PrintOptions>(QWidget* parent, int64_t start, int64_t end,
                                              int channelCount)>
        printOptions;
    // The system print dialog choosing and setting up `printer`; with dataPages > 0 it offers
    // the page range 1..dataPages (the printer comes with that range chosen) and no printing to
    // a file. True when accepted.
    std::function<bool(QWidget* parent, QPrinter& printer, int dataPages)> printSetup;
};

// The process-wide set.
PrintChoices& printChoices();
// Puts every default back.
void resetPrintChoices();

}  // namespace durarodi

// Printing without dialogs, for the command line: to a named print queue or into a PDF file.
#pragma once

#include <string>

#include "views/PrintLayout.h"

namespace durarodi {

// One of the two: the name of a print queue of the system (CUPS), or a PDF file to print into.
struct PrintDestination {
    std::string printerName;
    std::string pdfPath;
};

// Prints the job as the "打印" button does after its dialogs: data pages fromPage..toPage
// (0, 0: all). A queue the system does not know gives NoPrinter. A PDF file is printed beside
// the target and replaces it only when the job is complete (an old file stays on failure).
// The header carries no Qt type: the command line includes it. Needs an application object
// (OffscreenApplication).
PrintJobResult printWithoutDialog(const PrintDestination& destination, const PrintContent& content,
                                  PrintJobKind kind, bool separate, int fromPage, int toPage,
                                  PrintCurveRows curveRows = PrintCurveRows::Reduced);

}  // namespace durarodi

// A Qt application object for the command line's PDF and printing work, without a display.
#pragma once

#include <memory>

namespace durarodi {

// Creates a QApplication on the "offscreen" platform unless one exists, so fonts, QPdfWriter and
// QPrinter (with the system's print support) work on a server or in a plain terminal. While it
// lives, Qt's own notes below critical errors are kept off stderr. The header carries no Qt
// type: the command line includes it. Main thread; one at a time.
class OffscreenApplication {
public:
    OffscreenApplication();
    ~OffscreenApplication();
    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace durarodi

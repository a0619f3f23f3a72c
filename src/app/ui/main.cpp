// The program's entry point.
#include "app/ui/CDURarodiApp.h"

int main(int argc, char** argv) {
    durarodi::CDURarodiApp app(argc, argv);
    return app.run();
}

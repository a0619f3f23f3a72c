// The program's entry point.
#include "app/ui/Application.h"

int main(int argc, char** argv) {
    durarodi::Application app(argc, argv);
    return app.run();
}

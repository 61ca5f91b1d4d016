// The calibration program "Verilab".
#include "verilabprogram.h"

#include <startup/startup.h>

#include <QApplication>

// The callback gets the QApplication from runProgram and runs the window with the real
// surroundings, where a test passes its own ports.
int main(int argc, char *argv[])
{
    return Startup::runProgram(
        argc, argv, QStringLiteral("Verilab"), VerilabProgram::purpose(),
        [](QApplication &application) {
            return VerilabProgram::run(application, VerilabProgram::realSurroundings());
        },
        Startup::DrawsWithoutOpenGL);
}

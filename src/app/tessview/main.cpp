// The pattern display program "Tessview".
#include "tessviewprogram.h"

#include <startup/startup.h>

#include <QApplication>

// Hands the program's name, purpose and run() to the shared startup, whose result becomes the exit
// code.
int main(int argc, char *argv[])
{
    return Startup::runProgram(
        argc, argv, QStringLiteral("Tessview"), TessviewProgram::purpose(),
        [](QApplication &application) { return TessviewProgram::run(application); });
}

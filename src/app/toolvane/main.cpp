// The meter utility "Toolvane".
#include "toolvaneprogram.h"

#include <startup/startup.h>

#include <QApplication>

// Hands the start-up code a callback that runs the utility, and returns what runProgram gives as
// the exit status.
int main(int argc, char *argv[])
{
    return Startup::runProgram(
        argc, argv, QStringLiteral("Toolvane"), ToolvaneProgram::purpose(),
        [](QApplication &application) {
            // The tests call this same run with surroundings of their own, such as a temporary
            // plug-in folder.
            return ToolvaneProgram::run(application, ToolvaneProgram::realSurroundings());
        },
        Startup::DrawsWithoutOpenGL);
}

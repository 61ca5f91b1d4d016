#pragma once

class QApplication;

namespace TessviewProgram {

// The purpose line of the program's usage text.
char const *purpose();

// Everything after the application object exists: identity, style sheet,
// the framework and the pattern plug-in, the on/off pattern's factory, the
// window, titled and shown, and the event loop. Answers the loop's exit
// code.
int run(QApplication &application);

} // namespace TessviewProgram

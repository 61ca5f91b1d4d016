// Runs a TesmiraApplication in a process of its own (the test runner already
// owns one application object) and reports through its exit code whether
// file-open requests are swallowed while other events still get through.

#include <utils/application/tesmiraapplication.h>

#include <QFileOpenEvent>
#include <QTimer>

int main(int argc, char **argv)
{
    TesmiraApplication app(argc, argv);
    QFileOpenEvent open(QStringLiteral("/tmp/workspace.pexa"));
    if (!QCoreApplication::sendEvent(&app, &open))
        return 2;
    // Ordinary events still reach QApplication: a timer fires and quits.
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}

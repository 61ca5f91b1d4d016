// The baseline of the start-up benchmark: a bare Qt 5 main window, built
// with the programs' compiler and options, started and shown the same way.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(1024, 768);
    window.show();
    return application.exec();
}

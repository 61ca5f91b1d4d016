#include "testregistry.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::map<std::string, TestSupport::TestFactory> &registry()
{
    static std::map<std::string, TestSupport::TestFactory> tests;
    return tests;
}

std::string caseName(const char *sourceFile)
{
    std::string name
        = QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName().toStdString();
    if (name.rfind("tst_", 0) == 0)
        name.erase(0, 4);
    return name;
}

} // namespace

bool TestSupport::registerTest(const char *sourceFile, TestFactory factory)
{
    registry()[caseName(sourceFile)] = factory;
    return true;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));

    std::vector<std::string> selected;
    std::vector<char *> qtestArgs { argv[0] };
    for (int i = 1; i < argc; ++i) {
        if (registry().count(argv[i]))
            selected.emplace_back(argv[i]);
        else
            qtestArgs.push_back(argv[i]);
    }
    if (selected.empty()) {
        for (auto const &entry : registry())
            selected.push_back(entry.first);
    }

    int failures = 0;
    for (auto const &name : selected) {
        std::unique_ptr<QObject> test(registry()[name]());
        failures += QTest::qExec(test.get(), int(qtestArgs.size()), qtestArgs.data());
    }
    // The pool's threads joined before the leak check at exit: its tracer
    // stops every thread still running, and one ending under it crashed the
    // tracer after every case had passed.
    QThreadPool::globalInstance()->waitForDone(10000);
    // Qt 5's offscreen platform never releases its screens; hand them back so
    // that the leak check at exit sees only the tests' own leaks. Other
    // platforms release their own.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        for (QScreen *screen : QGuiApplication::screens())
            QWindowSystemInterface::handleScreenRemoved(screen->handle());
    }
    return failures == 0 ? 0 : 1;
}

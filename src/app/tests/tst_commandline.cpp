// The companion programs' own command lines, read before any display is
// reached: help, version, and a clear error for an unknown option.
#include <projectversion.h>
#include <testsupport/testregistry.h>

#include <QProcess>
#include <QTest>

// Runs each companion program as a child process with a single argument and checks its exit code,
// standard output and standard error. The data function crosses three programs with four command
// lines, and the test function runs once for each of the twelve rows. A row carries the start of
// the text expected on each stream, and both streams are checked in every row.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        struct
        {
            char const *name;
            char const *path;
        } const programs[] = { { "Tessview", TESSVIEW_PROGRAM },
                               { "Toolvane", TOOLVANE_PROGRAM },
                               { "Verilab", VERILAB_PROGRAM } };
        for (auto const &program : programs) {
            QString const name = QString::fromLatin1(program.name);
            QString const path = QString::fromLatin1(program.path);
            QTest::addRow("%s --help", program.name)
                << path << QStringList { "--help" } << 0
                << QStringLiteral("Usage: %1 [options]").arg(name) << QString();
            // The newline closes the prefix: with version 1.2 expected, an output of 1.20 would
            // otherwise pass.
            QTest::addRow("%s -v", program.name)
                << path << QStringList { "-v" } << 0
                << QStringLiteral("%1 " VISTREL_PROJECT_VERSION "\n").arg(name) << QString();
            // The error names the option without its dashes, so --fullscreen is expected back as
            // 'fullscreen'.
            QTest::addRow("%s unknown option", program.name)
                << path << QStringList { "--fullscreen" } << 2 << QString()
                << QStringLiteral("%1: Unknown option 'fullscreen'.").arg(name);
            QTest::addRow("%s stray argument", program.name)
                << path << QStringList { "meter.data" } << 2 << QString()
                << QStringLiteral("%1: unexpected argument 'meter.data'").arg(name);
        }
    }

    void commandLine()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No display at all: the answers must not need one.
        environment.remove(QStringLiteral("DISPLAY"));
        // A platform such as offscreen, set for the test run itself, would be inherited and hide a
        // program that starts its GUI too early.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // False too when the program could not be started, so a wrong path fails here.
        QVERIFY(process.waitForFinished(60000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        QString const out = QString::fromLocal8Bit(process.readAllStandardOutput());
        QString const err = QString::fromLocal8Bit(process.readAllStandardError());
        // An empty expectation demands a silent stream; any other is only a prefix, so the option
        // list may follow the usage line.
        QVERIFY2(output.isEmpty() ? out.isEmpty() : out.startsWith(output), qPrintable(out));
        QVERIFY2(error.isEmpty() ? err.isEmpty() : err.startsWith(error), qPrintable(err));
        // A refused command line says how to use the program.
        if (exitCode != 0)
            QVERIFY2(err.contains(QLatin1String("Usage: ")), qPrintable(err));
        if (!output.isEmpty() && arguments.first() == QLatin1String("--help"))
            QVERIFY(out.contains(QLatin1String("--version")));
    }
};

VISTREL_TEST(TestCommandLine)
#include "tst_commandline.moc"

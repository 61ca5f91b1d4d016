#include <testsupport/testregistry.h>

#include <QProcess>
#include <QTest>

class TestTesmiraApplication : public QObject
{
    Q_OBJECT

private slots:
    void swallowsFileOpenRequests()
    {
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The helper quits without tearing down the platform plug-in's
        // screens; its exit code is what this test reads.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(UTILS_APPHELPER), QStringList());
        QVERIFY(helper.waitForFinished(60000));
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
    }
};

VISTREL_TEST(TestTesmiraApplication)
#include "tst_tesmiraapplication.moc"

// The overall-factor page over the test colorimeter and the simulated KV
// meters of types 100, 101 and 102: a typed factor reaches the instrument's
// head correction once, a factor that is not above 0 writes nothing and is
// told, a refused save is told and the meter's value comes back; numbers in
// a German system locale.

#include "fakecolorimeter.h"
#include "sondreltesting.h"

#include <kvsimulator.h>
#include <testregistry.h>

#include <sondrel/correction/overallcorrectionsetup.h>

#include <tovani/kvsystemcorrection.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

using SondrelTesting::child;
using SondrelTesting::FakeColorimeter;
using SondrelTesting::SimulatedKV;

namespace {

char const overallGermanChild[] = "SONDREL_OVERALL_GERMAN_CHILD";

// Types into the field and ends the editing with Enter.
void overallTestType(QLineEdit *field, QString const &text)
{
    SondrelTesting::typeInto(field, text);
}

KVImages::Meter overallTestMeter(qint16 typeCode)
{
    KVImages::Meter description = SondrelTesting::kv510();
    description.meterTypeCode = typeCode;
    description.serialNumber = "SIM0000" + QByteArray::number(typeCode);
    return description;
}

float overallTestFlash(KVSimulator const &simulator)
{
    return Tovani::KVSystemCorrection(simulator.flashImage(16, 0)).overallFactor();
}

} // namespace

class TestCorrectionOverall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    // A typed factor on the test colorimeter.
    void typedFactor()
    {
        auto fake = QSharedPointer<FakeColorimeter>::create();
        fake->overall = 1.5f;
        Sondrel::OverallCorrectionSetup page;
        page.setMeter(fake);
        page.show();
        QVERIFY(page.isEnabled());
        auto *field = child<QLineEdit>(&page, "lineEditOverall");
        QCOMPARE(field->text(), QStringLiteral("1.5"));
        fake->calls.clear();

        overallTestType(field, QStringLiteral("1.25"));
        QCOMPARE(fake->calls,
                 (QStringList { QStringLiteral("setOverallFactor(1.25)"),
                                QStringLiteral("saveCorrection") }));
        QCOMPARE(fake->savedOverall, 1.25f);
        QCOMPARE(field->text(), QStringLiteral("1.25"));
        SondrelTesting::screenshot(&page, QStringLiteral("correction-overall-page"));

        // Left again without typing: nothing.
        fake->calls.clear();
        QMetaObject::invokeMethod(field, "editingFinished");
        QVERIFY(fake->calls.isEmpty());

        // More digits than single precision holds: rounded, shown with six.
        overallTestType(field, QStringLiteral("1.23456789"));
        QCOMPARE(fake->savedOverall, 1.23456789f);
        QCOMPARE(field->text(), QStringLiteral("1.23457"));
    }

    // A factor of 0 would zero every reading:
    // nothing is written, the user is told, the meter's value is shown.
    void factorNotAboveZero_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("zero with decimals") << QStringLiteral("0.000");
    }
    void factorNotAboveZero()
    {
        QFETCH(QString, typed);
        auto fake = QSharedPointer<FakeColorimeter>::create();
        Sondrel::OverallCorrectionSetup page;
        page.setMeter(fake);
        page.show();
        fake->calls.clear();
        QString text;
        SondrelTesting::answerNextMessageBox(QMessageBox::Ok, &text);
        overallTestType(child<QLineEdit>(&page, "lineEditOverall"), typed);
        QVERIFY(fake->calls.isEmpty());
        QVERIFY2(text.startsWith(QStringLiteral("The overall factor must be a number above 0")),
                 qPrintable(text));
        QCOMPARE(child<QLineEdit>(&page, "lineEditOverall")->text(), QStringLiteral("1"));
    }

    // A refused save: the status shown, the meter's value back.
    void refusedSave()
    {
        auto fake = QSharedPointer<FakeColorimeter>::create();
        fake->refuseCorrection = QStringLiteral("Flash <locked>");
        Sondrel::OverallCorrectionSetup page;
        page.setMeter(fake);
        page.show();
        QString text;
        SondrelTesting::answerNextMessageBox(QMessageBox::Ok, &text);
        overallTestType(child<QLineEdit>(&page, "lineEditOverall"), QStringLiteral("2"));
        QCOMPARE(text,
                 QStringLiteral("The meter did not store the overall factor.\nFlash <locked>"));
        QCOMPARE(child<QLineEdit>(&page, "lineEditOverall")->text(), QStringLiteral("1"));
    }

    // Without an open colorimeter the page is off; closing the shown meter
    // turns it off at once, opening it again on; a cleared meter leaves it
    // off and writes nothing.
    void followsTheMeter()
    {
        auto fake = QSharedPointer<FakeColorimeter>::create();
        Sondrel::OverallCorrectionSetup page;
        QVERIFY(!page.isEnabled());
        page.setMeter(fake);
        page.show();
        QVERIFY(page.isEnabled());
        fake->close();
        QVERIFY(!page.isEnabled());
        fake->open();
        QVERIFY(page.isEnabled());
        page.setMeter({});
        QVERIFY(!page.isEnabled());
        fake->calls.clear();
        // Even an edit that ends on the disabled page writes nothing.
        auto *field = child<QLineEdit>(&page, "lineEditOverall");
        field->setText(QStringLiteral("3"));
        field->setModified(true);
        QMetaObject::invokeMethod(field, "editingFinished");
        QVERIFY(fake->calls.isEmpty());
        SondrelTesting::screenshot(&page, QStringLiteral("correction-overall-nometer"));

        // A meter that is no colorimeter: off.
        Sondrel::OverallCorrectionSetup plain;
        plain.setMeter(Meter::MeterPtr(new Meter::IMeter));
        plain.show();
        QVERIFY(!plain.isEnabled());
    }

    // On the simulated meters: the head image holds 1.25 and
    // was written once; a refused store shows the meter's status and its
    // value.
    void simulatedMeters_data()
    {
        QTest::addColumn<qint16>("typeCode");
        QTest::newRow("type 100") << qint16(0);
        QTest::newRow("type 101") << qint16(1);
        QTest::newRow("type 102") << qint16(2);
    }
    void simulatedMeters()
    {
        QFETCH(qint16, typeCode);
        SimulatedKV kv(overallTestMeter(typeCode));
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter->open());
        QCOMPARE(kv.meter->meterType(), short(100 + typeCode));
        Sondrel::OverallCorrectionSetup page;
        page.setMeter(kv.meter);
        page.show();
        auto *field = child<QLineEdit>(&page, "lineEditOverall");
        QCOMPARE(field->text(), QStringLiteral("1"));

        kv.simulator->clearCommands();
        overallTestType(field, QStringLiteral("1.25"));
        QCOMPARE(overallTestFlash(*kv.simulator), 1.25f);
        QCOMPARE(kv.simulator->count(15), 1);
        QCOMPARE(kv.simulator->count(18), 1);
        kv.simulator->clearCommands();
        QMetaObject::invokeMethod(field, "editingFinished");
        QCOMPARE(kv.simulator->count(15), 0);

        kv.simulator->setCommandStatus(18, 0);
        QString text;
        SondrelTesting::answerNextMessageBox(QMessageBox::Ok, &text);
        overallTestType(field, QStringLiteral("2"));
        QVERIFY2(text.contains(QStringLiteral("Error writing system correction.")),
                 qPrintable(text));
        QCOMPARE(field->text(), QStringLiteral("1.25"));
        QCOMPARE(overallTestFlash(*kv.simulator), 1.25f);
        kv.simulator->setCommandStatus(18, 1);
    }

    // In a German system locale: "1,25" shown and read.
    void germanNumbers()
    {
        if (qEnvironmentVariableIsSet(overallGermanChild)) {
            QCOMPARE(QLocale::system().decimalPoint(), QLatin1Char(','));
            auto fake = QSharedPointer<FakeColorimeter>::create();
            fake->overall = 1.25f;
            Sondrel::OverallCorrectionSetup page;
            page.setMeter(fake);
            page.show();
            auto *field = child<QLineEdit>(&page, "lineEditOverall");
            QCOMPARE(field->text(), QStringLiteral("1,25"));
            overallTestType(field, QStringLiteral("1,5"));
            QCOMPARE(fake->savedOverall, 1.5f);
            QCOMPARE(field->text(), QStringLiteral("1,5"));
            return;
        }
        QProcess childProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        environment.insert(QString::fromLatin1(overallGermanChild), QStringLiteral("1"));
        childProcess.setProcessEnvironment(environment);
        childProcess.start(
            QCoreApplication::applicationFilePath(),
            { QStringLiteral("correctionoverall"), QStringLiteral("germanNumbers") });
        QVERIFY(childProcess.waitForFinished(120000));
        QByteArray const output
            = childProcess.readAllStandardOutput() + childProcess.readAllStandardError();
        QVERIFY2(childProcess.exitStatus() == QProcess::NormalExit && childProcess.exitCode() == 0,
                 output.constData());
        QVERIFY2(output.contains("PASS   : TestCorrectionOverall::germanNumbers()"),
                 output.constData());
    }
};

VISTREL_TEST(TestCorrectionOverall)
#include "tst_correctionoverall.moc"

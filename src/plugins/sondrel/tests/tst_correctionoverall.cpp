// The overall-factor page over the test colorimeter and the simulated KV
// meters of types 100, 101 and 102: a typed factor is asked for and then
// reaches the instrument's head correction once, with the outcome told; a
// number that is no factor (outside 0.001 to 1000) writes nothing and is
// refused with that span; a
// refused save is told and the meter's value comes back; numbers in a
// German system locale.

#include "fakecolorimeter.h"
#include "sondreltesting.h"

#include <kvsimulator.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <sondrel/correction/overallcorrectionsetup.h>

#include <utils/dialogs/dialogseam.h>

#include <tovani/corrections/kvsystemcorrection.h>

#include <utils/fields/typedfield.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <memory>

using SondrelTesting::child;
using SondrelTesting::FakeColorimeter;
using SondrelTesting::SimulatedKV;

namespace {

char const overallGermanChild[] = "SONDREL_OVERALL_GERMAN_CHILD";

// Types into the field and ends the editing with Enter.
void overallTestType(QLineEdit *field, QString const &text)
{
    SondrelTesting::typeInto(field, text);
    // Written and read back off the window's thread.
    SondrelTesting::settled();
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

// The question before a write (Yes and No) and the messages, kept as
// "title|text".
QStringList overallTestQuestions;
QStringList overallTestMessages;

} // namespace

class TestCorrectionOverall : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private:
    // The page's boxes: a question is answered Yes unless the test set up
    // another answer.
    std::unique_ptr<TestSupport::MessageBoxAnswers> m_boxes;

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    void init()
    {
        overallTestQuestions.clear();
        overallTestMessages.clear();
        m_boxes.reset(new TestSupport::MessageBoxAnswers(
            TestSupport::MessageBoxAnswers::Declined, TestSupport::MessageBoxAnswers::ShowOpened));
        m_boxes->answerUnsetWith(QMessageBox::Yes);
        m_boxes->onAsked([](TestSupport::MessageBoxAnswers::Asked const &asked) {
            QString const shown = asked.box.title + QLatin1Char('|') + asked.box.text;
            if (asked.box.buttons & QMessageBox::Yes)
                overallTestQuestions << shown;
            else
                overallTestMessages << shown;
        });
    }

    void cleanup() { m_boxes.reset(); }

    // A typed factor on the test colorimeter.
    void typedFactor()
    {
        auto fake = QSharedPointer<FakeColorimeter>::create();
        fake->overall = 1.5f;
        Sondrel::OverallCorrectionSetup page;
        page.setMeter(fake);
        page.show();
        QVERIFY(SondrelTesting::settled());
        QVERIFY(page.isEnabled());
        auto *field = child<QLineEdit>(&page, "lineEditOverall");
        QCOMPARE(field->text(), QStringLiteral("1.5"));
        fake->calls.clear();

        overallTestType(field, QStringLiteral("1.25"));
        QCOMPARE(overallTestQuestions,
                 QStringList { "Overall Correction|Are you sure you want to write the overall "
                               "factor <b>1.25</b> to the instrument, in place of 1.5?" });
        QCOMPARE(fake->calls,
                 (QStringList { QStringLiteral("setOverallFactor(1.25)"),
                                QStringLiteral("saveCorrection") }));
        QCOMPARE(fake->savedOverall, 1.25f);
        QCOMPARE(field->text(), QStringLiteral("1.25"));
        QCOMPARE(overallTestMessages,
                 QStringList { "Overall Correction|The overall factor 1.25 was written to the "
                               "instrument." });
        SondrelTesting::screenshot(&page, QStringLiteral("correction-overall-page"));

        // Left again without typing: nothing.
        fake->calls.clear();
        QMetaObject::invokeMethod(field, "editingFinished");
        QVERIFY(fake->calls.isEmpty());

        // Typed over with the factor it holds, in the same or another
        // spelling: nothing asked, nothing written.
        overallTestQuestions.clear();
        overallTestMessages.clear();
        for (QString const &same : { QStringLiteral("1.25"), QStringLiteral("1.250") }) {
            overallTestType(field, same);
            QVERIFY2(overallTestQuestions.isEmpty(), qPrintable(same));
            QVERIFY2(overallTestMessages.isEmpty(), qPrintable(same));
            QVERIFY2(fake->calls.isEmpty(), qPrintable(fake->calls.join(QLatin1Char(','))));
            QCOMPARE(field->text(), same);
        }

        // More digits than single precision holds: the question, the answer
        // and the field show the float that is written, 1.2345679 (the
        // fewest digits that read back as it: 1.234568 is another float,
        // 1.23457 another number), never six digits.
        overallTestQuestions.clear();
        overallTestMessages.clear();
        overallTestType(field, QStringLiteral("1.23456789"));
        QCOMPARE(fake->savedOverall, 1.23456789f);
        QCOMPARE(overallTestQuestions,
                 QStringList { "Overall Correction|Are you sure you want to write the overall "
                               "factor <b>1.2345679</b> to the instrument, in place of 1.25?" });
        QCOMPARE(overallTestMessages,
                 QStringList { "Overall Correction|The overall factor 1.2345679 was written to "
                               "the instrument." });
        QCOMPARE(field->text(), QStringLiteral("1.2345679"));
    }

    // Numbers the meter cannot take, typed as they stand (nothing dropped
    // on the way: 1e39 stays 1e39) and confirmed with Enter: kept as typed,
    // refused in words under the field, nothing asked, and the head
    // correction in the meter's flash as it was, with no upload.
    void refusedInputs_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("inf") << "inf"
                             << "Not a finite number.";
        // A factor lies within three decades of 1, as a calibration takes it.
        QString const span = QStringLiteral("Must be from 0.001 to 1000.");
        QTest::newRow("10 to the 308")
            << QStringLiteral("1") + QString(308, QLatin1Char('0')) << span;
        QTest::newRow("10 to the 38")
            << QStringLiteral("1") + QString(38, QLatin1Char('0')) << span;
        QTest::newRow("10 to the -38")
            << QStringLiteral("0.") + QString(37, QLatin1Char('0')) + "1" << span;
        QTest::newRow("5000, a slip for 5") << "5000" << span;
        QTest::newRow("1e39") << "1e39"
                              << "Type the number in plain digits, without an exponent.";
        QTest::newRow("-3") << "-3" << span;
        QTest::newRow("0") << "0" << span;
        QTest::newRow("0.000") << "0.000" << span;
        QTest::newRow("NaN") << "NaN"
                             << "Not a number.";
        QTest::newRow("letters") << "abc"
                                 << "Not a number.";
        QTest::newRow("empty") << ""
                               << "Enter a number.";
    }

    void refusedInputs()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        SimulatedKV kv(overallTestMeter(0));
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter->open());
        QByteArray const flash = kv.simulator->flashImage(16, 0);
        Sondrel::OverallCorrectionSetup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::settled());
        auto *field = child<QLineEdit>(&page, "lineEditOverall");
        QCOMPARE(field->text(), QStringLiteral("1"));
        kv.simulator->clearCommands();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        for (QChar const c : typed)
            QTest::keyClicks(field, QString(c));
        QCOMPARE(field->text(), typed);
        QTest::keyClick(field, Qt::Key_Enter);
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(Utils::TypedField::refusal(field), refusal);
        QVERIFY(Utils::TypedField::of(field)->reasonLabel()->isVisible());
        QVERIFY(overallTestMessages.isEmpty());
        QVERIFY(overallTestQuestions.isEmpty());
        QCOMPARE(field->text(), typed);
        QCOMPARE(kv.simulator->count(15), 0);
        QCOMPARE(kv.simulator->flashImage(16, 0), flash);
    }

    // 1.3, within the span, is asked about and reaches the head correction
    // (1e3 typed for it is refused above).
    void factorInTheSpanIsWritten()
    {
        SimulatedKV kv(overallTestMeter(0));
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter->open());
        Sondrel::OverallCorrectionSetup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::settled());
        overallTestType(child<QLineEdit>(&page, "lineEditOverall"), QStringLiteral("1.3"));
        QCOMPARE(overallTestQuestions.size(), 1);
        QCOMPARE(overallTestFlash(*kv.simulator), 1.3f);
        QCOMPARE(overallTestMessages,
                 QStringList { "Overall Correction|The overall factor 1.3 was written to the "
                               "instrument." });
    }

    // A good factor answered No: nothing reaches the meter, and the field
    // shows the meter's value again.
    void answeredNo()
    {
        SimulatedKV kv(overallTestMeter(0));
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter->open());
        QByteArray const flash = kv.simulator->flashImage(16, 0);
        Sondrel::OverallCorrectionSetup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::settled());
        auto *field = child<QLineEdit>(&page, "lineEditOverall");
        kv.simulator->clearCommands();
        m_boxes->answerNext(QMessageBox::No);
        overallTestType(field, QStringLiteral("2.5"));
        QCOMPARE(overallTestQuestions.size(), 1);
        QVERIFY(overallTestMessages.isEmpty());
        QCOMPARE(field->text(), QStringLiteral("1"));
        QCOMPARE(kv.simulator->count(15), 0);
        QCOMPARE(kv.simulator->flashImage(16, 0), flash);
    }

    // A refused save: the status shown, the meter's value back.
    void refusedSave()
    {
        auto fake = QSharedPointer<FakeColorimeter>::create();
        fake->refuseCorrection = QStringLiteral("Flash <locked>");
        Sondrel::OverallCorrectionSetup page;
        page.setMeter(fake);
        page.show();
        QVERIFY(SondrelTesting::settled());
        overallTestType(child<QLineEdit>(&page, "lineEditOverall"), QStringLiteral("2"));
        QCOMPARE(overallTestMessages,
                 QStringList { "Overall Correction|The meter did not store the overall "
                               "factor.\nFlash <locked>" });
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
        QVERIFY(SondrelTesting::settled());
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
        QVERIFY(SondrelTesting::settled());
        auto *field = child<QLineEdit>(&page, "lineEditOverall");
        QCOMPARE(field->text(), QStringLiteral("1"));

        kv.simulator->clearCommands();
        overallTestType(field, QStringLiteral("1.25"));
        QCOMPARE(overallTestFlash(*kv.simulator), 1.25f);
        QCOMPARE(kv.simulator->count(15), 1);
        QCOMPARE(kv.simulator->count(18), 1);
        QCOMPARE(overallTestMessages,
                 QStringList { "Overall Correction|The overall factor 1.25 was written to the "
                               "instrument." });
        overallTestMessages.clear();
        kv.simulator->clearCommands();
        QMetaObject::invokeMethod(field, "editingFinished");
        QCOMPARE(kv.simulator->count(15), 0);

        kv.simulator->setCommandStatus(18, 0);
        overallTestType(field, QStringLiteral("2"));
        QCOMPARE(overallTestMessages.size(), 1);
        QString const text = overallTestMessages.first();
        QVERIFY2(text.startsWith(QStringLiteral("Overall Correction|The meter did not store the "
                                                "overall factor.\n")),
                 qPrintable(text));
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
            // As in a program started there: the system's locale the default.
            TestSupport::DefaultLocale const german { QLocale::system() };
            auto fake = QSharedPointer<FakeColorimeter>::create();
            fake->overall = 1.25f;
            Sondrel::OverallCorrectionSetup page;
            page.setMeter(fake);
            page.show();
            QVERIFY(SondrelTesting::settled());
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

/*
 * Drives the offset calibration editor through its buttons against a simulated KV-610 and checks
 * its pages, button states, shown values and the report it appends to the hardware log. Each test
 * first puts an open meter in m_kv, then builds a local editor on the shared application and hands
 * it that meter. The simulator decides the outcome: its record script supplies the pixel data, and
 * its measurement code can make a measurement fail. One test swaps in a meter whose offset process
 * has two steps, to reach the step selection page. init and cleanup renew the application, home
 * and storage folder around every test row.
 */
#include "editortesting.h"

#include <mendora/base/calibrationcaptureactivity.h>
#include <mendora/editors/offsetcalibrationeditor.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatus.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <optional>

using namespace MendoraTest;

namespace {

// An offset process of two steps, as no maker's meter has one: what the
// family does with a process whose steps the operator would have to choose.
class TwoStepOffsetProcess : public Colorimeter::IOffsetCalibration
{
    Q_OBJECT

public:
    TwoStepOffsetProcess()
    {
        // Each step is handed a plain pointer to the process, while the process holds the steps in
        // m_steps.
        m_steps << Meter::CalibrationStepPtr(new CountingStep(this))
                << Meter::CalibrationStepPtr(new CountingStep(this));
    }

    QDateTime timeStamp(Meter::CalibrationStepPtr const &) const override { return QDateTime(); }
    // Calibration and verification both count as supported, so it is the number of steps, not a
    // missing mode, that sets this process apart.
    bool isCalibrationSupported() const override { return true; }
    bool isVerificationSupported() const override { return true; }
    bool isCalibrationInterdependentBetweenSteps() const override { return false; }
    bool resetData() override { return true; }
    bool initialize() override { return true; }
    bool initialize(Meter::CalibrationStepPtr const &) override { return true; }
    // The operations that would do the work return false, here and in verify, abort, calibrate and
    // log. The test using this process stops at the step selection, so no reading is needed.
    bool measure(Meter::CalibrationStepPtr const &, int) override { return false; }
    bool verify(Meter::CalibrationStepPtr const &, int) override { return false; }
    bool abort(Meter::CalibrationStepPtr const &) override { return false; }
    bool canAbort(Meter::CalibrationStepPtr const &) const override { return false; }
    bool calibrate(Meter::CalibrationStepPtr const &, QString const &) override { return false; }
    // Hands out the same two steps made in the constructor on every call, so a step taken from one
    // call can be found again in the list of another.
    QList<Meter::CalibrationStepPtr> steps() const override { return m_steps; }
    QString logFileName() const override { return QString(); }
    bool log(QIODevice &, QList<Meter::CalibrationStepPtr> const &,
             Colorimeter::CalibrationMode) override
    {
        return false;
    }
    int errorCode() override { return 0; }
    QString errorDescription() override { return QString(); }
    Colorimeter::CalibrationVerbosity verbosity() const override
    {
        return Colorimeter::SummaryVerbosity;
    }

private:
    QList<Meter::CalibrationStepPtr> m_steps;
};

// Replaces only the offset process. Everything else comes from the KV driver, so this meter opens
// over a channel to the simulator as an ordinary one does.
class TwoStepOffsetMeter : public Tovani::KVColorimeter
{
public:
    using Tovani::KVColorimeter::KVColorimeter;
    QSharedPointer<Colorimeter::IOffsetCalibration> offsetCalibration() const override
    {
        return m_process;
    }

private:
    // The initializer also runs for the inherited constructors, so each meter has its one process
    // from the start and offsetCalibration() keeps returning that same object.
    QSharedPointer<Colorimeter::IOffsetCalibration> m_process { new TwoStepOffsetProcess };
};

} // namespace

class OffsetCalibrationEditorTest : public QObject
{
    Q_OBJECT

    // The texts checked here are written with a point, as the C locale
    // shows them.
    std::optional<TestSupport::ShownLocale> m_locale;

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<SimulatedMeter> m_kv;
    std::unique_ptr<QTemporaryDir> m_storage;

    // Valid only between init() and cleanup(): outside them the optional is empty and must not be
    // dereferenced.
    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // Searches the editor's children at any depth and gives null when no push button has that
    // name. Callers use the result unchecked, so the names must match the object names in the
    // form.
    static QPushButton *button(QWidget *editor, char const *name)
    {
        return editor->findChild<QPushButton *>(QLatin1String(name));
    }

    // A KV-610 ("12345") whose pixel records have a dark level of `offset`
    // counts between the edge pixels, measured at `temperature`.
    void openKV610(int offset, float temperature)
    {
        KVImages::Meter const description = KVImages::kv610("12345");
        m_kv.reset(new SimulatedMeter(description));
        QVERIFY(m_kv->listening);
        QVector<quint16> dark(40);
        // Pixels 0 to 4 and 35 to 39 get 9000, the 30 between them the offset. The edges are far
        // off on purpose: with an offset of 120, a mean over all 40 pixels would be (10 * 9000 +
        // 30 * 120) / 40 = 2340, so "120 counts" can only show if the edges are left out.
        for (int i = 0; i < dark.size(); ++i)
            dark[i] = quint16(i < 5 || i > 34 ? 9000 : offset);
        KVImages::Conditions conditions;
        conditions.temperature = temperature;
        // The script runs long after this function has returned, so it captures its data by value.
        // Command 12 is answered with the pixel record, other commands with an empty array. The
        // first pixel array is a flat 5000, which no test expects, so an offset taken from it
        // would be noticed.
        m_kv->simulator->setRecordScript([description, dark, conditions](int, short command,
                                                                         QByteArray const &) {
            return command == 12
                ? KVImages::pixelRecord(description, QVector<quint16>(40, 5000), dark, conditions)
                : QByteArray();
        });
        QVERIFY(m_kv->meter->open());
    }

private slots:
    // Runs before each data row. The home exists before the application is built in it; m_kv stays
    // empty, since each test chooses its own meter.
    void init()
    {
        m_locale.emplace(QLocale::c());
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
    }

    // Releases in the reverse order of init(), the meter first and the application before its
    // home. The editors are locals of the tests, so they are gone before the application they
    // point to.
    void cleanup()
    {
        m_kv.reset();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
        m_locale.reset();
    }

    // The verification as the status row opens it: the one step's
    // instructions at once, Next, a capture, the offset and temperature,
    // Finish appending the offset report to the hardware log.
    void offsetVerificationRun_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<float>("temperature");
        QTest::addColumn<QString>("offsetShown");
        QTest::addColumn<QString>("temperatureShown");
        QTest::newRow("120 at 25") << 120 << 25.f << "120 counts" << QString::fromUtf8("25 °C");
        // 31.5 has an exact float value, so no rounding digits can reach the text, and its
        // fraction shows the decimal point. The row above expects a whole temperature without one.
        QTest::newRow("7 at 31.5") << 7 << 31.5f << "7 counts" << QString::fromUtf8("31.5 °C");
    }

    void offsetVerificationRun()
    {
        QFETCH(int, offset);
        QFETCH(float, temperature);
        QFETCH(QString, offsetShown);
        QFETCH(QString, temperatureShown);
        openKV610(offset, temperature);
        // A failed QVERIFY in openKV610 returns only from that helper. Without this check the test
        // would run on with a meter that did not open.
        if (QTest::currentTestFailed())
            return;
        Calibrator::OffsetCalibrationEditor editor(application(), nullptr);
        editor.setMode(Colorimeter::VerifyMode);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_kv->meter);
        editor.resize(1058, 694);
        editor.show();
        // Listens from before the first click, so the count of 1 at the end also proves that
        // neither the capture nor the page changes emitted done.
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);

        QCOMPARE(editor.form()->labelTitle->fullText(),
                 QStringLiteral("Offset Calibration : KV-610 - 12345"));
        QCOMPARE(editor.form()->stackedWidget->currentWidget(), editor.form()->pageInformation);
        QVERIFY(button(&editor, "pushButtonNext")->isEnabled());
        QVERIFY(!button(&editor, "pushButtonPrevious")->isEnabled());
        QVERIFY(editor.form()->textEditInstructions->toPlainText().contains(
            QStringLiteral("Align and position the meter with the light source exit port.")));
        // A new current step empties the result until reading 0 shows.
        QCOMPARE(editor.offsetValueLabel()->text(), QString());
        screenshot(&editor, QStringLiteral("offset-editor-information.png"));

        QTest::mouseClick(button(&editor, "pushButtonNext"), Qt::LeftButton);
        QCOMPARE(editor.form()->stackedWidget->currentWidget(), editor.form()->pageCapture);
        QVERIFY(!button(&editor, "pushButtonFinish")->isEnabled());
        QVERIFY(captureForEditor(m_kv->meter, editor));
        QCOMPARE(editor.offsetValueLabel()->text(), offsetShown);
        QCOMPARE(editor.temperatureValueLabel()->text(), temperatureShown);
        QVERIFY(button(&editor, "pushButtonFinish")->isEnabled());
        screenshot(&editor, QStringLiteral("offset-editor-capture.png"));

        // Previous returns to the instructions with the same step; Next
        // comes back to the capture page.
        QTest::mouseClick(button(&editor, "pushButtonPrevious"), Qt::LeftButton);
        QCOMPARE(editor.form()->stackedWidget->currentWidget(), editor.form()->pageInformation);
        QTest::mouseClick(button(&editor, "pushButtonNext"), Qt::LeftButton);
        QCOMPARE(editor.form()->stackedWidget->currentWidget(), editor.form()->pageCapture);

        QTest::mouseClick(button(&editor, "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(&editor));
        QCOMPARE(done.count(), 1);
        // Folder and file name both join the model number and the serial number: 610 and 12345
        // give 61012345.
        QFile log(m_storage->path() + QStringLiteral("/61012345/HardwarePerformance61012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QString const text = QString::fromUtf8(log.readAll());
        // Stops before the temperature value, for instance "Offset = 7 @ temperature". The verdict
        // test below compares the whole line.
        QVERIFY2(text.contains(QStringLiteral("Offset = %1 @ temperature").arg(offset)),
                 qPrintable(text));
    }

    // The offset report ends with the verdict the page shows: passed for a
    // measured offset; failed, with NA for the values and the reason the
    // page gives, for a reading without dark pixels to count and for a
    // measurement the meter refuses. Such a check is still finished: its
    // failure is recorded.
    void offsetReportEndsWithItsVerdict_data()
    {
        QTest::addColumn<int>("kind"); // 0 measured, 1 no dark pixels, 2 refused
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("measured") << 0 << QString::fromUtf8("Offset = 120 @ temperature 25 °C")
                                  << "Offset test PASSED."
                                  << " *** Offset test PASSED. *** ";
        QTest::newRow("no dark pixels")
            << 1 << QString::fromUtf8("Offset = NA @ temperature NA °C") << "Offset test FAILED."
            << " *** Offset test FAILED. *** ";
        QTest::newRow("refused") << 2 << QString::fromUtf8("Offset = NA @ temperature NA °C")
                                 << "Offset test FAILED."
                                 << " *** Offset test FAILED. *** ";
    }

    void offsetReportEndsWithItsVerdict()
    {
        QFETCH(int, kind);
        QFETCH(QString, values);
        QFETCH(QString, shown);
        QFETCH(QString, verdict);
        openKV610(120, 25.f);
        if (QTest::currentTestFailed())
            return;
        // Replaces the script only once the meter is open, so the opening is the same in all rows.
        // The measurement itself still succeeds here; it is the zero-filled record that leaves
        // nothing to count.
        if (kind == 1)
            m_kv->simulator->setRecordScript([](int, short command, QByteArray const &) {
                return command == 12 ? QByteArray(5120, '\0') : QByteArray();
            });
        // The good pixel record stays in place, so the failure in this row comes from the
        // measurement and not from the data.
        if (kind == 2)
            m_kv->simulator->setMeasurementCode(-305);
        Calibrator::OffsetCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_kv->meter);
        editor.show();
        QTest::mouseClick(button(&editor, "pushButtonNext"), Qt::LeftButton);
        // Expected to be true in the failing rows as well: it tells that the capture came to its
        // end, not that it gave a reading.
        QVERIFY(captureForEditor(m_kv->meter, editor));
        QLabel *verdictLabel = editor.findChild<QLabel *>(QStringLiteral("labelVerdict"));
        QVERIFY(verdictLabel);
        // Polls, because the verdict may reach the label only after the capture has ended.
        QTRY_COMPARE(verdictLabel->text(), shown);
        QString reason;
        if (kind != 0) {
            reason = editor.form()->labelMeasurementMessage->text();
            QVERIFY2(reason.startsWith(QStringLiteral("The capture failed")), qPrintable(reason));
            // Compares two conditions: without dark pixels the label must read NA, and after a
            // refused measurement it must not, although the report gives NA in both cases.
            QCOMPARE(editor.offsetValueLabel()->text() == QStringLiteral("NA"), kind == 1);
        }
        if (kind == 1)
            QCOMPARE(reason,
                     QStringLiteral("The capture failed: The reading has no dark pixel to count: "
                                    "the offset could not be measured."));
        QTRY_VERIFY(button(&editor, "pushButtonFinish")->isEnabled());
        QTest::mouseClick(button(&editor, "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(&editor));
        QFile log(m_storage->path() + QStringLiteral("/61012345/HardwarePerformance61012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QString const rule = QString(79, QLatin1Char('-')) + QLatin1Char('\n');
        // The reason is the text read from the page, so the report has to repeat it word for word.
        // It adds a line only in the failing rows; a passed report goes straight from the verdict
        // to the completion line.
        QString expected = rule + QStringLiteral("| Offset report for KV-610 S/N 12345\n") + rule
            + values + QStringLiteral("\n\n") + verdict + QLatin1Char('\n');
        if (!reason.isEmpty())
            expected += reason + QLatin1Char('\n');
        expected += QStringLiteral("\nOffset completed on ");
        QString const text = QString::fromUtf8(log.readAll());
        // What follows "completed on" changes from run to run, so only the text before it and the
        // closing lines are compared. Matching from the start also requires the report to be the
        // first thing in the log, which holds because the storage folder is new for each row.
        QVERIFY2(text.startsWith(expected), qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("\n\n****\n\n")));
    }

    // A process of two steps: the step selection with an empty selection,
    // Next off and only Cancel on; the editor stays there.
    void twoStepProcessWaitsOnTheSelection()
    {
        KVImages::Meter const description = KVImages::kv610("12345");
        m_kv.reset(new SimulatedMeter(description));
        QVERIFY(m_kv->listening);
        // Takes the place of the simulated meter's own object before anything is opened, and gets
        // its own channel to the same simulator. No record script is set, as this test never
        // captures.
        m_kv->meter = Meter::MeterPtr(new TwoStepOffsetMeter(description.model));
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(m_kv->address());
        m_kv->meter->setChannel(channel);
        QVERIFY(m_kv->meter->open());
        Calibrator::OffsetCalibrationEditor editor(application(), nullptr);
        editor.ContainsMeter::setMeter(m_kv->meter);
        editor.show();
        QCOMPARE(editor.steps().size(), 2);
        QVERIFY(editor.selectedSteps().isEmpty());
        QCOMPARE(editor.state(), Calibrator::CalibrationStepMachine::SelectSteps);
        QCOMPARE(editor.form()->stackedWidget->currentWidget(), editor.form()->pageSelectSteps);
        // Compares the whole set of flags, so an additional enabled action would fail the test
        // too.
        QCOMPARE(
            editor.actionState(),
            Calibrator::ICalibrationEditor::ActionStates(Calibrator::ICalibrationEditor::Cancel));
        QVERIFY(!button(&editor, "pushButtonNext")->isEnabled());
        QVERIFY(button(&editor, "pushButtonCancel")->isEnabled());
        // Called directly because a click on the disabled button would do nothing: the editor
        // itself has to refuse to leave the page while no step is selected.
        editor.next();
        QCOMPARE(editor.form()->stackedWidget->currentWidget(), editor.form()->pageSelectSteps);
        QVERIFY(!editor.canCapture());
    }

    // Closing the meter leaves the editor without capture, its pages off
    // and the title without model and serial number.
    void closedMeterDisablesThePages()
    {
        openKV610(120, 25.f);
        if (QTest::currentTestFailed())
            return;
        Calibrator::OffsetCalibrationEditor editor(application(), nullptr);
        editor.ContainsMeter::setMeter(m_kv->meter);
        // Makes sure the pages start enabled, so that finding them disabled below is the effect of
        // closing the meter.
        QVERIFY(editor.form()->stackedWidget->isEnabled());
        m_kv->meter->close();
        QTRY_VERIFY(!editor.form()->stackedWidget->isEnabled());
        QCOMPARE(editor.form()->labelTitle->fullText(), QStringLiteral("Offset Calibration"));
        QVERIFY(!editor.canCapture());
    }
};

// The moc include has to come after the classes, because those with Q_OBJECT are declared in this
// source file and their generated code needs the full definitions.
VISTREL_TEST(OffsetCalibrationEditorTest)
#include "tst_offsetcalibrationeditor.moc"

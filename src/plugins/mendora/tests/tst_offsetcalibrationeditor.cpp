/*
 * Drives the offset calibration editor through its widgets against a simulated KV-610 meter. Each
 * run gets its own isolated home and storage directory, and openKV610 then scripts the dark level
 * and temperature the meter will answer with. One test walks the pages from instructions to
 * capture to Finish and follows the scripted numbers into the labels and the log file on disk. The
 * other closes the meter under an open editor and checks what remains usable.
 */
#include "editortesting.h"

#include <mendora/editors/offsetcalibrationeditor.h>
#include <mendora/shell/calibrationcaptureactivity.h>

#include <testregistry.h>

#include <corvane/activitymanager.h>
#include <corvane/activitystatus.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>

using namespace MendoraTest;

class OffsetCalibrationEditorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    // Null until a test calls openKV610, since the offset and temperature differ from run to run.
    std::unique_ptr<SimulatedMeter> m_kv;
    std::unique_ptr<QTemporaryDir> m_storage;

    static Calibrator::CalibrationApplication *application()
    {
        return Calibrator::CalibrationApplication::instance();
    }

    static QPushButton *button(QWidget *editor, char const *name)
    {
        return editor->findChild<QPushButton *>(QLatin1String(name));
    }

    // A KV-610 ("12345") whose pixel records have a dark level of `offset`
    // counts between the edge pixels, measured at `temperature`.
    void openKV610(int offset, float temperature)
    {
        // QVERIFY in this helper returns only from the helper, so callers must check
        // QTest::currentTestFailed() before they use the meter.
        KVImages::Meter const description = KVImages::kv610("12345");
        m_kv.reset(new SimulatedMeter(description));
        QVERIFY(m_kv->listening);
        QVector<quint16> dark(40);
        // Pixels 0 to 4 and 35 to 39 read 9000, the 30 between them read offset. An average over
        // all 40 would give 2340 for an offset of 120, so the expected label text only appears if
        // the edge pixels are left out.
        for (int i = 0; i < dark.size(); ++i)
            dark[i] = quint16(i < 5 || i > 34 ? 9000 : offset);
        KVImages::Conditions conditions;
        conditions.temperature = temperature;
        // Command 12 gets the pixel record and every other command an empty array. The captures
        // are by value because the script is called after this function has returned.
        m_kv->simulator->setRecordScript([description, dark, conditions](int, short command,
                                                                         QByteArray const &) {
            return command == 12
                ? KVImages::pixelRecord(description, QVector<quint16>(40, 5000), dark, conditions)
                : QByteArray();
        });
        QVERIFY(m_kv->meter->open());
    }

private slots:
    void init()
    {
        // Qt Test calls init and cleanup around every data row, so the second row cannot find the
        // log written by the first.
        m_home.reset(new IsolatedHome);
        m_storage.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        m_kv.reset();
        m_storage.reset();
        // The application goes after the meter and before the home, so that its destructor still
        // runs with the isolated home in place. The editors are locals of the tests and are
        // already gone by now.
        delete Calibrator::CalibrationApplication::instance();
        m_home.reset();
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
        // The two rows cover a whole temperature, shown without decimals, and a fractional one.
        QTest::newRow("120 at 25") << 120 << 25.f << "120 counts" << QString::fromUtf8("25 °C");
        QTest::newRow("7 at 31.5") << 7 << 31.5f << "7 counts" << QString::fromUtf8("31.5 °C");
    }

    void offsetVerificationRun()
    {
        QFETCH(int, offset);
        QFETCH(float, temperature);
        QFETCH(QString, offsetShown);
        QFETCH(QString, temperatureShown);
        openKV610(offset, temperature);
        if (QTest::currentTestFailed())
            return;
        Calibrator::OffsetCalibrationEditor editor(application(), nullptr);
        editor.setMode(Colorimeter::VerifyMode);
        editor.setStorageLocation(m_storage->path());
        // The qualified name calls the ContainsMeter version directly, past any override.
        editor.ContainsMeter::setMeter(m_kv->meter);
        editor.resize(1058, 694);
        editor.show();
        // Created before the first click so that an early or repeated done signal would also be
        // counted; exactly one is expected after Finish.
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);

        QCOMPARE(editor.form()->labelTitle->text(),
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
        // Finish has to wait for a measurement: it is disabled here and enabled once the capture
        // below has filled the labels.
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
        QCOMPARE(done.count(), 1);
        // The folder and file names join 610 with the serial number 12345.
        QFile log(m_storage->path() + QStringLiteral("/61012345/HardwarePerformance61012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QString const text = QString::fromUtf8(log.readAll());
        // For the first row this looks for "Offset = 120 @ temperature"; on failure the whole log
        // is printed.
        QVERIFY2(text.contains(QStringLiteral("Offset = %1 @ temperature").arg(offset)),
                 qPrintable(text));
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
        QVERIFY(editor.form()->stackedWidget->isEnabled());
        m_kv->meter->close();
        // Polls while events are processed, as the editor may react to the close only later. The
        // title and canCapture() are then checked without a wait, so they must have changed by the
        // time the pages are off.
        QTRY_VERIFY(!editor.form()->stackedWidget->isEnabled());
        QCOMPARE(editor.form()->labelTitle->text(), QStringLiteral("Offset Calibration"));
        QVERIFY(!editor.canCapture());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
VISTREL_TEST(OffsetCalibrationEditorTest)
#include "tst_offsetcalibrationeditor.moc"

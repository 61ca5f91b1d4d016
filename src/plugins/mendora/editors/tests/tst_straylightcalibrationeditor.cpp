/*
 * Drives the stray-light calibration editor the way an operator would, against a simulated meter,
 * and checks what it shows and what it logs. One data-driven test covers the percentage text
 * alone. The other builds a meter from a prepared pixel difference, opens it, hands it to an
 * editor in verify mode, then clicks through Next, a capture and Finish. Expected cells and the
 * log line come from the same data row. Each row runs between init and cleanup, which rebuild the
 * home, application and storage folder, so no row sees another's files.
 */
#include "editortesting.h"

#include <mendora/base/calibrationcaptureactivity.h>
#include <mendora/editors/straylightcalibrationeditor.h>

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

class StraylightCalibrationEditorTest : public QObject
{
    Q_OBJECT

    // The texts checked here are written with a point, as the C locale
    // shows them.
    std::optional<TestSupport::ShownLocale> m_locale;

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    // Filled by the test that needs a meter, not by init, so it is null during the text-only rows.
    std::unique_ptr<SimulatedMeter> m_kv;
    std::unique_ptr<QTemporaryDir> m_storage;

    // Valid only between init and cleanup: the optional is dereferenced without a check.
    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // Looks the button up by its object name among all descendants; the result is null when no
    // button has that name.
    static QPushButton *button(QWidget *editor, char const *name)
    {
        return editor->findChild<QPushButton *>(QLatin1String(name));
    }

private slots:
    void init()
    {
        m_locale.emplace(QLocale::c());
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        // Teardown runs in the reverse order of init, with the meter released first. Qt Test also
        // calls this after a failed check, so the order holds for rows that stop early.
        m_kv.reset();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
        m_locale.reset();
    }

    void percentTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << 2.5 << "2.50";
        QTest::newRow("rounds to zero") << 0.004 << "0.00";
        // 100 * 152 / 40512 is about 0.3752, which two decimals show as 0.38. The leading 100.0
        // keeps the arithmetic in double; integers would give 0.
        QTest::newRow("152 of 40512") << 100.0 * 152 / 40512 << "0.38";
    }

    void percentTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Calibrator::StraylightCalibrationEditor::percentText(value), text);
    }

    // The verification on the simulated meters of type 102: the KV-610's
    // stray-light pixels are 50, 70 and 90, the KV-550's 30, 40 and 50. A
    // count spread over a pixel's three-pixel window is averaged and
    // rounded up; the percentage is of the reading's largest count. The
    // report goes to the hardware log.
    void straylightVerificationRun_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("modelNumber");
        QTest::addColumn<QVector<int>>("difference");
        QTest::addColumn<QStringList>("pixels");
        QTest::addColumn<QStringList>("data");
        QTest::addColumn<QStringList>("percents");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QByteArray>("logLine");
        // Every pixel not set below stays zero, which is why pixel 90's row expects 0 and 0.00.
        QVector<int> kv610(128, 0);
        // The peak lies outside all three windows, so it serves only as the divisor.
        kv610[10] = 40512;
        kv610[49] = kv610[50] = kv610[51] = 152;
        // 9 counts at pixel 70 between zeros: the window's mean rounded up.
        kv610[70] = 9;
        QTest::newRow("KV-610") << QByteArray("KV-610") << 610 << kv610
                                << QStringList({ "50", "70", "90" })
                                << QStringList({ "152", "3", "0" })
                                << QStringList({ "0.38", "0.01", "0.00" }) << "40512"
                                << QByteArray("50 = (152 / 40512) = 0.38%");
        QVector<int> kv550(128, 0);
        kv550[5] = 20000;
        kv550[29] = kv550[30] = kv550[31] = 100;
        // Uneven counts tell the mean from the centre pixel's own value: (10 + 20 + 0) / 3 = 10,
        // not 20, and 10 / 20000 is 0.05%.
        kv550[39] = 10;
        kv550[40] = 20;
        QTest::newRow("KV-550") << QByteArray("KV-550") << 550 << kv550
                                << QStringList({ "30", "40", "50" })
                                << QStringList({ "100", "10", "0" })
                                << QStringList({ "0.50", "0.05", "0.00" }) << "20000"
                                << QByteArray("30 = (100 / 20000) = 0.50%");
    }

    void straylightVerificationRun()
    {
        QFETCH(QByteArray, model);
        QFETCH(int, modelNumber);
        QFETCH(QVector<int>, difference);
        QFETCH(QStringList, pixels);
        QFETCH(QStringList, data);
        QFETCH(QStringList, percents);
        QFETCH(QString, maximum);
        QFETCH(QByteArray, logLine);
        m_kv = meterWithPixelDifference(
            KVImages::calibrationMeter(model, quint16(modelNumber), 2, "12345"), difference);
        QVERIFY(m_kv->listening);
        QVERIFY(m_kv->meter->open());
        Calibrator::StraylightCalibrationEditor editor(application(), nullptr);
        editor.setMode(Colorimeter::VerifyMode);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_kv->meter);
        editor.resize(1058, 694);
        editor.show();
        // Connected before Finish is clicked, since a spy counts only what is emitted after it is
        // created.
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        QCOMPARE(
            editor.form()->labelTitle->fullText(),
            QStringLiteral("Stray Light Calibration : %1 - 12345").arg(QString::fromLatin1(model)));
        QTableWidget *table = editor.straylightTable();
        QCOMPARE(table->columnCount(), 4);
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Stray Light\n(%)"));
        QStringList indices;
        for (int row = 0; row < 3; ++row)
            indices << table->item(row, 0)->text();
        QCOMPARE(indices, pixels);
        // The data cell exists but is blank until a capture fills it.
        QCOMPARE(table->item(0, 1)->text(), QString());

        QTest::mouseClick(button(&editor, "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, editor));
        QStringList shownData, shownPercents;
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(table->item(row, 0)->text(), pixels.at(row));
            // The maximum belongs to the whole reading, so each row repeats it.
            QCOMPARE(table->item(row, 2)->text(), maximum);
            shownData << table->item(row, 1)->text();
            shownPercents << table->item(row, 3)->text();
        }
        QCOMPARE(shownData, data);
        QCOMPARE(shownPercents, percents);
        screenshot(
            &editor,
            QStringLiteral("straylight-editor-capture-%1.png").arg(QString::fromLatin1(model)));
        QTest::mouseClick(button(&editor, "pushButtonFinish"), Qt::LeftButton);
        // Has to come before the checks on the signal and the log, which look at the finished
        // result.
        QVERIFY(finishEnded(&editor));
        QCOMPARE(done.count(), 1);
        // The model number and serial are joined as text: 610 and 12345 give 61012345, used for
        // both the folder and the file name.
        QString const instrument = QString::number(modelNumber) + QStringLiteral("12345");
        QFile log(m_storage->path() + QLatin1Char('/') + instrument
                  + QStringLiteral("/HardwarePerformance") + instrument + QStringLiteral(".txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains(logLine));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it.
VISTREL_TEST(StraylightCalibrationEditorTest)
#include "tst_straylightcalibrationeditor.moc"

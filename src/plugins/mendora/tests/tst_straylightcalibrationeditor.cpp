/*
 * Drives the stray-light editor in verify mode against a simulated KV-610 and follows one run from
 * the Next button through the capture to the table cells and the log written on Finish. Qt Test
 * calls init before and cleanup after each test function and data row, so no home, storage folder
 * or meter carries over. The run puts its own counts into the simulated meter through openKV610,
 * while the text check needs no meter at all.
 */
#include "editortesting.h"

#include <mendora/editors/straylightcalibrationeditor.h>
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

class StraylightCalibrationEditorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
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

    // A KV-610 ("12345") whose pixel records have these light-minus-dark
    // counts over a dark level of 1000.
    void openKV610(QVector<int> const &difference)
    {
        // QVERIFY returns from this helper and not from the test that called it, so a caller has
        // to look at QTest::currentTestFailed() before it uses the meter.
        m_kv = kv610WithPixelDifference(difference);
        QVERIFY(m_kv->listening);
        QVERIFY(m_kv->meter->open());
    }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_storage.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        // The meter and the storage folder go first, then the application instance, and the
        // isolated home last, so the application is destroyed while the home it ran in still
        // exists.
        m_kv.reset();
        m_storage.reset();
        delete Calibrator::CalibrationApplication::instance();
        m_home.reset();
    }

    void percentTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << 2.5 << "2.50";
        QTest::newRow("rounds to zero") << 0.004 << "0.00";
        // 15200 / 40512 is 0.3752, which two decimals round up to 0.38, the same figure the full
        // run expects in its first row.
        QTest::newRow("152 of 40512") << 100.0 * 152 / 40512 << "0.38";
    }

    void percentTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Calibrator::StraylightCalibrationEditor::percentText(value), text);
    }

    // The verification on the simulated KV-610 (stray-light pixels 50, 70
    // and 90): a largest count of 40512 and 152 counts around pixel 50 give
    // the row 50, 152, 40512, 0.38; the report goes to the hardware log.
    void straylightVerificationRun()
    {
        QVector<int> difference(128, 0);
        difference[10] = 40512;
        // Three equal neighbours make the mean around pixel 50 exactly 152, so the expected count
        // does not depend on rounding.
        difference[49] = difference[50] = difference[51] = 152;
        difference[70] = 9;
        openKV610(difference);
        if (QTest::currentTestFailed())
            return;
        Calibrator::StraylightCalibrationEditor editor(application(), nullptr);
        editor.setMode(Colorimeter::VerifyMode);
        editor.setStorageLocation(m_storage->path());
        // The qualified name selects the setMeter of ContainsMeter explicitly.
        editor.ContainsMeter::setMeter(m_kv->meter);
        editor.resize(1058, 694);
        editor.show();
        // The spy is attached before the first click, so a count of one after Finish also proves
        // that the capture itself did not emit done.
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        QCOMPARE(editor.form()->labelTitle->text(),
                 QStringLiteral("Stray Light Calibration : KV-610 - 12345"));
        QTableWidget *table = editor.straylightTable();
        QCOMPARE(table->columnCount(), 4);
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Stray Light\n(%)"));
        QStringList indices;
        for (int row = 0; row < 3; ++row)
            indices << table->item(row, 0)->text();
        QCOMPARE(indices, QStringList({ "50", "70", "90" }));
        QCOMPARE(table->item(0, 1)->text(), QString());

        QTest::mouseClick(button(&editor, "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, editor));
        QStringList row0;
        for (int column = 0; column < 4; ++column)
            row0 << table->item(0, column)->text();
        QCOMPARE(row0, QStringList({ "50", "152", "40512", "0.38" }));
        // 9 counts at pixel 70 between zeros: the window's mean rounded up.
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("3"));
        // The largest count belongs to the whole spectrum, so the row of pixel 90 shows the same
        // 40512 as the first row, and its own zero counts give 0.00 percent.
        QCOMPARE(table->item(2, 2)->text(), QStringLiteral("40512"));
        QCOMPARE(table->item(2, 3)->text(), QStringLiteral("0.00"));
        screenshot(&editor, QStringLiteral("straylight-editor-capture.png"));
        QTest::mouseClick(button(&editor, "pushButtonFinish"), Qt::LeftButton);
        QCOMPARE(done.count(), 1);
        QFile log(m_storage->path() + QStringLiteral("/61012345/HardwarePerformance61012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("50 = (152 / 40512) = 0.38%"));
    }
};

VISTREL_TEST(StraylightCalibrationEditorTest)
#include "tst_straylightcalibrationeditor.moc"

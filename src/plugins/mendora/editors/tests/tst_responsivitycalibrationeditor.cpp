/*
 * Drives the responsivity editor in verify mode against a simulated KV-610, working through its
 * buttons and labels as a user would. Each test opens the meter, hands it to the editor, clicks
 * Next, runs a capture and clicks Finish. It then compares the page with the text report written
 * under a temporary storage folder. The fixture is rebuilt around every test, so no report or
 * meter state carries over.
 */
#include "editortesting.h"

#include <mendora/base/calibrationcaptureactivity.h>
#include <mendora/editors/responsivitycalibrationeditor.h>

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

using namespace MendoraTest;

class ResponsivityCalibrationEditorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    // Held in an optional so that it can be destroyed and built again in place for each test;
    // application() may only be called between init() and cleanup().
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<SimulatedMeter> m_kv;
    std::unique_ptr<QTemporaryDir> m_storage;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    static QPushButton *button(QWidget *editor, char const *name)
    {
        return editor->findChild<QPushButton *>(QLatin1String(name));
    }

    // A KV-610 ("12345") whose pixel records have these light-minus-dark
    // counts over a dark level of 1000.
    void openKV610(QVector<int> const &difference)
    {
        m_kv = kv610WithPixelDifference(difference);
        // A failed QVERIFY returns from this helper only, not from the test that called it, so
        // callers must check currentTestFailed() before using the meter.
        QVERIFY(m_kv->listening);
        QVERIFY(m_kv->meter->open());
    }

private slots:
    void init()
    {
        // The home comes first so that it already exists while the application is constructed.
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        // Teardown runs opposite to init(), with the meter released first. The editors are locals
        // of the test functions, so they are already gone by now.
        m_kv.reset();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
    }

    // The verification on the simulated KV-610: a peak of 2999 at pixel 50
    // (one below the maker's minimum of 3000) shows with its pixel, and the
    // appended report says the test failed.
    void responsivityVerificationRun()
    {
        QVector<int> difference(128, 100);
        // All other pixels stay at 100, which makes index 50 the only possible peak and lets the
        // pixel label be checked exactly.
        difference[50] = 2999;
        openKV610(difference);
        if (QTest::currentTestFailed())
            return;
        Calibrator::ResponsivityCalibrationEditor editor(application(), nullptr);
        editor.setMode(Colorimeter::VerifyMode);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_kv->meter);
        editor.resize(1058, 694);
        editor.show();
        // The spy is attached before any click, so the count checked at the end covers the whole
        // run.
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        QCOMPARE(editor.form()->labelTitle->fullText(),
                 QStringLiteral("Responsivity Calibration : KV-610 - 12345"));
        QVERIFY(editor.form()->textEditInstructions->toPlainText().contains(
            QStringLiteral("Set the luminance to 100 fL")));
        // Empty before the capture, so the value compared later must have come from it.
        QCOMPARE(editor.responsivityLabel()->text(), QString());
        QTest::mouseClick(button(&editor, "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, editor));
        QCOMPARE(editor.responsivityLabel()->text(), QStringLiteral("2999 counts/fL*sec"));
        QCOMPARE(editor.responsivityPixelLabel()->text(), QStringLiteral("50 pixel"));
        // The page shows the verdict the report ends with, and why.
        auto *verdict = editor.findChild<QLabel *>(QStringLiteral("labelVerdict"));
        QVERIFY(verdict);
        // Polls while events are processed, because the verdict may appear after the capture
        // helper returns.
        QTRY_COMPARE(verdict->text(),
                     QStringLiteral("Responsivity test FAILED.\nThe "
                                    "responsivity is below 3000 counts."));
        screenshot(&editor, QStringLiteral("responsivity-editor-capture.png"));
        QVERIFY(button(&editor, "pushButtonFinish")->isEnabled());
        QTest::mouseClick(button(&editor, "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(&editor));
        QCOMPARE(done.count(), 1);
        // Folder and file name join the model digits and the serial: 610 and 12345 give 61012345.
        QFile log(m_storage->path() + QStringLiteral("/61012345/HardwarePerformance61012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QString const text = QString::fromUtf8(log.readAll());
        // The match stops after "completed on " so that the text following it need not be known.
        QVERIFY2(text.contains(QStringLiteral("Responsivity = 2999 @ 50 pixel\n\n *** "
                                              "Responsivity test FAILED. *** \nThe responsivity "
                                              "is below 3000 counts.\n\nResponsivity completed "
                                              "on ")),
                 qPrintable(text));
    }

    // A capture the meter refuses leaves no responsivity: the page says why
    // and shows the failed verdict, Finish still records it, with NA for the
    // values and the page's reason under the verdict.
    void refusedCaptureIsRecordedAsFailed()
    {
        // Every pixel is at 5000, well above the 3000 minimum, so a failed verdict here cannot
        // come from a low peak.
        openKV610(QVector<int>(128, 5000));
        if (QTest::currentTestFailed())
            return;
        // Set only after the meter has opened, so that opening is not affected by it.
        m_kv->simulator->setMeasurementCode(-305);
        Calibrator::ResponsivityCalibrationEditor editor(application(), nullptr);
        editor.setMode(Colorimeter::VerifyMode);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_kv->meter);
        editor.show();
        QTest::mouseClick(button(&editor, "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, editor));
        // Taken from the page so that the report can be compared with the same wording; the prefix
        // check also rules out an empty reason.
        QString const reason = editor.form()->labelMeasurementMessage->text();
        QVERIFY2(reason.startsWith(QStringLiteral("The capture failed")), qPrintable(reason));
        auto *verdict = editor.findChild<QLabel *>(QStringLiteral("labelVerdict"));
        QVERIFY(verdict);
        // The comparison is exact: unlike the low-peak case, no second line with a reason follows
        // the verdict here.
        QTRY_COMPARE(verdict->text(), QStringLiteral("Responsivity test FAILED."));
        QTRY_VERIFY(button(&editor, "pushButtonFinish")->isEnabled());
        QTest::mouseClick(button(&editor, "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(&editor));
        QFile log(m_storage->path() + QStringLiteral("/61012345/HardwarePerformance61012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QString const text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.contains(QStringLiteral("Responsivity = NA @ NA pixel\n\n *** Responsivity "
                                              "test FAILED. *** \n")
                               + reason + QStringLiteral("\n\nResponsivity completed on ")),
                 qPrintable(text));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
VISTREL_TEST(ResponsivityCalibrationEditorTest)
#include "tst_responsivitycalibrationeditor.moc"

#include "editortesting.h"

#include <mendora/base/calibrationcaptureactivity.h>
#include <mendora/base/calibrationeditortypes.h>
#include <mendora/editors/calibrationreadingtext.h>
#include <mendora/editors/darkcalibrationeditor.h>
#include <mendora/editors/offsetcalibrationeditor.h>
#include <mendora/editors/responsivitycalibrationeditor.h>
#include <mendora/editors/sensoreditorregistration.h>
#include <mendora/editors/straylightcalibrationeditor.h>
#include <mendora/editors/wavelengthcalibrationeditor.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatus.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <tovani/calibration/kvdarkcalibration.h>

#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QtEndian>

#include <limits>

using namespace MendoraTest;

namespace {

// Dark counts of the simulated KV-410 by range, filter and exposure, each
// value distinct so that a cell in the wrong place shows; `lastMax`
// replaces the Blue count of the last range at the long exposure.
struct DarkEditorCounts
{
    quint32 lastMax = 0;
    int ranges = 4;

    quint32 count(int range, int filter, int slot) const
    {
        if (lastMax && range == ranges - 1 && filter == 2 && slot == 1)
            return lastMax;
        return quint32(100 * (range + 1) + 10 * filter + 1000 * slot);
    }
};

constexpr short darkEditorHeadRead = 16;

KVImages::CalibrationElements fourRangeElements()
{
    KVImages::CalibrationElements elements;
    elements.ranges = { { "R1", 0 }, { "R2", 1 }, { "R3", 2 }, { "R4", 3 } };
    return elements;
}

QPushButton *editorButton(QWidget *editor, char const *name)
{
    return editor->findChild<QPushButton *>(QLatin1String(name));
}

QStringList &darkEditorWarnings()
{
    static QStringList warnings;
    return warnings;
}

void recordDarkEditorWarning(QtMsgType type, QMessageLogContext const &, QString const &text)
{
    if (type == QtWarningMsg)
        darkEditorWarnings() << text;
}

} // namespace

class DarkCalibrationEditorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<SimulatedMeter> m_kv;
    std::unique_ptr<QTemporaryDir> m_storage;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // A KV-410 with serial "12345", four ranges and scripted dark counts.
    void openKV410(DarkEditorCounts counts = DarkEditorCounts())
    {
        KVImages::Meter const description = KVImages::kv410("12345");
        m_kv.reset(new SimulatedMeter(description));
        QVERIFY(m_kv->listening);
        KVImages::loadCalibrationImages(*m_kv->simulator, description, fourRangeElements());
        m_kv->simulator->setRecordScript(
            [description, counts](int, short command, QByteArray const &setup) {
                if (command != 20)
                    return QByteArray();
                int const range = KVImages::setupRangeId(setup);
                int const slot = KVImages::setupExposure(setup) < 0.01 ? 0 : 1;
                std::array<quint32, 3> light {};
                for (int f = 0; f < 3; ++f)
                    light[size_t(f)] = counts.count(range, f, slot);
                return KVImages::filterRecord(description, light, { 1, 1, 1 }, { 1.f, 1.f, 1.f },
                                              { 1.f, 1.f, 1.f });
            });
        QVERIFY(m_kv->meter->open());
    }

    std::unique_ptr<Calibrator::DarkCalibrationEditor> boundEditor()
    {
        std::unique_ptr<Calibrator::DarkCalibrationEditor> editor(
            new Calibrator::DarkCalibrationEditor(application(), nullptr));
        editor->setStorageLocation(m_storage->path());
        editor->ContainsMeter::setMeter(m_kv->meter);
        editor->resize(1058, 694);
        editor->show();
        return editor;
    }

    QString cell(Calibrator::DarkCalibrationEditor &editor, int row, int column) const
    {
        QTableWidgetItem *item = editor.darkOffsetTable()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        m_kv.reset();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
    }

    // The texts of the live reading table, each written out as the user must
    // read it: the rounding and the units are what a wrong format breaks.
    // In the C locale, whose decimal mark is a point.
    void readingTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        TestSupport::ShownLocale const shown(QLocale::c());
        namespace E = Calibrator::Internal;
        QTest::newRow("exposure, averaged, auto")
            << E::exposureText(0.0125, 4, 0) << "12.5 x 4 [Auto]";
        QTest::newRow("exposure, single, fixed") << E::exposureText(0.0125, 1, 1) << "12.5";
        QTest::newRow("exposure, two averages, fixed") << E::exposureText(0.5, 2, 1) << "500 x 2";
        QTest::newRow("sync NTSC") << E::syncText(60, 2) << "60.00 [NTSC]";
        QTest::newRow("sync PAL") << E::syncText(50, 3) << "50.00 [PAL]";
        QTest::newRow("sync CINEMA") << E::syncText(48, 4) << "48.00 [CINEMA]";
        QTest::newRow("sync auto") << E::syncText(59.94, 0) << "59.94 [Auto]";
        QTest::newRow("sync other mode") << E::syncText(60, 1) << "60.00";
        QTest::newRow("sync unknown mode") << E::syncText(60, 77) << "60.00";
        // Without sync the reading's frequency was not used.
        QTest::newRow("no sync") << E::syncText(120, -1) << "None";
        QTest::newRow("X") << E::tristimulusText(100) << "1.000e+02";
        QTest::newRow("x") << E::chromaticityText(0.5) << "0.5000";
        QTest::newRow("CCT rounds") << E::temperatureText(99.6) << "100 K.";
        // Values no meter should send still read as what they are.
        double const nan = std::numeric_limits<double>::quiet_NaN();
        double const inf = std::numeric_limits<double>::infinity();
        QTest::newRow("exposure not a number") << E::exposureText(nan, 1, 1) << "nan";
        QTest::newRow("exposure infinite, averaged, auto")
            << E::exposureText(inf, 4, 0) << "inf x 4 [Auto]";
        QTest::newRow("exposure, negative average count")
            << E::exposureText(0.0125, -3, 5) << "12.5";
        QTest::newRow("sync not a number, PAL") << E::syncText(nan, 3) << "nan [PAL]";
        QTest::newRow("sync minus infinity") << E::syncText(-inf, 1) << "-inf";
        QTest::newRow("X infinite") << E::tristimulusText(inf) << "inf";
        QTest::newRow("x not a number") << E::chromaticityText(nan) << "nan";
        QTest::newRow("CCT minus infinity") << E::temperatureText(-inf) << "-inf K.";
        // x 0, y 1 (a luminance-only record) lies far off the locus.
        QTest::newRow("no CCT") << E::temperatureText(
            Spectrane::Tristimulus::fromYxy(5.0, 0.0, 1.0).CCT())
                                << "NA";
        QTest::newRow("offset") << Calibrator::OffsetCalibrationEditor::offsetText(120)
                                << "120 counts";
        QTest::newRow("negative offset")
            << Calibrator::OffsetCalibrationEditor::offsetText(-5) << "-5 counts";
        QTest::newRow("whole temperature")
            << Calibrator::OffsetCalibrationEditor::celsiusText(25.0) << QString::fromUtf8("25 °C");
        QTest::newRow("temperature six digits")
            << Calibrator::OffsetCalibrationEditor::celsiusText(31.123456)
            << QString::fromUtf8("31.1235 °C");
    }

    void readingTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // In a German locale the texts are written with the comma the pages'
    // fields take (they kept the point beside fields that refuse it).
    void readingTextsInGermanLocale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        TestSupport::ShownLocale const german(QLocale(QLocale::German, QLocale::Germany));
        namespace E = Calibrator::Internal;
        QTest::newRow("exposure") << E::exposureText(0.0125, 4, 0) << "12,5 x 4 [Auto]";
        QTest::newRow("sync") << E::syncText(59.94, 2) << "59,94 [NTSC]";
        QTest::newRow("X") << E::tristimulusText(100) << "1,000e+02";
        QTest::newRow("x") << E::chromaticityText(0.5) << "0,5000";
        QTest::newRow("CCT") << E::temperatureText(99.6) << "100 K.";
        QTest::newRow("temperature") << Calibrator::OffsetCalibrationEditor::celsiusText(31.5)
                                     << QString::fromUtf8("31,5 °C");
    }

    void readingTextsInGermanLocale()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // The plug-in's start fills the Calibrate mode's table for the five
    // sensor processes.
    void registeredForTheirProcessTypes()
    {
        Calibrator::registerSensorCalibrationEditors();
        // The makers go with this case, whether its checks pass or not.
        auto const unregister = qScopeGuard([] {
            for (int type = Colorimeter::DarkCalibration; type <= Colorimeter::AbsoluteCalibration;
                 ++type)
                Calibrator::CalibrationEditorTypes::registerEditor(
                    Colorimeter::CalibrationType(type), nullptr);
        });
        std::unique_ptr<Calibrator::ICalibrationEditor> dark(
            Calibrator::CalibrationEditorTypes::createEditor(Colorimeter::DarkCalibration,
                                                             application(), nullptr));
        std::unique_ptr<Calibrator::ICalibrationEditor> offset(
            Calibrator::CalibrationEditorTypes::createEditor(Colorimeter::OffsetCalibration,
                                                             application(), nullptr));
        std::unique_ptr<Calibrator::ICalibrationEditor> responsivity(
            Calibrator::CalibrationEditorTypes::createEditor(Colorimeter::ResponsivityCalibration,
                                                             application(), nullptr));
        std::unique_ptr<Calibrator::ICalibrationEditor> straylight(
            Calibrator::CalibrationEditorTypes::createEditor(Colorimeter::StraylightCalibration,
                                                             application(), nullptr));
        QVERIFY(dynamic_cast<Calibrator::DarkCalibrationEditor *>(dark.get()));
        QVERIFY(dynamic_cast<Calibrator::OffsetCalibrationEditor *>(offset.get()));
        QVERIFY(dynamic_cast<Calibrator::ResponsivityCalibrationEditor *>(responsivity.get()));
        QVERIFY(dynamic_cast<Calibrator::StraylightCalibrationEditor *>(straylight.get()));
        QCOMPARE(dark->identifier(), 1);
        QCOMPARE(responsivity->identifier(), 2);
        QCOMPARE(offset->identifier(), 3);
        QCOMPARE(straylight->identifier(), 4);
        std::unique_ptr<Calibrator::ICalibrationEditor> wavelength(
            Calibrator::CalibrationEditorTypes::createEditor(Colorimeter::WavelengthCalibration,
                                                             application(), nullptr));
        QVERIFY(dynamic_cast<Calibrator::WavelengthCalibrationEditor *>(wavelength.get()));
        QCOMPARE(wavelength->identifier(), 5);
    }

    // The setup rows are rebuilt at every meter change without a word in
    // the log (an empty setup form is not asked for rows it lacks) and
    // without empty rows left behind.
    void meterChangesLogNoLayoutWarnings()
    {
        openKV410();
        QStringList &warnings = darkEditorWarnings();
        warnings.clear();
        QtMessageHandler const previous = qInstallMessageHandler(&recordDarkEditorWarning);
        {
            auto editor = boundEditor();
            int const rows = editor->form()->formLayoutSetup->rowCount();
            QVERIFY(rows > 0);
            editor->ContainsMeter::setMeter(Meter::MeterPtr());
            editor->ContainsMeter::setMeter(m_kv->meter);
            // Rebuilt, not piled up: the same rows again, none left empty.
            QCOMPARE(editor->form()->formLayoutSetup->rowCount(), rows);
            editor->ContainsMeter::setMeter(Meter::MeterPtr());
        }
        qInstallMessageHandler(previous);
        QVERIFY2(!warnings.join(QLatin1Char('\n')).contains(QLatin1String("QFormLayout")),
                 qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // A KV-610 has no dark process: no state, Cancel alone, pages off.
    void meterWithoutTheProcess()
    {
        m_kv.reset(new SimulatedMeter(KVImages::kv610("12345")));
        QVERIFY(m_kv->listening);
        QVERIFY(m_kv->meter->open());
        auto editor = boundEditor();
        QCOMPARE(editor->state(), Calibrator::CalibrationStepMachine::NoState);
        QVERIFY(!editor->process());
        QCOMPARE(
            editor->actionState(),
            Calibrator::ICalibrationEditor::ActionStates(Calibrator::ICalibrationEditor::Cancel));
        QVERIFY(!editor->form()->stackedWidget->isEnabled());
        QVERIFY(!editor->canCapture());
        QVERIFY(editorButton(editor.get(), "pushButtonCancel")->isEnabled());
        QVERIFY(!editorButton(editor.get(), "pushButtonNext")->isEnabled());
    }

    // The operator's run on a four-range KV-410: instructions, Next, one
    // capture, the offsets table, Finish writing the head correction into
    // the instrument and the folder and appending the report - also when
    // the editor is in verify mode by the time the operator finishes.
    void darkRunWritesAndLogs_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("calibrate") << int(Colorimeter::CalibrateMode);
        QTest::newRow("verify still calibrates") << int(Colorimeter::VerifyMode);
    }

    void darkRunWritesAndLogs()
    {
        QFETCH(int, mode);
        openKV410();
        if (QTest::currentTestFailed())
            return;
        std::unique_ptr<Calibrator::DarkCalibrationEditor> editor(
            new Calibrator::DarkCalibrationEditor(application(), nullptr));
        editor->setStorageLocation(m_storage->path());
        editor->ContainsMeter::setMeter(m_kv->meter);
        editor->resize(1058, 694);
        editor->show();
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);

        QCOMPARE(editor->form()->labelTitle->fullText(),
                 QStringLiteral("Dark Calibration : KV-410 - 12345"));
        QCOMPARE(editor->form()->stackedWidget->currentWidget(), editor->form()->pageInformation);
        QVERIFY(editorButton(editor.get(), "pushButtonNext")->isEnabled());
        QVERIFY(!editorButton(editor.get(), "pushButtonPrevious")->isEnabled());
        QVERIFY(editor->form()->textEditInstructions->toPlainText().contains(
            QStringLiteral("cover the objective lens with a black cloth")));
        screenshot(editor.get(), QStringLiteral("dark-editor-information.png"));

        // The offsets table before any capture: the ranges, the six channel
        // columns and the meter's stored values (neutral image: zeros).
        QTableWidget *table = editor->darkOffsetTable();
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->columnCount(), 6);
        QStringList columns;
        for (int c = 0; c < table->columnCount(); ++c)
            columns << table->horizontalHeaderItem(c)->text();
        QCOMPARE(columns,
                 QStringList({ "Photopic (Min.)", "Photopic (Max.)", "Red (Min.)", "Red (Max.)",
                               "Blue (Min.)", "Blue (Max.)" }));
        QCOMPARE(table->verticalHeaderItem(3)->text(), QStringLiteral("R4"));
        auto *step = qobject_cast<Tovani::KVDarkCalibrationStep *>(editor->currentStep().data());
        QVERIFY(step);
        QCOMPARE(cell(*editor, 1, 3),
                 QString::number(step->savedDarkOffsetValue(1, Colorimeter::RedFilter, 1)));

        QTest::mouseClick(editorButton(editor.get(), "pushButtonNext"), Qt::LeftButton);
        QCOMPARE(editor->form()->stackedWidget->currentWidget(), editor->form()->pageCapture);
        QVERIFY(editorButton(editor.get(), "pushButtonPrevious")->isEnabled());
        QVERIFY(!editorButton(editor.get(), "pushButtonFinish")->isEnabled());
        QVERIFY(editor->form()->labelMeasurementMessage->isVisible());
        QVERIFY(editor->canCapture());

        QVERIFY(captureForEditor(m_kv->meter, *editor));
        // Eight readings: the four ranges at Min. (0-3), then at Max. (4-7).
        QCOMPARE(step->readingCount(), short(8));
        DarkEditorCounts const counts;
        for (int r = 0; r < 4; ++r) {
            for (int f = 0; f < 3; ++f) {
                for (int o = 0; o < 2; ++o)
                    QCOMPARE(cell(*editor, r, 2 * f + o), QString::number(counts.count(r, f, o)));
            }
        }
        QVERIFY(!editor->form()->labelMeasurementMessage->isVisible());
        QTableWidget *reading = editor->form()->tableWidgetReading;
        QCOMPARE(reading->verticalHeaderItem(8)->text(), QStringLiteral("Range"));
        QCOMPARE(reading->verticalHeaderItem(9)->text(), QStringLiteral("Sync (Hz.)"));
        QVERIFY(editorButton(editor.get(), "pushButtonFinish")->isEnabled());
        // Every column of the offsets table is in sight once the editor
        // has the width its capture page asks for; given less, the editor
        // keeps the width it has and the table scrolls sideways inside
        // itself to its last column (the columns' whole width was the
        // table's least, and grew the window as the offsets came in).
        QWidget *page = editor->form()->pageCapture;
        int const last = table->columnCount() - 1;
        auto const lastInSight = [table, last] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return table->columnViewportPosition(last) + table->columnWidth(last)
                <= table->viewport()->width();
        };
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        editor->resize(editor->width() + qMax(0, page->sizeHint().width() - page->width()),
                       editor->height());
        QVERIFY2(QTest::qWaitFor(lastInSight),
                 qPrintable(QStringLiteral("%1 + %2 > %3")
                                .arg(table->columnViewportPosition(last))
                                .arg(table->columnWidth(last))
                                .arg(table->viewport()->width())));
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        editor->resize(600, editor->height());
        QTRY_COMPARE(editor->width(), 600);
        QTRY_VERIFY(table->horizontalScrollBar()->maximum() > 0);
        QVERIFY(!lastInSight());
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        QVERIFY(lastInSight());
        editor->resize(1058, 694);
        screenshot(editor.get(), QStringLiteral("dark-editor-capture.png"));
        editor->setMode(Colorimeter::CalibrationMode(mode));

        QTest::mouseClick(editorButton(editor.get(), "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(editor.get()));
        QCOMPARE(done.count(), 1);
        QString const folder = m_storage->path() + QStringLiteral("/41012345/");
        QFile written(folder + QStringLiteral("41012345.kvsystem"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QByteArray const flash = m_kv->simulator->flashImage(darkEditorHeadRead, 0);
        QCOMPARE(written.readAll(), flash);
        // The new offsets are in the instrument: Red at Max. of range 2.
        // (the head correction keeps a filter's Max. offsets per range as
        // little-endian words from byte 160 + 72 x filter).
        QCOMPARE(qFromLittleEndian<quint16>(flash.constData() + 160 + 72 * 1 + 2 * 2),
                 quint16(counts.count(2, 1, 1)));
        QFile log(folder + QStringLiteral("DarkCal41012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Dark calibration report for KV-410 S/N 12345"));
    }

    // The same offsets shown again when the operator picks an earlier
    // reading; the index -1 of a cleared step touches no cell.
    void readingChoiceAndClearedStep()
    {
        openKV410();
        if (QTest::currentTestFailed())
            return;
        auto editor = boundEditor();
        QTest::mouseClick(editorButton(editor.get(), "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, *editor));
        auto *step = editor->currentStep().data();
        editor->darkOffsetTable()->setItem(1, 1, new QTableWidgetItem(QStringLiteral("stale")));
        editor->darkOffsetTable()->setItem(2, 0, new QTableWidgetItem(QStringLiteral("stale")));
        editor->form()->spinBoxReading->setValue(5);
        // Reading 5 is range 1 at Max.: columns 1, 3 and 5 of row 1 only.
        QCOMPARE(cell(*editor, 1, 1), QString::number(DarkEditorCounts().count(1, 0, 1)));
        QCOMPARE(cell(*editor, 2, 0), QStringLiteral("stale"));
        editor->form()->spinBoxReading->setValue(2);
        QCOMPARE(cell(*editor, 2, 0), QString::number(DarkEditorCounts().count(2, 0, 0)));
        QCOMPARE(editor->form()->spinBoxReading->maximum(), 7);
        editor->darkOffsetTable()->setItem(0, 0, new QTableWidgetItem(QStringLiteral("kept")));
        editor->darkOffsetTable()->setItem(3, 1, new QTableWidgetItem(QStringLiteral("kept")));
        // A reading index past the step's count: the reading table empties
        // and asks for a capture, no offset cell changes.
        emit step->readingChanged(99);
        QTRY_VERIFY(editor->form()->labelMeasurementMessage->isVisible());
        QVERIFY(!editor->form()->tableWidgetReading->item(1, 0));
        QCOMPARE(cell(*editor, 3, 1), QStringLiteral("kept"));
        step->clearReadings();
        // The editor takes the step's signals queued: deliver them, then
        // check that no offset cell changed.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(cell(*editor, 0, 0), QStringLiteral("kept"));
        QVERIFY(!editorButton(editor.get(), "pushButtonFinish")->isEnabled());
    }

    // A Max. value of 16001 on the last reading: every reading is valid,
    // the value shows, and Finish stays off.
    void offsetAboveLimitKeepsFinishOff()
    {
        DarkEditorCounts counts;
        counts.lastMax = 16001;
        openKV410(counts);
        if (QTest::currentTestFailed())
            return;
        auto editor = boundEditor();
        QTest::mouseClick(editorButton(editor.get(), "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, *editor));
        QCOMPARE(cell(*editor, 3, 5), QStringLiteral("16001"));
        QVERIFY(editor->currentStep()->isReadingValid());
        QVERIFY(!editorButton(editor.get(), "pushButtonFinish")->isEnabled());
    }

    // No usable storage: the instrument folder is empty, Finish shows the
    // error box titled with the editor's title, and nothing reaches the
    // instrument or the disk.
    void finishWithoutInstrumentFolder()
    {
        MessageBoxAnswers boxes;
        openKV410();
        if (QTest::currentTestFailed())
            return;
        auto editor = boundEditor();
        editor->setStorageLocation(QString());
        QByteArray const before = m_kv->simulator->flashImage(darkEditorHeadRead, 0);
        QTest::mouseClick(editorButton(editor.get(), "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, *editor));
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);
        QString text;
        QString title;
        boxes.answerNext(QMessageBox::Ok, &text, &title);
        QTest::mouseClick(editorButton(editor.get(), "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(editor.get()));
        QCOMPARE(text, QStringLiteral("An error occurred while updating calibration"));
        QCOMPARE(title, QStringLiteral("Dark Calibration : KV-410 - 12345"));
        QCOMPARE(done.count(), 0);
        QCOMPARE(m_kv->simulator->flashImage(darkEditorHeadRead, 0), before);
        QCOMPARE(editor->form()->stackedWidget->currentWidget(), editor->form()->pageCapture);
        QVERIFY(
            QDir(m_storage->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // The report cannot be written (a folder stands where the log file
    // goes): the storage is checked before the instrument is written, so
    // the offsets stay out of it; the box names the report and says the
    // meter was not changed, and Finish stays on for another try.
    void blockedReportKeepsTheMeterUnchanged()
    {
        openKV410();
        if (QTest::currentTestFailed())
            return;
        auto editor = boundEditor();
        QString const folder = m_storage->path() + QStringLiteral("/41012345");
        QString const report = folder + QStringLiteral("/DarkCal41012345.txt");
        QVERIFY(QDir().mkpath(report));
        QByteArray const before = m_kv->simulator->flashImage(darkEditorHeadRead, 0);
        QTest::mouseClick(editorButton(editor.get(), "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, *editor));
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);
        MessageBoxAnswers boxes;
        boxes.answerNext(QMessageBox::Ok);
        QTest::mouseClick(editorButton(editor.get(), "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(editor.get()));
        QCOMPARE(boxes.count(), 1);
        QString const text = boxes.last().box.text;
        QString const informative = boxes.last().box.informativeText;
        QCOMPARE(text, QStringLiteral("An error occurred while updating calibration"));
        QVERIFY2(informative.startsWith(report), qPrintable(informative));
        QVERIFY2(informative.contains(QStringLiteral("\nThe meter was not changed.")),
                 qPrintable(informative));
        QCOMPARE(m_kv->simulator->flashImage(darkEditorHeadRead, 0), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
        QCOMPARE(done.count(), 0);
        // The meter's images are read before the storage is proved: Finish
        // comes back once the meter is no longer busy.
        QTRY_VERIFY(editorButton(editor.get(), "pushButtonFinish")->isEnabled());
    }
};

VISTREL_TEST(DarkCalibrationEditorTest)
#include "tst_darkcalibrationeditor.moc"

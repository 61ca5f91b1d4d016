/*
 * Drives the radiometric calibration editor through its real widgets against a simulated KV-610
 * meter, so a run covers the editor, the meter and the report on disk together. Each test starts
 * from a fresh home folder, application and storage folder, then puts a scripted meter on the
 * bench and hands it to an editor. One test walks the whole run: select steps, choose a light
 * source, capture per element, fail a Finish, then complete it. The other closes and reopens the
 * meter under a live editor and expects the selection to start over.
 */
#include "referenceeditortesting.h"

#include <mendora/editors/radiometriccalibrationeditor.h>

#include <testsupport/testregistry.h>

#include <colorimeter/calibrationsteps.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace MendoraTest;

class RadiometricCalibrationEditorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    // Optional rather than a plain member, so that each test can build and destroy its own
    // application between init() and cleanup().
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<ReferenceBench> m_bench;
    std::unique_ptr<QTemporaryDir> m_storage;

    // Valid only between init() and cleanup(); outside them the optional is empty and must not be
    // dereferenced.
    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // Leaves the meter open with two apertures, which the selection page later lists as "1 deg
    // Aperture" and "2 deg Aperture". A failed QVERIFY in here returns from this helper only, so
    // callers must look at currentTestFailed() before they use m_bench.
    void openKV610()
    {
        KVImages::CalibrationElements elements;
        elements.apertures = { { "1 deg", 0, 0, 0 }, { "2 deg", 1, 0, 0 } };
        m_bench.reset(new ReferenceBench(KVImages::kv610("12345"), elements));
        QVERIFY(m_bench->listening);
        QVector<quint16> const light = KVImages::linePixels(401, { { 200.0, 2000.0, 40.0 } }, 1000);
        QByteArray const record = KVImages::pixelRecord(
            m_bench->description, light, QVector<quint16>(401, 1000), KVImages::Conditions());
        // The record is captured by value because the script still runs after this function has
        // returned. Command 12 gets the same record every time and any other command gets an empty
        // array. The script is set before open(), so it already applies to whatever the meter asks
        // while opening.
        m_bench->simulator->setRecordScript([record](int, short command, QByteArray const &) {
            return command == 12 ? record : QByteArray();
        });
        QVERIFY(m_bench->meter->open());
    }

    // On the box's mark, where a user clicks it.
    static void clickBox(QCheckBox *box)
    {
        // The default click point is the widget's centre, which can miss the clickable part of a
        // box stretched wider than its text; 8 pixels from the left edge stays on the mark.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
    }

    // Releases in the reverse order of creation: the bench made by the test goes first and the
    // home folder last. The editors are locals of the tests, so they are gone before the meter and
    // application they were given.
    void cleanup()
    {
        m_bench.reset();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
    }

    // The radiometric calibration of two elements against the 2856 K
    // source: the selection in the process's order, the dialog listing only
    // current sources of the step's type, the remembered source given to
    // the next element, Finish appending the report.
    void radiometricCalibrationRun()
    {
        openKV610();
        if (QTest::currentTestFailed())
            return;
        // The reference comes from a file of the 2856 K spectrum, added on
        // the LIGHT SOURCES panel as Radiance.
        QTemporaryDir folder;
        QString const file = writeLightSourceFile(
            folder, QStringLiteral("lamp2856.csv"),
            lightSourceCsv(QString(), Spectrane::Spectrum::blackbody(2856)).toUtf8());
        Colorimeter::LampDataPtr const added
            = addLightSourceThroughPanel(application(), file, QStringLiteral("Lamp 2856 K"), 1);
        QVERIFY(added);
        QCOMPARE(added->name(), QStringLiteral("Lamp 2856 K"));
        QCOMPARE(int(added->type()), 0);
        // Neither of these two lamps may be offered later. The first shares type 0 with the wanted
        // lamp and differs by its 2001 date; the second differs by its type, 1. The check for
        // exactly one listed source depends on both.
        addReferenceLamp(application(), QStringLiteral("Expired lamp"), 0, QDate(2001, 1, 1));
        addReferenceLamp(application(), QStringLiteral("Illuminance lamp"), 1);
        Calibrator::RadiometricCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_bench->meter);
        editor.resize(900, 600);
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        // Attached before any button is pressed, so the count covers the whole run: 0 after the
        // failed Finish, 1 after the good one.
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageSelectSteps);
        QCoreApplication::processEvents();
        QList<QCheckBox *> boxes = ui->pageSelectSteps->stepBoxes();
        // At least two, not exactly two, since the process may offer other steps beside the
        // apertures. The message gives the number found.
        QVERIFY2(boxes.size() >= 2, qPrintable(QString::number(boxes.size())));
        QStringList titles;
        for (QCheckBox *box : boxes)
            titles << box->text();
        // Both titles are confirmed before indexOf() is used below; a missing one would give -1
        // and an invalid index into boxes.
        QVERIFY2(titles.contains(QStringLiteral("1 deg Aperture")), qPrintable(titles.join('|')));
        QVERIFY(titles.contains(QStringLiteral("2 deg Aperture")));
        QCOMPARE(enabledReferenceEditorButtons(&editor), QStringList { "Cancel" });
        int const first = titles.indexOf(QStringLiteral("1 deg Aperture"));
        int const second = titles.indexOf(QStringLiteral("2 deg Aperture"));
        // Checked in reverse, selected in the process's order.
        clickBox(boxes.at(second));
        clickBox(boxes.at(first));
        QCOMPARE(editor.selectedSteps().size(), 2);
        // qMin gives the title listed first, whichever aperture that is. With "1 deg" at index 0
        // and "2 deg" at 1, the clicks go 1 then 0, and the first selected step must still be
        // titles.at(0).
        QCOMPARE(editor.selectedSteps().at(0)->title(0), titles.at(qMin(first, second)));
        // Two boxes are checked at this point: with two in all, "select all" is fully checked,
        // while with three it would be partial.
        QCOMPARE(ui->pageSelectSteps->checkBoxSelectAll->checkState(),
                 boxes.size() == 2 ? Qt::Checked : Qt::PartiallyChecked);
        screenshot(&editor, QStringLiteral("radiometric-editor-select.png"));
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInformation);
        QStringList listed;
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"), &listed);
        QCOMPARE(listed.size(), 1);
        QVERIFY(listed.at(0).startsWith(QStringLiteral("Lamp 2856 K")));
        QCOMPARE(ui->labelLightSourceName->fullText(), QStringLiteral("Lamp 2856 K"));
        // Looks past the label into the step itself, which must hold the very lamp object the
        // panel returned.
        QCOMPARE(qobject_cast<Colorimeter::ICalibrationStep *>(editor.selectedSteps().at(0).data())
                     ->lampData(),
                 added);
        // Each pass begins on the information page. The first leaves through Next to the second
        // element; the second stays on the capture page, from where Finish is pressed.
        for (int element = 0; element < 2; ++element) {
            // The second element got the remembered source on its own.
            QCOMPARE(ui->labelLightSourceName->fullText(), QStringLiteral("Lamp 2856 K"));
            QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
            QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageCapture);
            QVERIFY(!referenceEditorButton(&editor, "pushButtonNext")->isEnabled());
            QVERIFY(ui->labelMeasurementMessage->isVisible());
            QVERIFY(captureForEditor(m_bench->meter, editor));
            QVERIFY(ui->tableWidgetStatus->item(0, 0));
            // A valid capture: the page no longer asks for one.
            QVERIFY(!ui->labelMeasurementMessage->isVisible());
            if (element == 0) {
                screenshot(&editor, QStringLiteral("radiometric-editor-capture.png"));
                QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
                QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInformation);
                // Back to the first element's capture: its reading is still
                // there and the way on is open at once.
                QVERIFY(clickReferenceEditorButton(&editor, "pushButtonPrevious"));
                QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageCapture);
                QVERIFY(ui->tableWidgetStatus->item(0, 0));
                QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
                QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInformation);
            }
        }
        // The second element loses its source: every element is worked out
        // before anything is written, so the meter is not changed, the box
        // names the element and why, nothing is appended and the editor
        // stays.
        auto *last
            = qobject_cast<Colorimeter::ICalibrationStep *>(editor.selectedSteps().at(1).data());
        Colorimeter::LampDataPtr const lamp = last->lampData();
        last->setLampData(Colorimeter::LampDataPtr());
        MessageBoxAnswers messages;
        // The answer must be in place before the click, because the box comes up while Finish is
        // running.
        messages.answerNext(QMessageBox::Ok);
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonFinish"));
        QVERIFY(finishEnded(&editor));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().box.text,
                 QStringLiteral("An error occurred while updating calibration"));
        QCOMPARE(messages.last().box.informativeText,
                 QStringLiteral("%1 cannot be calibrated: Invalid lamp data\nThe meter was not "
                                "changed.")
                     .arg(editor.selectedSteps().at(1)->title(0)));
        QCOMPARE(done.count(), 0);
        // The first element still has its source and capture, so a Finish that wrote element by
        // element would already have left this file.
        QVERIFY(!QFile::exists(m_storage->path() + QStringLiteral("/61012345/RelCal61012345.txt")));
        // Giving the lamp back is enough: the captures survived the failed Finish, so the second
        // attempt needs no new measurement.
        last->setLampData(lamp);
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonFinish"));
        QVERIFY(finishEnded(&editor));
        QCOMPARE(done.count(), 1);
        QFile log(m_storage->path() + QStringLiteral("/61012345/RelCal61012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.size() > 0);
    }

    // A reopened meter rebuilds the boxes: no old box stays, the choice is
    // gone, the editor starts again.
    void reopenedMeterRebuildsTheSelection()
    {
        openKV610();
        if (QTest::currentTestFailed())
            return;
        Calibrator::RadiometricCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_bench->meter);
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        QCoreApplication::processEvents();
        // Taken before the meter closes, as the reference for the rebuilt page: with 2 boxes, a
        // rebuild that only appended would show 4.
        int const count = ui->pageSelectSteps->stepBoxes().size();
        clickBox(ui->pageSelectSteps->stepBoxes().at(0));
        QCOMPARE(editor.selectedSteps().size(), 1);
        m_bench->meter->close();
        QVERIFY(m_bench->meter->open());
        // Polls, since the rebuild may arrive through the event loop; the checks after it rely on
        // the selection having been emptied.
        QTRY_COMPARE(editor.selectedSteps().size(), 0);
        QCOMPARE(ui->pageSelectSteps->stepBoxes().size(), count);
        // The boxes are fetched anew, because pointers from before the reopening may belong to
        // deleted widgets.
        for (QCheckBox *box : ui->pageSelectSteps->stepBoxes())
            QVERIFY(!box->isChecked());
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageSelectSteps);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
VISTREL_TEST(RadiometricCalibrationEditorTest)
#include "tst_radiometriccalibrationeditor.moc"

// The spectral-match page of the correction pane and its editor, driven as
// a user does: a reference file chosen in the file dialog, a capture, a
// name, OK; what the list shows and marks, what reaches the meter after an
// addition, a double click, a removal or a rename, and what the page says
// when the meter refuses. Over the test spectroradiometer and the simulated
// KV meter of type 102 at firmware 1.40 and 1.39.

#include "correctiontesting.h"
#include "sondreltesting.h"
#include "spectralfakecolorimeter.h"

#include <testsupport/messageboxanswers.h>
#include <testsupport/testregistry.h>

#include <sondrel/correction/spectralmatchcorrectioneditorwidget.h>
#include <sondrel/correction/spectralmatchcorrectionsetup.h>

#include <kvsimulator.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/kvcolorimeter.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <limits>
#include <optional>

using SondrelTesting::child;
using SondrelTesting::SpectralFakeColorimeter;

namespace {

// Puts the page and its editor over a scripted meter in memory, and in the last test over a
// simulated one, and works them through their child widgets. SpectralRig holds the fake meter, the
// page and a folder for reference files; a test prepares the fake, presses controls and compares
// rows, marks and captions with the list, index, mode and call log the fake holds. Meter work runs
// off the window's thread, so settled() has to come between an action and the look at its result.
// Answers to file dialogs, editors and message boxes are mostly queued before the press that opens
// them.
Spectrane::SpectralMatchCorrectionPtr spectralTestCorrection(QString const &name,
                                                             double level = 1.0)
{
    // 401 values fill 380 to 780 nm in steps of 1 nm with both ends counted: (780 - 380) / 1 + 1.
    // The default level 1 is a factor that changes nothing, enough where a test needs just a
    // valid, named entry.
    return Spectrane::SpectralMatchCorrectionPtr(new Spectrane::SpectralMatchCorrection(
        name, Spectrane::Spectrum(380, 780, 1, QVector<double>(401, level))));
}

// 380-780 nm every 1 nm, 2 everywhere but the given points.
Spectrane::Spectrum spectralTestMeasurement(double value = 2.0, int at = -1, double special = 0.0)
{
    // The same 401-point grid as the corrections above, so a factor made from this measurement has
    // 1 nm steps.
    QVector<double> amplitudes(401, value);
    // The index is the distance from 380 nm, so 500 nm is element 120. The point must lie within
    // 380 to 780; the default -1 replaces none.
    if (at >= 0)
        amplitudes[at - 380] = special;
    return Spectrane::Spectrum(380, 780, 1, amplitudes);
}

// A reference file: a title, the grid and the amplitudes, comma-separated.
QString spectralTestFile(QTemporaryDir const &folder, QString const &name, QByteArray const &text)
{
    QString const path = folder.filePath(name);
    QFile file(path);
    // Opened without text translation, so the bytes land as given and the count can be compared. A
    // failure ends the program, since a cut-off file would make later checks misleading. The file
    // is closed, and so flushed, when the QFile leaves scope, before the caller uses the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Every 5 nm from 380 to 780 nm, the amplitude a hundredth of the
// wavelength: linear, so that its resampling onto 1 nm is exact.
QByteArray spectralTestReferenceText(QByteArray const &title = "Lamp A")
{
    // An empty title leaves out the whole first line, so the file starts with its grid; the editor
    // then has to fall back to the file name.
    QByteArray text = title.isEmpty() ? QByteArray() : title + ",\n";
    text += "380,780,5\n";
    // Writes 81 amplitudes, (780 - 380) / 5 + 1, from 3.8 at 380 nm to 7.8 at 780 nm. The last one
    // is followed by a line end instead of a comma, so no empty value trails the list.
    for (int nm = 380; nm <= 780; nm += 5)
        text += QByteArray::number(nm / 100.0) + (nm < 780 ? "," : "\n");
    return text;
}

// Finds the button by its standard role, not its caption. It belongs to the box, so the pointer is
// good only while the editor lives.
QPushButton *spectralOk(QWidget *editor)
{
    return child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Ok);
}

// Fills the editor of the next modal dialog as a user does: the reference
// chosen in the file dialog, a capture, the name typed, then OK (or
// Cancel). `during` runs inside the dialog first (e.g. to note the meter's
// mode while the dialog is open).
void spectralFillNextEditor(QString const &file, QString const &name, bool ok = true,
                            std::function<void(QWidget *)> during = {})
{
    // The arguments are captured by value because the function returns at once and the lambda runs
    // later, when the dialog opens. Call it before the press that opens the editor.
    SondrelTesting::actOnNextDialog([=](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog)
            return;
        // Runs before anything is touched, so it sees the meter and the dialog in the state in
        // which the editor opened.
        if (during)
            during(dialog);
        // An empty file name skips both the reference and the capture, as for a rename or an
        // editor that is cancelled.
        if (!file.isEmpty()) {
            // The choice must be queued first: the press on the next line is what asks for a file.
            CorrectionTesting::chooseFile(file);
            QTest::mouseClick(child<QPushButton>(dialog, "pushButtonModifyFile"), Qt::LeftButton);
            QTest::mouseClick(child<QToolButton>(dialog, "toolButtonMeasurement"), Qt::LeftButton);
            // Measured off the window's thread.
            SondrelTesting::settled();
        }
        SondrelTesting::typeInto(child<QLineEdit>(dialog, "lineEditName"), name);
        auto *box = child<QDialogButtonBox>(dialog, "buttonBox");
        QPushButton *button = box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        // A click on a disabled OK would do nothing and leave the modal dialog open, with the test
        // waiting behind it. Cancel closes it instead, so the test goes on to its own checks and
        // the warning tells why they fail.
        if (ok && !button->isEnabled()) {
            qWarning("OK is off");
            button = box->button(QDialogButtonBox::Cancel);
        }
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

// The page over a test spectroradiometer, shown as the pane shows it.
struct SpectralRig
{
    // Shared because the page is given the meter too, and a test may drop this hold to see whether
    // the fake goes. Members are destroyed in reverse order, so the page goes before the rig lets
    // go of the fake.
    QSharedPointer<SpectralFakeColorimeter> fake { new SpectralFakeColorimeter };
    std::unique_ptr<Sondrel::SpectralMatchCorrrectionSetup> page;
    QTemporaryDir folder;

    // The order matters: the fake is prepared before the page gets it, so the first reading
    // already finds the list, index and limits that a test sets.
    explicit SpectralRig(std::function<void(SpectralFakeColorimeter &)> prepare = {})
    {
        // Mode 2 is the prior mode that tests expect to find again after the editor has closed. It
        // is set before `prepare` runs, which may therefore replace it.
        fake->correctionMode = Colorimeter::UserCorrectionMode(2);
        if (prepare)
            prepare(*fake);
        page.reset(new Sondrel::SpectralMatchCorrrectionSetup(nullptr));
        // Shown and active first: the window's activation gives its list the
        // focus, which would make the first row current were it filled.
        page->show();
        QTest::qWaitForWindowActive(page.get());
        page->setMeter(fake);
        // What it shows is read off the window's thread.
        SondrelTesting::settled();
        // Drops the calls made while the page was first filled, so a test's log holds only what
        // its own actions caused.
        fake->calls.clear();
    }

    QListView *list() const { return child<QListView>(page.get(), "listViewMatchCorrections"); }
    int rows() const { return list()->model()->rowCount(); }
    // Made anew on each call, since an index must not be kept over a refill of the list.
    QModelIndex row(int r) const { return list()->model()->index(r, 0); }
    QString header(int r) const { return row(r).data(Qt::UserRole + 100).toString(); }
    // Tells whether the row carries the check mark of the meter's current correction.
    bool marked(int r) const
    {
        // Icons cannot be compared directly, so both are rendered at the same size and their
        // images compared pixel by pixel.
        QIcon const icon = row(r).data(Qt::UserRole + 102).value<QIcon>();
        return icon.pixmap(32).toImage()
            == QIcon(QStringLiteral(":/colorimeter/icons/Checked")).pixmap(32).toImage();
    }
    // A failed QVERIFY here leaves only this helper: the test is marked as failed but its next
    // lines still run.
    void click(int r) const
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(row(r)).center());
        QVERIFY(SondrelTesting::settled());
    }
    // Goes through a single click first, as a user's double click does, and lets the page finish
    // with the selection before the second part. The position is taken once, so both land on the
    // same spot.
    void doubleClick(int r) const
    {
        QPoint const at = list()->visualRect(row(r)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(SondrelTesting::settled());
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(SondrelTesting::settled());
    }
    // A null entry gets a text of its own rather than being left out, so positions in this list
    // agree with the meter's index.
    QStringList meterNames() const
    {
        QStringList names;
        for (auto const &entry : fake->spectralMatches)
            names << (entry ? entry->name() : QStringLiteral("<null>"));
        return names;
    }
    // Writes the file on each call, over an earlier one of that name. It lasts as long as the
    // rig's folder, so the path may be used by an editor that opens later.
    QString reference() const
    {
        return spectralTestFile(folder, "lamp.csv", spectralTestReferenceText());
    }
    QPushButton *createButton() const { return child<QPushButton>(page.get(), "pushButtonMatch"); }
};

} // namespace

// Qt Test calls the private slots as tests and runs one with a matching _data slot once per row.
// init() and cleanup() surround each such run, so the queued answers for choosers and dialogs are
// started and stopped with it.
class TestCorrectionSpectral : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SondrelTesting::initialize();
        // A QSettings made without arguments finds its store through these two names, so they must
        // be set before the first use. They keep the test's values apart from those of the real
        // program, and the folder remembered by an earlier run is removed.
        QCoreApplication::setOrganizationName(QStringLiteral("VistrelTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_correctionspectral"));
        QSettings().remove(QStringLiteral("SpectralMatchDefaultPath"));
    }

    void init() { CorrectionTesting::answerChoosersAndDialogs(); }
    void cleanup() { CorrectionTesting::stopAnsweringChoosersAndDialogs(); }

    void rangeTexts_data()
    {
        QTest::addColumn<Spectrane::Spectrum>("spectrum");
        QTest::addColumn<QString>("text");
        QTest::newRow("every 2 nm") << Spectrane::Spectrum(380, 780, 2, 1.0)
                                    << QStringLiteral("380 nm. to 780 nm. every 2 nm.");
        // The end is not on the grid: (779.25 - 380.5) / 0.5 is 797.5 steps. The text still gives
        // the end as it was passed in, and fractions appear only where there are some.
        QTest::newRow("fractions") << Spectrane::Spectrum(380.5, 779.25, 0.5, 1.0)
                                   << QStringLiteral("380.5 nm. to 779.25 nm. every 0.5 nm.");
        QTest::newRow("empty") << Spectrane::Spectrum() << QStringLiteral("None");
    }

    void rangeTexts()
    {
        QFETCH(Spectrane::Spectrum, spectrum);
        QFETCH(QString, text);
        // The text comes from a static method, so neither an editor nor a meter is needed.
        QCOMPARE(Sondrel::SpectralMatchCorrectionEditorWidget::spectralDescription(spectrum), text);
    }

    // Reference files as they come: the description, the range, whether OK
    // can be pressed after a capture on 380-780 nm every 1 nm, and whether
    // the folder setting follows.
    void referenceFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("usable");
        QTest::newRow("titled, every 5 nm") << spectralTestReferenceText() << "a.csv"
                                            << "Lamp A"
                                            << "380 nm. to 780 nm. every 5 nm." << true;
        // Without a title line the file's own name, ending included, stands in for the title.
        QTest::newRow("untitled") << spectralTestReferenceText(QByteArray()) << "b.txt"
                                  << "b.txt"
                                  << "380 nm. to 780 nm. every 5 nm." << true;
        // Title, grid and eleven amplitudes, (600 - 500) / 10 + 1, all on one line: the reader
        // does not depend on line breaks. Covering part of the measured range is enough for OK.
        QTest::newRow("another grid, partly covering")
            << QByteArray("Narrow,500,600,10,1,1,1,1,1,1,1,1,1,1,1\n") << "c.csv"
            << "Narrow"
            << "500 nm. to 600 nm. every 10 nm." << true;
        // A well-formed file whose range shares no wavelength with the measurement: it is read and
        // described, yet OK stays off.
        QTest::newRow("another grid, outside the measurement")
            << QByteArray("Infrared,800,900,10,1,1,1,1,1,1,1,1,1,1,1\n") << "d.csv"
            << "Infrared"
            << "800 nm. to 900 nm. every 10 nm." << false;
        QTest::newRow("empty") << QByteArray() << "e.csv"
                               << "e.csv"
                               << "None" << false;
        QTest::newRow("nan") << QByteArray("Bad,380,780,5,1,nan,1\n") << "f.csv"
                             << "Bad"
                             << "None" << false;
        // The grid calls for 81 amplitudes and three are given, so there is no spectrum, although
        // the title is still shown.
        QTest::newRow("too few points") << QByteArray("Short,380,780,5,1,2,3\n") << "g.csv"
                                        << "Short"
                                        << "None" << false;
        // Five megabytes of digits in a single number. The title shown is the file name, not
        // "Huge", so nothing is taken from this file, not even its first field.
        QTest::newRow("huge") << QByteArray("Huge,380,780,5,") + QByteArray(5 * 1024 * 1024, '1')
                + "\n"
                              << "h.csv"
                              << "h.csv"
                              << "None" << false;
    }

    // Name and capture are settled before the file is chosen, so whether OK is on afterwards
    // depends on the reference file alone.
    void referenceFiles()
    {
        TestSupport::MessageBoxAnswers boxes;
        QFETCH(QByteArray, text);
        QFETCH(QString, fileName);
        QFETCH(QString, title);
        QFETCH(QString, range);
        QFETCH(bool, usable);
        QTemporaryDir folder;
        QString const path = spectralTestFile(folder, fileName, text);
        // A value the editor would not write itself: finding it again later shows that a file
        // which could not be read left the setting alone.
        QSettings().setValue(QStringLiteral("SpectralMatchDefaultPath"), QStringLiteral("/before"));

        QSharedPointer<SpectralFakeColorimeter> fake(new SpectralFakeColorimeter);
        fake->scriptSpectrum(spectralTestMeasurement());
        Sondrel::SpectralMatchCorrectionEditorWidget editor(true);
        QSharedPointer<Colorimeter::IColorimeter> meter = fake;
        editor.setMeasurementMeter(meter);
        // Kept by the test as well, so that it can look at the very object the editor would fill
        // on OK.
        Spectrane::SpectralMatchCorrectionPtr const correction(
            new Spectrane::SpectralMatchCorrection);
        editor.setSpectralMatchCorrection(correction);
        editor.show();
        SondrelTesting::typeInto(child<QLineEdit>(&editor, "lineEditName"), QStringLiteral("M"));
        QVERIFY(SondrelTesting::settled());
        QTest::mouseClick(child<QToolButton>(&editor, "toolButtonMeasurement"), Qt::LeftButton);
        SondrelTesting::settled(); // measured off the window's thread

        QString told;
        // Only a file that gives no spectrum brings up a message. The one outside the measurement
        // is unusable too but has a range, so no answer is queued for it.
        if (!usable && range == QStringLiteral("None"))
            boxes.answerNext(QMessageBox::Ok, &told);
        CorrectionTesting::chooseFile(path);
        QTest::mouseClick(child<QPushButton>(&editor, "pushButtonModifyFile"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        // The remembered folder is gone: the dialog opens on the documents.
        QCOMPARE(CorrectionTesting::askedFileDialogs().size(), 1);
        QCOMPARE(CorrectionTesting::askedFileDialogs().at(0).request.folder,
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QCOMPARE(child<QLabel>(&editor, "labelReferenceTitle")->text(), title);
        QCOMPARE(child<QLabel>(&editor, "labelReferenceSpectrum")->text(), range);
        QCOMPARE(child<QLabel>(&editor, "labelMeasurementSpectrum")->text(),
                 QStringLiteral("380 nm. to 780 nm. every 1 nm."));
        QCOMPARE(spectralOk(&editor)->isEnabled(), usable);
        // Being read and being usable differ: the infrared file is read, so the setting moves to
        // it, though OK is off. What is stored is the path of the file itself, not just its
        // folder.
        bool const read = range != QStringLiteral("None");
        QCOMPARE(QSettings().value(QStringLiteral("SpectralMatchDefaultPath")).toString(),
                 read ? path : QStringLiteral("/before"));
        // The message may be answered after the page has settled, so its text is waited for; it
        // has to name the file.
        if (!read)
            QTRY_VERIFY2(told.contains(fileName), qPrintable(told));
        // The data tag in the name gives each row a picture of its own instead of overwriting the
        // last one.
        SondrelTesting::screenshot(&editor,
                                   QStringLiteral("spectraleditor-") + QTest::currentDataTag());
        // Nothing reaches the correction before OK.
        QVERIFY(!correction->spectrum().isValid());
        QVERIFY(correction->name().isEmpty());
    }

    // The correction: the reference resampled onto the measurement's grid
    // over the measurement; 0 where the measurement is 0 or where the
    // reference does not reach; no correction for a measurement that holds
    // a value that is no number.
    void correctionFactors_data()
    {
        // In each row the file's amplitude is a hundredth of the wavelength unless it says
        // otherwise, so an expected factor can be worked out by hand: 3.8 / 2 = 1.9 at 380 nm and
        // 7.8 / 2 = 3.9 at 780 nm.
        QTest::addColumn<Spectrane::Spectrum>("measurement");
        QTest::addColumn<QByteArray>("reference");
        QTest::addColumn<QList<double>>("at"); // pairs of wavelength, factor
        QTest::addColumn<bool>("made");
        double const nan = std::numeric_limits<double>::quiet_NaN();
        // 382 nm: the reference 3.82 (between 3.80 and 3.85) over 2; the
        // file's numbers are read in single precision.
        QTest::newRow("every 5 nm over every 1 nm")
            << spectralTestMeasurement() << spectralTestReferenceText()
            << QList<double> { 380, 1.9, 382, 1.91, 780, 3.9 } << true;
        // Only the point at zero is affected. Its neighbour at 501 nm lies between 5.00 and 5.05
        // in the file, which gives 5.01 / 2 = 2.505.
        QTest::newRow("zero measured")
            << spectralTestMeasurement(2.0, 500, 0.0) << spectralTestReferenceText()
            << QList<double> { 500, 0.0, 501, 2.505 } << true;
        // A measured value this close to zero counts as zero; dividing by it would give 5.0 /
        // 1e-13, a factor of 5e13.
        QTest::newRow("tiny measured")
            << spectralTestMeasurement(2.0, 500, 1e-13) << spectralTestReferenceText()
            << QList<double> { 500, 0.0 } << true;
        // Both ends of the reference belong to it: 4 / 2 = 2 at 500 and at 600 nm. One step
        // outside, at 499 and 601 nm, the factor is 0, so the reference is not extended beyond its
        // range.
        QTest::newRow("reference not reaching")
            << spectralTestMeasurement() << QByteArray("Narrow,500,600,10,4,4,4,4,4,4,4,4,4,4,4\n")
            << QList<double> { 499, 0.0, 500, 2.0, 600, 2.0, 601, 0.0 } << true;
        QTest::newRow("not a number measured")
            << spectralTestMeasurement(2.0, 500, nan) << spectralTestReferenceText()
            << QList<double>() << false;
        // The factors would be negative, 3.8 / -2 = -1.9 at 380 nm, and no correction is made of
        // them.
        QTest::newRow("negative measured")
            << spectralTestMeasurement(-2.0) << spectralTestReferenceText() << QList<double>()
            << false;
    }

    // Takes the editor through a whole correction and checks the object it fills, or that the
    // object stays empty where the measurement does not allow one.
    void correctionFactors()
    {
        QFETCH(Spectrane::Spectrum, measurement);
        QFETCH(QByteArray, reference);
        QFETCH(QList<double>, at);
        QFETCH(bool, made);
        QTemporaryDir folder;
        QSharedPointer<SpectralFakeColorimeter> fake(new SpectralFakeColorimeter);
        fake->scriptSpectrum(measurement);
        Sondrel::SpectralMatchCorrectionEditorWidget editor(true);
        QSharedPointer<Colorimeter::IColorimeter> meter = fake;
        editor.setMeasurementMeter(meter);
        Spectrane::SpectralMatchCorrectionPtr const correction(
            new Spectrane::SpectralMatchCorrection);
        editor.setSpectralMatchCorrection(correction);
        editor.show();
        // Loads by path and so bypasses the file dialog, which referenceFiles() goes through.
        QVERIFY(editor.loadReferenceSpectrumFromFile(spectralTestFile(folder, "r.csv", reference)));
        QTest::mouseClick(child<QToolButton>(&editor, "toolButtonMeasurement"), Qt::LeftButton);
        SondrelTesting::settled(); // measured off the window's thread
        SondrelTesting::typeInto(child<QLineEdit>(&editor, "lineEditName"), QStringLiteral("Made"));
        QVERIFY(SondrelTesting::settled());
        // Created before the press, since a spy records only the signals sent after it exists.
        QSignalSpy applied(&editor, &Sondrel::SpectralMatchCorrectionEditorWidget::apply);
        QCOMPARE(spectralOk(&editor)->isEnabled(), made);
        // Pressed in the refused cases too: a disabled button ignores the click, so apply() must
        // not be sent and the correction must stay untouched.
        QTest::mouseClick(spectralOk(&editor), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(applied.count(), made ? 1 : 0);
        // The caption gives range and step only, so it reads the same for a measurement with
        // unusable values; there the refusal shows in OK being off.
        QCOMPARE(child<QLabel>(&editor, "labelMeasurementSpectrum")->text(),
                 QStringLiteral("380 nm. to 780 nm. every 1 nm."));
        if (!made) {
            QVERIFY(!correction->spectrum().isValid());
            return;
        }
        QCOMPARE(correction->name(), QStringLiteral("Made"));
        Spectrane::Spectrum const factors = correction->spectrum();
        QVERIFY(factors.isValid());
        QCOMPARE(factors.start(), 380.0);
        QCOMPARE(factors.end(), 780.0);
        QCOMPARE(factors.delta(), 1.0);
        // Reads the list in pairs of wavelength and factor; an empty list checks nothing.
        for (int i = 0; i + 1 < at.size(); i += 2) {
            // Wavelength to index on the 1 nm grid from 380 nm: 382 becomes element 2. This relies
            // on the start and step compared just above.
            double const value = factors.at(int(at.at(i)) - 380);
            QVERIFY2(qAbs(value - at.at(i + 1)) < 1e-6,
                     qPrintable(QStringLiteral("%1 nm: %2").arg(at.at(i)).arg(value)));
        }
    }

    // OK needs a name and either a correction's valid spectrum or a valid
    // reference and measurement; a cancelled file dialog keeps the loaded
    // reference; a refused capture is told and changes nothing.
    void editorStates()
    {
        TestSupport::MessageBoxAnswers boxes;
        QTemporaryDir folder;
        QSharedPointer<SpectralFakeColorimeter> fake(new SpectralFakeColorimeter);
        // Three results are queued and the captures below use them up in this order: a good one
        // first, then two that fail. A status of Warning is handled like an error, its text told
        // and its result not taken.
        fake->scriptSpectrum(spectralTestMeasurement());
        fake->scriptSpectrumFailure(QStringLiteral("Meter is busy"));
        fake->scriptSpectrumFailure(QStringLiteral("Low light"), Meter::MeterStatus::Warning);
        Sondrel::SpectralMatchCorrectionEditorWidget editor(true);
        // With no correction to edit the editor is off. The renaming editor further down has a
        // correction but no meter, and its OK is on.
        QVERIFY(!editor.isEnabled());
        QSharedPointer<Colorimeter::IColorimeter> meter = fake;
        editor.setMeasurementMeter(meter);
        editor.setSpectralMatchCorrection(
            Spectrane::SpectralMatchCorrectionPtr(new Spectrane::SpectralMatchCorrection));
        editor.show();
        QVERIFY(editor.isEnabled());
        // A correction without a valid spectrum opens on the page where one is made; a valid one
        // opens on pageMatch, as seen below.
        QCOMPARE(child<QStackedWidget>(&editor, "stackedWidget")->currentWidget()->objectName(),
                 QStringLiteral("pageEdit"));
        QString const path = spectralTestFile(folder, "lamp.csv", spectralTestReferenceText());
        CorrectionTesting::chooseFile(path);
        QTest::mouseClick(child<QPushButton>(&editor, "pushButtonModifyFile"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QTest::mouseClick(child<QToolButton>(&editor, "toolButtonMeasurement"), Qt::LeftButton);
        SondrelTesting::settled(); // measured off the window's thread
        QVERIFY(!spectralOk(&editor)->isEnabled()); // no name yet
        SondrelTesting::typeInto(child<QLineEdit>(&editor, "lineEditName"), QStringLiteral("N"));
        QVERIFY(SondrelTesting::settled());
        QVERIFY(spectralOk(&editor)->isEnabled());

        // An empty path stands for a file dialog that was cancelled.
        CorrectionTesting::chooseFile(QString());
        QTest::mouseClick(child<QPushButton>(&editor, "pushButtonModifyFile"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(child<QLabel>(&editor, "labelReferenceTitle")->text(), QStringLiteral("Lamp A"));
        QCOMPARE(child<QLabel>(&editor, "labelReferenceSpectrum")->text(),
                 QStringLiteral("380 nm. to 780 nm. every 5 nm."));
        QVERIFY(spectralOk(&editor)->isEnabled());

        // Each round is one more press of Capture that fails. The earlier good measurement stays
        // in use, so the caption and OK do not change, and Capture is on again for another try.
        for (QString const &expected :
             { QStringLiteral("Meter is busy"), QStringLiteral("Low light") }) {
            QString told;
            boxes.answerNext(QMessageBox::Ok, &told);
            QTest::mouseClick(child<QToolButton>(&editor, "toolButtonMeasurement"), Qt::LeftButton);
            SondrelTesting::settled(); // measured off the window's thread
            QCOMPARE(told, expected);
            QCOMPARE(child<QLabel>(&editor, "labelMeasurementSpectrum")->text(),
                     QStringLiteral("380 nm. to 780 nm. every 1 nm."));
            QVERIFY(spectralOk(&editor)->isEnabled());
            QVERIFY(child<QToolButton>(&editor, "toolButtonMeasurement")->isEnabled());
        }

        // A correction with a valid spectrum opens on its range: a name is
        // enough.
        Sondrel::SpectralMatchCorrectionEditorWidget renaming(true);
        renaming.setSpectralMatchCorrection(spectralTestCorrection(QStringLiteral("Old")));
        renaming.show();
        QCOMPARE(child<QStackedWidget>(&renaming, "stackedWidget")->currentWidget()->objectName(),
                 QStringLiteral("pageMatch"));
        QCOMPARE(child<QLabel>(&renaming, "labelMatchSpectrum")->text(),
                 QStringLiteral("380 nm. to 780 nm. every 1 nm."));
        QVERIFY(spectralOk(&renaming)->isEnabled());
        auto *renamed = child<QLineEdit>(&renaming, "lineEditName");
        // Cleared by keyboard because that also sends textEdited(), which setText() does not.
        renamed->selectAll();
        QTest::keyClick(renamed, Qt::Key_Backspace);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(renamed->text(), QString());
        QVERIFY(!spectralOk(&renaming)->isEnabled());

        // A closed meter leaves Capture off; read-only shows no buttons.
        fake->close();
        // The meter is closed before this editor gets it, so Capture has to be off from the start
        // and not only after a change of state.
        Sondrel::SpectralMatchCorrectionEditorWidget closed(true);
        closed.setMeasurementMeter(meter);
        QVERIFY(!child<QToolButton>(&closed, "toolButtonMeasurement")->isEnabled());
        Sondrel::SpectralMatchCorrectionEditorWidget shown(false);
        shown.setSpectralMatchCorrection(spectralTestCorrection(QStringLiteral("Shown")));
        shown.show();
        // Checked after show(), so a hidden box is hidden by the editor itself and not because its
        // window has not been shown.
        QVERIFY(!child<QDialogButtonBox>(&shown, "buttonBox")->isVisible());
        QVERIFY(child<QLineEdit>(&shown, "lineEditName")->isReadOnly());
    }

    // A meter with three corrections, the second current, one unnamed.
    void listsTheMeter()
    {
        // The null entry takes a place in the meter's list but gets no row: entries 0, 2 and 3
        // become rows 0, 1 and 2.
        SpectralRig rig([](SpectralFakeColorimeter &fake) {
            fake.spectralMatches = { spectralTestCorrection(QStringLiteral("D65 lamp")), nullptr,
                                     spectralTestCorrection(QString()),
                                     spectralTestCorrection(QStringLiteral("<b>LED</b>")) };
            fake.currentMatch = 2;
        });
        QVERIFY(rig.page->isEnabled());
        QCOMPARE(rig.rows(), 3);
        QCOMPARE(rig.header(0), QStringLiteral("D65 lamp"));
        QCOMPARE(rig.header(1), QStringLiteral("[No Name]"));
        // The name is kept as plain characters; the tags are not taken as formatting.
        QCOMPARE(rig.header(2), QStringLiteral("<b>LED</b>"));
        QCOMPARE(rig.row(0).data(Qt::UserRole + 101).toString(),
                 QStringLiteral("Spectral Match Calibration"));
        // Position 2 among the meter's entries: the unnamed one.
        QVERIFY(!rig.marked(0));
        QVERIFY(rig.marked(1));
        QVERIFY(!rig.marked(2));
        // The rows hold copies.
        QVERIFY(rig.row(0).data(Qt::UserRole + 1).value<Spectrane::SpectralMatchCorrectionPtr>()
                != rig.fake->spectralMatches.at(0));
        // With no row selected the page offers to add a correction; a click on a row brings the
        // editor widget to the front in its place.
        auto *pages = child<QStackedWidget>(rig.page.get(), "stackedWidget");
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("pageAddMatch"));
        QVERIFY(!child<QDialogButtonBox>(rig.page.get(), "buttonBox")->isVisible());
        rig.click(0);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(pages->currentWidget()->objectName(),
                 QStringLiteral("Sondrel__SpectralMatchCorrectionEditorWidget"));
        QCOMPARE(child<QLabel>(pages->currentWidget(), "labelMatchSpectrum")->text(),
                 QStringLiteral("380 nm. to 780 nm. every 1 nm."));
        QVERIFY(child<QDialogButtonBox>(rig.page.get(), "buttonBox")->isVisible());
        SondrelTesting::screenshot(rig.page.get(), QStringLiteral("spectralmatch-list"));

        rig.doubleClick(2);
        QVERIFY(SondrelTesting::settled());
        // The log is compared as a whole: the single clicks before wrote nothing, and choosing
        // another correction writes the index and the stored setup but does not send the list
        // again.
        QCOMPARE(rig.fake->calls,
                 (QStringList { QStringLiteral("setMatchCorrection(0,2)"),
                                QStringLiteral("saveSetup") }));
        QCOMPARE(rig.fake->savedMatch, short(2));
        QVERIFY(!rig.marked(1));
        QVERIFY(rig.marked(2));
    }

    // On the test meter: created from a 5 nm reference and a
    // 1 nm capture; the mode is off while the editor is open and the prior
    // one is back and saved afterwards; the list is written and read back.
    void createsACorrection()
    {
        SpectralRig rig;
        rig.fake->scriptSpectrum(spectralTestMeasurement());
        QVERIFY(SondrelTesting::settled());
        // No mode in this test has the value 99, so an editor that never opened would fail the
        // check instead of passing by chance.
        int modeDuring = 99;
        QString range;
        spectralFillNextEditor(rig.reference(), QStringLiteral("Lamp match"), true,
                               [&](QWidget *) { modeDuring = rig.fake->correctionMode; });
        QTest::mouseClick(rig.createButton(), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        // -1 is the mode with user corrections off, so the capture is not altered by a correction
        // already in force.
        QCOMPARE(modeDuring, -1);
        QCOMPARE(rig.meterNames(), QStringList { QStringLiteral("Lamp match") });
        // The step is that of the capture, 1 nm, not the 5 nm of the reference file.
        QCOMPARE(rig.fake->spectralMatches.first()->delta(), 1.0);
        // Both the mode in force and the stored one are checked, as setting the mode back without
        // saving would leave the stored setup behind.
        QCOMPARE(int(rig.fake->correctionMode), 2);
        QCOMPARE(rig.fake->savedMode, 2);
        QCOMPARE(rig.rows(), 1);
        QCOMPARE(rig.header(0), QStringLiteral("Lamp match"));
        auto *pages = child<QStackedWidget>(rig.page.get(), "stackedWidget");
        QCOMPARE(child<QLabel>(pages->currentWidget(), "labelMatchSpectrum")->text(),
                 QStringLiteral("380 nm. to 780 nm. every 1 nm."));
        SondrelTesting::screenshot(rig.page.get(), QStringLiteral("spectralmatch-created"));

        // Cancelled: nothing written, the mode back all the same.
        rig.fake->calls.clear();
        QVERIFY(SondrelTesting::settled());
        // No file, so neither reference nor capture: a name is typed and the editor is cancelled.
        spectralFillNextEditor(QString(), QStringLiteral("Dropped"), false);
        QTest::mouseClick(rig.createButton(), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        // The log was emptied before this second editor, so the count covers the cancelled attempt
        // alone.
        QCOMPARE(rig.fake->count(QStringLiteral("setSpectralMatchCorrections")), 0);
        QCOMPARE(int(rig.fake->correctionMode), 2);
        QCOMPARE(rig.rows(), 1);
    }

    // The limit: a fourth with room for three, none with room for none;
    // the body of the add button only checks.
    void limits_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("text");
        QTest::newRow("three of three")
            << 3 << 3
            << QStringLiteral(
                   "You have exceeded the number of spectral match corrections (3) supported!");
        // A limit of zero has a text of its own instead of naming a maximum of 0.
        QTest::newRow("none allowed")
            << 0 << 0
            << QStringLiteral("The colorimeter does not allow spectral match correction!");
        // An empty text means that no message is expected.
        QTest::newRow("room left") << 3 << 2 << QString();
    }

    // Tries both ways to a new correction. The add button only makes the check; the create button
    // would open the editor and must be stopped by the same check.
    void limits()
    {
        QFETCH(int, maximum);
        QFETCH(int, existing);
        QFETCH(QString, text);
        SpectralRig rig([&](SpectralFakeColorimeter &fake) {
            fake.maximumMatches = short(maximum);
            for (int i = 0; i < existing; ++i)
                fake.spectralMatches << spectralTestCorrection(QStringLiteral("S%1").arg(i));
        });
        // The page's message is held open until the test answers it.
        TestSupport::MessageBoxAnswers boxes(TestSupport::MessageBoxAnswers::Declined,
                                             TestSupport::MessageBoxAnswers::HoldOpened);
        QWidget *const page = rig.page.get();
        QTest::mouseClick(child<QToolButton>(page, "toolButtonAdd"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        // Null when no message is waiting over the page, which is the expected result with room
        // left.
        auto const *box = boxes.waitingOver(page);
        if (text.isEmpty()) {
            QVERIFY(!box);
        } else {
            QVERIFY(box);
            QCOMPARE(box->box.text, text);
            QCOMPARE(box->box.title, QStringLiteral("Add spectral match"));
            // The first message has to be answered before the create button is pressed, so that
            // the one waiting afterwards can only come from that press.
            QVERIFY(boxes.answerWaiting(page, QMessageBox::Ok));
            QTest::mouseClick(rig.createButton(), Qt::LeftButton);
            QTRY_VERIFY(boxes.waitingOver(page));
            QCOMPARE(boxes.waitingOver(page)->box.text, text);
            QVERIFY(boxes.answerWaiting(page, QMessageBox::Ok));
        }
        // Holds for each row: neither a refusal nor a check with room left writes to the meter.
        QCOMPARE(rig.fake->count(QStringLiteral("setSpectralMatchCorrections")), 0);
        QCOMPARE(rig.rows(), existing);
    }

    // Removal: of the current row (index -1 written), of a row above it
    // (the index follows its correction), and a Cancel answer.
    void removal_data()
    {
        // The columns are the row to remove, the answer to the question, the names left and the
        // index expected afterwards. B at index 1 is current at the start.
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("current");
        QTest::newRow("the current row")
            << 1 << int(QMessageBox::Ok) << QStringList { "A", "C" } << -1;
        // With A gone, B moves from 1 to 0, and the index has to move with it; left at 1 it would
        // point to C.
        QTest::newRow("a row above the current")
            << 0 << int(QMessageBox::Ok) << QStringList { "B", "C" } << 0;
        // C stands after the current correction, so B stays at 1 and the index does not change.
        QTest::newRow("a row below the current")
            << 2 << int(QMessageBox::Ok) << QStringList { "A", "B" } << 1;
        QTest::newRow("cancelled")
            << 0 << int(QMessageBox::Cancel) << QStringList { "A", "B", "C" } << 1;
    }

    // Selects a row, asks for its removal and answers the question, then compares names, index and
    // mark with what the meter holds.
    void removal()
    {
        QFETCH(int, removed);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        QFETCH(int, current);
        SpectralRig rig([](SpectralFakeColorimeter &fake) {
            fake.spectralMatches = { spectralTestCorrection("A"), spectralTestCorrection("B"),
                                     spectralTestCorrection("C") };
            fake.currentMatch = 1;
        });
        // The remove button works on the selected row, so the selection has to be finished first.
        rig.click(removed);
        QVERIFY(SondrelTesting::settled());
        // The question is held open until the test answers it.
        TestSupport::MessageBoxAnswers boxes(TestSupport::MessageBoxAnswers::Declined,
                                             TestSupport::MessageBoxAnswers::HoldOpened);
        QTest::mouseClick(child<QToolButton>(rig.page.get(), "toolButtonRemove"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        auto const *box = boxes.waitingOver(rig.page.get());
        QVERIFY(box);
        QCOMPARE(box->box.text,
                 QStringLiteral("Are you sure you want to remove the selected Spectral "
                                "Match Calibration - %1?")
                     .arg(left.size() == 3 ? QStringLiteral("A")
                                           : QStringList { "A", "B", "C" }.at(removed)));
        // Names come from the user and the meter, so they must not be read as rich text: one like
        // "<b>LED</b>" would lose its tags in the question.
        QCOMPARE(box->box.textFormat, Qt::PlainText);
        QVERIFY(boxes.answerWaiting(rig.page.get(), QMessageBox::StandardButton(answer)));
        // An answered removal is written off the window's thread.
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(rig.meterNames(), left);
        QCOMPARE(int(rig.fake->currentMatch), current);
        QCOMPARE(rig.rows(), left.size());
        // With -1 as the expected index no row matches, so this also checks that no mark is left
        // once the current correction is removed.
        for (int r = 0; r < rig.rows(); ++r)
            QCOMPARE(rig.marked(r), r == current);
        // A removal also has to reach the stored index, while a cancelled one must leave no call
        // with "set" in its name in the log.
        if (answer == QMessageBox::Ok)
            QCOMPARE(int(rig.fake->savedMatch), current);
        else
            QVERIFY(rig.fake->calls.filter(QStringLiteral("set")).isEmpty());
    }

    // A rename: the row shows the new name, the current row keeps its
    // mark, the list and index reach the meter; the mode is not touched.
    void renames()
    {
        SpectralRig rig([](SpectralFakeColorimeter &fake) {
            fake.spectralMatches = { spectralTestCorrection("A"), spectralTestCorrection("B") };
            fake.currentMatch = 1;
        });
        // The button pressed below edits the selected correction, so a row has to be selected
        // first.
        rig.click(1);
        QVERIFY(SondrelTesting::settled());
        int modeDuring = 99;
        // Without a file the editor only changes the name. Nothing is measured, so the mode has no
        // reason to be switched off and is still 2 while the dialog is open.
        spectralFillNextEditor(QString(), QStringLiteral("Renamed"), true, [&](QWidget *dialog) {
            modeDuring = rig.fake->correctionMode;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Match Calibration"));
        });
        QTest::mouseClick(child<QDialogButtonBox>(rig.page.get(), "buttonBox")
                              ->findChildren<QPushButton *>()
                              .last(),
                          Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(modeDuring, 2);
        QCOMPARE(rig.meterNames(), (QStringList { "A", "Renamed" }));
        QCOMPARE(rig.header(1), QStringLiteral("Renamed"));
        QVERIFY(rig.marked(1));
        // Both corrections are written again for a new name, so the index is checked too, in force
        // and stored: it must still point to the second entry.
        QCOMPARE(int(rig.fake->currentMatch), 1);
        QCOMPARE(int(rig.fake->savedMatch), 1);
    }

    // A meter that keeps only part of the list, or does not store its
    // setup: the page says so with the meter's status and shows what the
    // meter kept.
    void refusedWrites_data()
    {
        // The status is the text the fake gives for its refusal; the page has to pass it on in its
        // message.
        QTest::addColumn<bool>("refuseList");
        QTest::addColumn<QString>("status");
        QTest::newRow("list kept in part") << true << QStringLiteral("Slot 2 not stored");
        QTest::newRow("setup refused") << false << QStringLiteral("Setup not stored");
    }

    // Adds a second correction to a meter holding A and has one of the two steps refused, the list
    // or the setup.
    void refusedWrites()
    {
        TestSupport::MessageBoxAnswers boxes;
        QFETCH(bool, refuseList);
        QFETCH(QString, status);
        SpectralRig rig([&](SpectralFakeColorimeter &fake) {
            fake.spectralMatches = { spectralTestCorrection("A") };
            if (refuseList) {
                // The list sent holds A and the new one; the fake is told to keep one entry of it
                // and to report this status.
                fake.refuseMatches = status;
                fake.keptMatches = 1;
            } else {
                fake.refuseSetup = status;
            }
        });
        rig.fake->scriptSpectrum(spectralTestMeasurement());
        QVERIFY(SondrelTesting::settled());
        QString told;
        spectralFillNextEditor(rig.reference(), QStringLiteral("New"));
        // The editor's answer and the message's are both queued before the press, because the
        // message follows from the write that the editor's OK starts.
        boxes.answerNext(QMessageBox::Ok, &told);
        QTest::mouseClick(rig.createButton(), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QTRY_VERIFY(!told.isEmpty());
        QVERIFY(SondrelTesting::settled());
        QVERIFY2(told.contains(status), qPrintable(told));
        QCOMPARE(rig.header(0), QStringLiteral("A"));
        // Compared with the fake's own list and not a fixed number, since how much is kept differs
        // between the two cases.
        QCOMPARE(rig.rows(), rig.fake->spectralMatches.size());
    }

    // Closed, no colorimeter, no meter: the page is empty and off.
    void followsTheMeter()
    {
        SpectralRig rig([](SpectralFakeColorimeter &fake) {
            fake.spectralMatches = { spectralTestCorrection("A") };
        });
        QCOMPARE(rig.rows(), 1);
        // Closed and opened again without another setMeter(), so the page has to notice the change
        // of state by itself, emptying its list and later reading it anew.
        rig.fake->close();
        QVERIFY(SondrelTesting::settled());
        QVERIFY(!rig.page->isEnabled());
        QCOMPARE(rig.rows(), 0);
        rig.fake->open();
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(rig.rows(), 1);
        rig.page->setMeter(Meter::MeterPtr());
        QVERIFY(SondrelTesting::settled());
        QVERIFY(!rig.page->isEnabled());
        QCOMPARE(rig.rows(), 0);
        // Dropped after the page has been handed no meter. The screenshot then paints the page
        // with the fake no longer held by the rig.
        rig.fake.reset();
        QVERIFY(SondrelTesting::settled());
        SondrelTesting::screenshot(rig.page.get(), QStringLiteral("spectralmatch-no-meter"));
    }

    // Capture pressed twice while the meter measures, the meter closed and
    // the page handed no meter meanwhile: one measurement, the failure told,
    // nothing written, nothing left dangling.
    void captureInterrupted()
    {
        TestSupport::MessageBoxAnswers boxes;
        SpectralRig rig;
        // Makes a measurement last 300 ms, which leaves room for the interruption at 100 ms to
        // fall within it.
        rig.fake->measureDelayMs = 300;
        QVERIFY(SondrelTesting::settled());
        rig.fake->scriptSpectrum(spectralTestMeasurement());
        QVERIFY(SondrelTesting::settled());
        QString told;
        SondrelTesting::actOnNextDialog([&](QWidget *modal) {
            auto *dialog = qobject_cast<QDialog *>(modal);
            if (!dialog)
                return;
            auto *capture = child<QToolButton>(dialog, "toolButtonMeasurement");
            // Set up before the press below and run while settled() waits there, that is, in the
            // middle of the measurement. The button pointer is copied, as the timer's function is
            // separate from the one that found it.
            QTimer::singleShot(100, [&, capture]() {
                // The second press falls into a running measurement and must not start another.
                QTest::mouseClick(capture, Qt::LeftButton);
                rig.fake->close();
                rig.page->setMeter(Meter::MeterPtr());
                rig.fake.reset();
                // Queued here, before the interrupted measurement can report its failure.
                boxes.answerNext(QMessageBox::Ok, &told);
            });
            QTest::mouseClick(capture, Qt::LeftButton);
            // Keeps events running until the measurement has ended; the timer above fires during
            // this wait.
            SondrelTesting::settled(); // measured off the window's thread
            QTest::mouseClick(
                child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel),
                Qt::LeftButton);
        });
        // Watches the fake without keeping it alive. It has to be taken now, since the rig's
        // pointer is emptied while the editor is open.
        QPointer<SpectralFakeColorimeter> watched(rig.fake.data());
        QTest::mouseClick(rig.createButton(), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(told, QStringLiteral("The meter is closed."));
        QVERIFY(!rig.page->isEnabled());
        QCOMPARE(rig.rows(), 0);
        // Becomes null once the last hold on the fake is gone. It is waited for, as a hold may be
        // let go only when later events are handled.
        QTRY_VERIFY(!watched);
        QVERIFY(SondrelTesting::settled());
    }

    // On the simulated KV meter of type 102: firmware 1.40
    // keeps three corrections in its accessory slots and refuses a fourth
    // with %1 = 3; a slot it refuses is told; firmware 1.39 allows none.
    void simulatedMeter_data()
    {
        QTest::addColumn<int>("minor");
        QTest::newRow("firmware 1.40") << 40;
        QTest::newRow("firmware 1.39") << 39;
    }

    // Goes the whole way through the real meter class to a simulator, so what is stored can be
    // checked in the simulator's memory as well as on the page.
    void simulatedMeter()
    {
        QFETCH(int, minor);
        KVImages::Meter description;
        description.meterTypeCode = 2;
        description.minorVersion = quint16(minor);
        // The meter has an accessory entry before the page writes anything, and the limit told
        // further down is still three.
        description.accessories = { { "Lens", 1, 0 } };
        SondrelTesting::SimulatedKV kv(description, "KV-610");
        // The simulator has to be listening before the meter is opened, or there would be nothing
        // to connect to.
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter->open());
        QTemporaryDir folder;
        QString const reference = spectralTestFile(folder, "lamp.csv", spectralTestReferenceText());
        Sondrel::SpectralMatchCorrrectionSetup page(nullptr);
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::settled());
        QVERIFY(page.isEnabled());
        auto *create = child<QPushButton>(&page, "pushButtonMatch");
        auto *list = child<QListView>(&page, "listViewMatchCorrections");
        // The page's messages are held open until the test answers them.
        std::optional<TestSupport::MessageBoxAnswers> held;
        // Held in an optional so that it can be ended halfway: the last part of the test needs an
        // answerer that replies by itself instead of holding messages open.
        held.emplace(TestSupport::MessageBoxAnswers::Declined,
                     TestSupport::MessageBoxAnswers::HoldOpened);
        // Older firmware ends the test here: the create button brings the refusal instead of an
        // editor, and no row appears.
        if (minor < 40) {
            QTest::mouseClick(create, Qt::LeftButton);
            QTRY_VERIFY(held->waitingOver(&page));
            QCOMPARE(held->waitingOver(&page)->box.text,
                     QStringLiteral("The colorimeter does not allow spectral match correction!"));
            QVERIFY(held->answerWaiting(&page, QMessageBox::Ok));
            QCOMPARE(list->model()->rowCount(), 0);
            return;
        }
        for (QString const &name :
             { QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third") }) {
            // Each round chooses the file and captures again, since a new editor starts with
            // neither.
            spectralFillNextEditor(reference, name);
            QTest::mouseClick(create, Qt::LeftButton);
            QVERIFY(SondrelTesting::settled());
            // Once rows exist the add page is behind the selected one.
            create = child<QPushButton>(&page, "pushButtonMatch");
            // Clearing the selection and the shown correction brings the add page to the front
            // again, so the next round can press its button.
            list->selectionModel()->clear();
            page.setSpectralMatchCorrection({});
        }
        QCOMPARE(list->model()->rowCount(), 3);
        // Read from the simulator's flash and not through the page. First lies under 19 and Third
        // under 17, so the corrections are stored in descending order.
        QCOMPARE(Tovani::KVAccessoryRadiometricCorrection(kv.simulator->flashImage(45, 19)).name(),
                 QStringLiteral("First"));
        QCOMPARE(Tovani::KVAccessoryRadiometricCorrection(kv.simulator->flashImage(45, 17)).name(),
                 QStringLiteral("Third"));
        SondrelTesting::screenshot(&page, QStringLiteral("spectralmatch-simulated"));

        // Called by name through the meta-object, so the slot need not be public. It returns while
        // its message is still open, which lets the test answer it below.
        QMetaObject::invokeMethod(&page, "addMatchCorrection");
        QTRY_VERIFY(held->waitingOver(&page));
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(held->waitingOver(&page)->box.text,
                 QStringLiteral("You have exceeded the number of spectral match corrections (3) "
                                "supported!"));
        QVERIFY(held->answerWaiting(&page, QMessageBox::Ok));
        // Ends the holding answerer before the next one is made, so that only one of them answers
        // messages.
        held.reset();

        // A refused slot: the rename does not reach the meter, and the page
        // says so and shows what the meter kept.
        kv.simulator->setCommandStatus(47, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 0)).center());
        QVERIFY(SondrelTesting::settled());
        QString told;
        TestSupport::MessageBoxAnswers boxes;
        // Both answers are queued before the press: the editor's OK starts the write whose failure
        // is told.
        boxes.answerNext(QMessageBox::Ok, &told);
        spectralFillNextEditor(QString(), QStringLiteral("Renamed"));
        QTest::mouseClick(
            child<QDialogButtonBox>(&page, "buttonBox")->findChildren<QPushButton *>().last(),
            Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QTRY_VERIFY(!told.isEmpty());
        QVERIFY(SondrelTesting::settled());
        // Only the opening sentence is fixed here; what follows it in the message is left open.
        QVERIFY2(told.startsWith(
                     QStringLiteral("The meter did not keep the spectral match corrections.")),
                 qPrintable(told));
        // The row goes back to the name the meter holds, not the one typed, so the page does not
        // show a rename that was not stored.
        QCOMPARE(list->model()->index(0, 0).data(Qt::UserRole + 100).toString(),
                 QStringLiteral("First"));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so its generated moc code has to be included at
// the end of this same file for the test to link.
VISTREL_TEST(TestCorrectionSpectral)
#include "tst_correctionspectral.moc"

// Every file the suite writes whose text a locale could change, written in
// an English (C) and in a German locale gives the same bytes: the test
// program runs itself twice as a child, with LC_ALL=C and with
// LC_ALL=de_DE.UTF-8, each child making its typed numbers' locale the
// default as the programs do and writing every file into a folder of its
// own; each row then compares its files. Times a file takes from the clock
// (a capture's, an export's) are set aside where the row says so; a row
// whose writer has a clock of its own sets it, and its times must match
// too. The files with no text of their own (the instruments' images, the
// backup, workspace and state archives, reading files) are binary images
// that no locale enters.
#include "calibrationfixture.h"
#include "dialoganswers.h"
#include "exportfiles.h"
#include "fakeconfiguration.h"
#include "inspecttesting.h"

#include <pexarotesting.h>

#include <mendora/inspect/colorimeterinspecteditor.h>
#include <mendora/inspect/inspectreport.h>
#include <mendora/tools/hardwareserializationtool.h>
#include <mendora/tools/toolsmode.h>

#include <amendis/configurationmode.h>
#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/colorfilter.h>
#include <corvane/logging/filedatalogger.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/testing/jobssettled.h>
#include <numbers/typednumber.h>
#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/views/colour/criview.h>
#include <pexaro/views/spectral/spectraltable.h>
#include <pexaro/views/spectral/spectralview.h>
#include <pexaro/views/table/measurementsview.h>
#include <pexaro/views/temporal/flickerview.h>
#include <pexaro/views/temporal/responsetimeview.h>
#include <sondrel/correction/matrixfile.h>
#include <spectrane/corrections/rmatrix.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <tovani/calibration/kvexposurelinearitycalibration.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

char const childFolderVariable[] = "VISTREL_FILEWRITERS_FOLDER";

// Whether a row's times come from the clock: then its files are compared
// with every time of the C locale's forms set aside (a time in another form
// still differs); else the writer's own clock is set and times must match.
enum class Times { Fixed, FromTheClock };

struct Writer
{
    char const *name;
    Times times;
    // Writes the row's files into the folder; false with the reason.
    std::function<bool(QDir const &, QString *)> write;
};

bool writeBytes(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The number typed as a person types it in the locale in force.
QString typed(QString const &written)
{
    return QString(written).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QDateTime const reportTime(QDate(2026, 12, 14), QTime(10, 20, 30));

// The inspection of a served KV-610: a helium line 0.372 nm low, a
// chromaticity against references typed with the locale's mark.
bool writeInspection(QDir const &into, bool page, QString *why)
{
    using namespace MendoraTest;
    IsolatedHome home;
    Calibrator::CalibrationApplication application;
    application.setNamedPath(QStringLiteral("CalibrationStorage"), into.path());
    auto kv = heliumKV610(259.0);
    if (!kv->meter->open()) {
        *why = QStringLiteral("the simulated KV-610 did not open");
        return false;
    }
    Calibrator::ColorimeterInspectEditor editor(&application);
    Calibrator::Ui_ColorimeterInspectEditor *ui = editor.form();
    editor.setClock([] { return reportTime; });
    editor.setMeter(kv->meter);
    if (!meterAnswered()) {
        *why = QStringLiteral("the meter did not answer");
        return false;
    }
    editor.show();
    TestSupport::typeInto(ui->lineEditReferenceY, typed(QStringLiteral("137.05")));
    TestSupport::typeInto(ui->lineEditReferenceCIEx, typed(QStringLiteral("0.3333")));
    TestSupport::typeInto(ui->lineEditReferenceCIEy, typed(QStringLiteral("0.33")));
    TestSupport::typeInto(ui->lineEditReferenceCCT, typed(QStringLiteral("5455.5")));
    TestSupport::typeInto(ui->lineEditReferenceCCTuvDev, typed(QStringLiteral("0.0031")));
    editor.setReading(
        Calibrator::Wavelength,
        Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), spikeAt(259))));
    editor.setReading(Calibrator::Chromaticity,
                      Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                          Spectrane::Tristimulus::fromYxy(50.0, 0.3127, 0.3290),
                          Spectrane::ColorMatchingFunctionType(0), QDateTime())));
    if (page) {
        // The PDF's page as it is rendered; its date is the system locale's
        // short date (the one number the reports leave to the locale).
        QString text = Calibrator::InspectReport(editor.inspectionResult()).page(reportTime);
        text.replace(QLocale::system().toString(reportTime.date(), QLocale::ShortFormat),
                     QStringLiteral("<the locale's date>"));
        return writeBytes(into.filePath(QStringLiteral("page.html")), text.toUtf8());
    }
    MessageBoxAnswers boxes;
    boxes.answerNext(QMessageBox::Cancel);
    QTest::mouseClick(ui->toolButtonPrintReport, Qt::LeftButton);
    return true;
}

// Verify on the Tools mode's hardware serialization tool: the framed
// report in the instrument folder.
bool writeHardwareSerialization(QDir const &into, QString *why)
{
    using namespace MendoraTest;
    IsolatedHome home;
    Calibrator::CalibrationApplication application;
    application.setNamedPath(QStringLiteral("CalibrationStorage"), into.path());
    Calibrator::ToolsMode mode(&application);
    mode.show();
    SimulatedMeter kv(KVImages::kv610("12345"));
    kv.simulator->setHardwareSerialNumber(QByteArray("\x0a\xff\x00\x01\x02\x03", 6));
    if (!kv.meter->open()) {
        *why = QStringLiteral("the simulated KV-610 did not open");
        return false;
    }
    application.meterManager()->setSelectedMeter(kv.meter);
    Calibrator::HardwareSerializationToolStatus *status = nullptr;
    for (QWidget *widget : mode.statusWidgets())
        if (auto *found = qobject_cast<Calibrator::HardwareSerializationToolStatus *>(widget))
            status = found;
    if (!status || !status->verifyButton()->isEnabled()) {
        *why = QStringLiteral("no Verify button to press");
        return false;
    }
    MessageBoxAnswers boxes;
    boxes.answerNext(QMessageBox::Ok);
    QTest::mouseClick(status->verifyButton(), Qt::LeftButton);
    return CorvaneTesting::jobsSettled();
}

// An exposure-linearity calibration of a served KV-610, its zones given
// reference and measured values with decimals: the report beside the
// images written.
bool writeLinearityCalibration(QDir const &into, QString *why)
{
    using namespace CalibrationTest;
    Bench bench;
    Elements elements;
    elements.sensor.maximumExposureMicroseconds = 12500000;
    if (!bench.start(kv610(), elements)) {
        *why = QStringLiteral("the simulated KV-610 did not open");
        return false;
    }
    auto const process = bench.meter->exposureLinearityCalibration()
                             .dynamicCast<Tovani::KVExposureLinearityCalibration>();
    if (!process || !process->initialize()) {
        *why = QStringLiteral("no linearity calibration");
        return false;
    }
    Meter::CalibrationStepPtr const shared = process->steps().value(0);
    auto *step = qobject_cast<Tovani::KVExposureLinearityCalibrationStep *>(shared.data());
    if (!step || !process->initialize(shared)) {
        *why = QStringLiteral("no linearity step");
        return false;
    }
    struct Entry
    {
        int zone;
        double reference, measured;
    };
    for (Entry const &entry : { Entry { 2, 100.25, 99.5 }, Entry { 4, 100.0, 80.125 },
                                Entry { 8, 75.5, 100.0 }, Entry { 9, 100.0, 50.75 } }) {
        step->setReferenceValueFactor(entry.zone, 1.0);
        step->setReferenceValueUnits(entry.zone, QStringLiteral("cd/m2"));
        step->setMeasuredValue(entry.zone, entry.measured);
        step->setReferenceValue(entry.zone, entry.reference);
    }
    step->setTimeStamp(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
    if (!onPool([&] { return process->measure(shared, 4); })) {
        *why = QStringLiteral("the zone was not measured");
        return false;
    }
    Colorimeter::CalibrationFinish const finished
        = process->finishCalibration({ shared }, into.path(), true, Colorimeter::CalibrateMode);
    if (!finished.succeeded)
        *why = finished.cause;
    return finished.succeeded;
}

// The instrument configuration INI of a configuration with real values
// (times, factors, chromaticities), as the configuration mode saves it.
bool writeConfiguration(QDir const &into, QString *why)
{
    using namespace AmendisTesting;
    auto configuration = QSharedPointer<FakeConfiguration>::create();
    configuration->exposureTimes = { { "min0/0", 0.0015 }, { "max0/0", 5.25 } };
    auto reference = QSharedPointer<FakeReferenceData>::create();
    reference->factorySources = { QSharedPointer<FakeSource>::create(
        "Incandescent", 1, Spectrane::Tristimulus(1.0, 0.25, 0.5, 1.5)) };
    double const x = 0.5;
    double const y = 0.31256;
    reference->illuminants = { QSharedPointer<FakeIlluminant>::create(
        "D50", "d50.csv", Spectrane::Tristimulus(x / y, 1.0, (1.0 - x - y) / y)) };
    QString const text
        = Amendis::ConfigurationMode::configurationText(configuration, reference, why);
    return !text.isEmpty()
        && writeBytes(into.filePath(QStringLiteral("instrument.ini")), text.toUtf8());
}

// The calibration matrices' file, as Export Matrices writes it.
bool writeMatrices(QDir const &into, QString *)
{
    QList<Spectrane::RMatrixPtr> const matrices {
        Spectrane::RMatrixPtr(new Spectrane::RMatrix(QStringLiteral("Display 1"), 2, 1.0125,
                                                     -0.0031, 0.25, 0.5, 0.98765, -0.125, 0.0,
                                                     0.0004, 1.5)),
    };
    return writeBytes(into.filePath(QStringLiteral("matrices.csv")),
                      Sondrel::MatrixFile::write(matrices, QLatin1Char(',')))
        && writeBytes(into.filePath(QStringLiteral("matrices.txt")),
                      Sondrel::MatrixFile::write(matrices, QLatin1Char('\t')));
}

// A colour filter's file.
bool writeColorFilter(QDir const &into, QString *)
{
    QVector<double> values;
    for (int i = 0; i <= 80; ++i)
        values << 0.0125 * i;
    auto const filter = Application::ColorFilterPtr::create(
        QStringLiteral("Wratten 80A"), 1.5, Spectrane::Spectrum(380.0, 780.0, 5.0, values));
    return Application::ColorFilter::toFile(filter, into.filePath(QStringLiteral("filter.txt")));
}

// A workspace with a captured measurement, its views and logging.
class CapturedWorkspace
{
public:
    explicit CapturedWorkspace(bool temporal)
        : workspace(fixture.application())
    {
        fixture.application()->loggingManager();
        meter = fixture.addKV900();
        auto *kv = dynamic_cast<Colorimeter::VirtualColorimeter *>(meter.data());
        if (!kv)
            return;
        kv->setMeasurementDelay(0);
        if (temporal) {
            kv->setTemporal(true);
            kv->setTemporalSimulationType(1);
        } else {
            kv->setMode(Colorimeter::VirtualColorimeter::Spectral);
            kv->setCCT(4000);
        }
    }

    bool capture(QString *why)
    {
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        workspace.capture();
        if (!QTest::qWaitFor([&] { return added.count() == 1; }, 20000)) {
            *why = QStringLiteral("the KV-900 measured nothing");
            return false;
        }
        return CorvaneTesting::jobsSettled(fixture.application()->activityManager(), 20000);
    }

    // The view's signed export into the file.
    template<typename View> bool exported(QString const &name, QString const &path, QString *why)
    {
        auto *view = dynamic_cast<View *>(workspace.view(name, 0));
        if (!view) {
            *why = QStringLiteral("no view %1").arg(name);
            return false;
        }
        workspace.resize(1200, 700);
        workspace.show();
        ViewsTesting::DialogAnswers dialogs;
        dialogs.files.answerNext(path);
        view->exportData();
        if (!dialogs.messages().isEmpty()) {
            *why = dialogs.messages().first().text;
            return false;
        }
        return QFileInfo::exists(path);
    }

    PexaroTesting::Fixture fixture;
    Pexaro::ColorimeterWorkspace workspace;
    QSharedPointer<Meter::IMeter> meter;
};

template<typename View> Writer viewExport(char const *name, char const *view, bool temporal)
{
    return { name, Times::FromTheClock, [view, temporal](QDir const &into, QString *why) {
                CapturedWorkspace captured(temporal);
                if (!captured.capture(why))
                    return false;
                return captured.exported<View>(QString::fromLatin1(view),
                                               into.filePath(QStringLiteral("export.csv")), why)
                    && captured.exported<View>(QString::fromLatin1(view),
                                               into.filePath(QStringLiteral("export.txt")), why);
            } };
}

// The Spectrum view's export of one spectrum as a spectral data file.
bool writeSpectralFile(QDir const &into, QString *why)
{
    CapturedWorkspace captured(false);
    if (!captured.capture(why))
        return false;
    auto *view = dynamic_cast<Pexaro::SpectralView *>(
        captured.workspace.view(QStringLiteral("Spectrum"), 0));
    if (!view) {
        *why = QStringLiteral("no Spectrum view");
        return false;
    }
    captured.workspace.show();
    // The spectrum's row picked on the data page, Export on its menu.
    QTableView *table = view->spectrumPanel()->table()->tableView();
    table->selectionModel()->select(table->model()->index(0, 0), QItemSelectionModel::Select);
    std::unique_ptr<QMenu> menu(view->createHeaderMenu(QPoint(1, 1)));
    QAction *exporting = nullptr;
    for (QAction *action : menu ? menu->actions() : QList<QAction *>())
        if (action->text().startsWith(QStringLiteral("Export")))
            exporting = action;
    if (!exporting) {
        *why = QStringLiteral("no Export on the data page's menu");
        return false;
    }
    ViewsTesting::DialogAnswers dialogs;
    dialogs.files.answerNext(into.filePath(QStringLiteral("spectrum.txt")));
    exporting->trigger();
    if (!dialogs.messages().isEmpty()) {
        *why = dialogs.messages().first().text;
        return false;
    }
    return true;
}

// The data log of a capture: every data field of the catalogue selected.
bool writeDataLog(QDir const &into, QString *why)
{
    CapturedWorkspace captured(false);
    Application::LoggingManager *logging = captured.fixture.application()->loggingManager();
    auto const logger = logging->dataLogger(QStringLiteral("FileDataLogger"))
                            .dynamicCast<Application::FileDataLogger>();
    if (!logger) {
        *why = QStringLiteral("no file data logger");
        return false;
    }
    QList<int> ids;
    for (auto const &field : logging->measurementDataFields())
        ids << field->id();
    logging->setSelectedDataFieldIds(ids);
    logger->setFileName(into.filePath(QStringLiteral("log.csv")));
    logger->setEnabled(true);
    logging->setDataLoggingEnabled(true);
    return captured.capture(why) && QTest::qWaitFor([&] {
               return readBytes(into.filePath(QStringLiteral("log.csv"))).count('\n') >= 2;
           });
}

QList<Writer> const &writers()
{
    static QList<Writer> const list {
        { "inspection report", Times::Fixed,
          [](QDir const &into, QString *why) { return writeInspection(into, false, why); } },
        { "inspection PDF page", Times::Fixed,
          [](QDir const &into, QString *why) { return writeInspection(into, true, why); } },
        { "hardware serialization report", Times::FromTheClock, writeHardwareSerialization },
        { "exposure linearity calibration report", Times::Fixed, writeLinearityCalibration },
        { "instrument configuration INI", Times::Fixed, writeConfiguration },
        { "calibration matrices", Times::Fixed, writeMatrices },
        { "colour filter", Times::Fixed, writeColorFilter },
        viewExport<Pexaro::MeasurementsView>("Data view export", "Data", false),
        viewExport<Pexaro::SpectralView>("Spectrum view export", "Spectrum", false),
        viewExport<Pexaro::CRIView>("CRI view export", "CRI", false),
        viewExport<Pexaro::FlickerView>("Flicker view export", "Flicker", true),
        viewExport<Pexaro::ResponseTimeView>("Response Time view export", "Response Time", true),
        { "spectral data file", Times::Fixed, writeSpectralFile },
        { "data log", Times::FromTheClock, writeDataLog },
    };
    return list;
}

// The times of the C locale's forms a clock gives a file: Qt's text date
// layout, ISO 8601, and the catalogue's time and date fields.
QByteArray withoutTimes(QByteArray const &bytes)
{
    static QRegularExpression const times(QStringLiteral(
        "(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
        "\\d{1,2} \\d{2}:\\d{2}:\\d{2} \\d{4}"
        "|\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})?"
        "|\\d{2}:\\d{2}:\\d{2}( [AP]M)?|\\d{2}/\\d{2}/\\d{4}"));
    return QString::fromUtf8(bytes).replace(times, QStringLiteral("<time>")).toUtf8();
}

// A signed export's text before its signature: a text whose times were set
// aside has another signature, which is checked on its own.
QByteArray unsignedText(QByteArray const &bytes)
{
    int const signature = bytes.indexOf("-----BEGIN SIGNATURE-----");
    return signature < 0 ? bytes : bytes.left(signature);
}

// The files of a folder, by their paths under it.
QMap<QString, QByteArray> filesUnder(QString const &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString const path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readBytes(path));
    }
    return files;
}

} // namespace

class TestEveryLocale : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folders;
    // The folder each child wrote into, by locale, and what it said.
    QMap<QString, QString> m_written;
    QMap<QString, QString> m_said;

    static bool inChild() { return qEnvironmentVariableIsSet(childFolderVariable); }

private slots:
    void initTestCase()
    {
        if (inChild())
            return;
        m_folders.reset(new QTemporaryDir);
        for (char const *locale : { "C", "de_DE.UTF-8" }) {
            QString const folder = m_folders->filePath(QString::fromLatin1(locale));
            QVERIFY(QDir().mkpath(folder));
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
            environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
            environment.insert(QStringLiteral("LANGUAGE"),
                               locale[0] == 'C' ? QStringLiteral("C") : QStringLiteral("de"));
            environment.insert(QString::fromLatin1(childFolderVariable), folder);
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        { QStringLiteral("everylocale"), QStringLiteral("writeEveryFile") });
            QVERIFY(child.waitForFinished(900000));
            m_said.insert(QString::fromLatin1(locale), QString::fromUtf8(child.readAll()));
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                     qPrintable(m_said.value(QString::fromLatin1(locale)).right(3000)));
            m_written.insert(QString::fromLatin1(locale), folder);
        }
    }

    // In a child: every row's files, in the locale it was started in (the
    // system's, as the programs take it).
    void writeEveryFile()
    {
        if (!inChild())
            QSKIP("runs in the children of initTestCase");
        Numbers::TypedNumber::showNumbersAsTyped();
        QDir const folder(qEnvironmentVariable(childFolderVariable));
        // The locale must be the one asked for, else the rows prove nothing.
        QVERIFY(writeBytes(folder.filePath(QStringLiteral("decimal mark")),
                           QString(QLocale().decimalPoint()).toUtf8()));
        for (Writer const &writer : writers()) {
            QString const name = QString::fromLatin1(writer.name);
            QVERIFY(QDir().mkpath(folder.filePath(name)));
            QString why;
            if (!writer.write(QDir(folder.filePath(name)), &why))
                QVERIFY(writeBytes(folder.filePath(name + QStringLiteral(".failed")),
                                   (why.isEmpty() ? QStringLiteral("failed") : why).toUtf8()));
        }
    }

    void sameBytesInEveryLocale_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("clock");
        for (Writer const &writer : writers())
            QTest::newRow(writer.name)
                << QString::fromLatin1(writer.name) << (writer.times == Times::FromTheClock);
    }

    void sameBytesInEveryLocale()
    {
        if (inChild())
            QSKIP("compared by the parent");
        QFETCH(QString, name);
        QFETCH(bool, clock);
        QString const c = m_written.value(QStringLiteral("C"));
        QString const german = m_written.value(QStringLiteral("de_DE.UTF-8"));
        QVERIFY(!c.isEmpty() && !german.isEmpty());
        QCOMPARE(readBytes(QDir(c).filePath(QStringLiteral("decimal mark"))), QByteArray("."));
        QCOMPARE(readBytes(QDir(german).filePath(QStringLiteral("decimal mark"))), QByteArray(","));
        for (QString const &folder : { c, german }) {
            QString const failed = QDir(folder).filePath(name + QStringLiteral(".failed"));
            QVERIFY2(!QFileInfo::exists(failed), qPrintable(readBytes(failed)));
        }
        QMap<QString, QByteArray> const inC = filesUnder(QDir(c).filePath(name));
        QMap<QString, QByteArray> const inGerman = filesUnder(QDir(german).filePath(name));
        QVERIFY2(!inC.isEmpty(), "the writer wrote no file");
        QCOMPARE(inGerman.keys(), inC.keys());
        for (auto it = inC.constBegin(); it != inC.constEnd(); ++it) {
            QByteArray const ours = it.value();
            QByteArray const theirs = inGerman.value(it.key());
            QVERIFY2(!ours.isEmpty(), qPrintable(it.key()));
            bool const signature = ours.contains("-----BEGIN SIGNATURE-----");
            if (signature) {
                QVERIFY2(ViewsTesting::verifies(QString::fromUtf8(ours)), qPrintable(it.key()));
                QVERIFY2(ViewsTesting::verifies(QString::fromUtf8(theirs)), qPrintable(it.key()));
            }
            QByteArray const a = clock ? withoutTimes(signature ? unsignedText(ours) : ours) : ours;
            QByteArray const b
                = clock ? withoutTimes(signature ? unsignedText(theirs) : theirs) : theirs;
            if (a != b) {
                // The first line that differs, to say what.
                QList<QByteArray> const linesA = a.split('\n');
                QList<QByteArray> const linesB = b.split('\n');
                int line = 0;
                while (line < linesA.size() && line < linesB.size()
                       && linesA.at(line) == linesB.at(line))
                    ++line;
                QFAIL(qPrintable(QStringLiteral("%1, line %2:\nC:      %3\nde_DE:  %4")
                                     .arg(it.key())
                                     .arg(line + 1)
                                     .arg(QString::fromUtf8(linesA.value(line)).left(300),
                                          QString::fromUtf8(linesB.value(line)).left(300))));
            }
        }
    }
};

VISTREL_TEST(TestEveryLocale)
#include "tst_everylocale.moc"

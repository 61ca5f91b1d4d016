// What Finish does when the calibration folder, the disk or the meter
// cannot take what it would write, and what a failed capture leaves: every
// editor that writes a meter, each brought to Finish against its simulated
// meter over TCP as the operator brings it there.

#include "referenceeditortesting.h"

#include <mendora/editors/absolutecalibrationeditor.h>
#include <mendora/editors/darkcalibrationeditor.h>
#include <mendora/editors/exposurelinearitycalibrationeditor.h>
#include <mendora/editors/offsetcalibrationeditor.h>
#include <mendora/editors/radiometriccalibrationeditor.h>
#include <mendora/editors/rangecalibrationeditor.h>
#include <mendora/editors/wavelengthcalibrationeditor.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>
#include <unwritablefolder.h>

#include <spectrane/spectra/grating.h>
#include <tovani/archive/kvarchive.h>
#include <tovani/archive/kvexposurelinearitycorrectionfactors.h>
#include <tovani/archive/kvphotometriccorrectionfactors.h>
#include <tovani/archive/kvrangecorrectionfactors.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <utils/widgets/elidedlabel.h>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

#include <array>
#include <numeric>

using namespace MendoraTest;

namespace {

enum EditorKind { Dark, Offset, Wavelength, Range, Absolute, Radiometric, ExposureLinearity };
enum Fault { ReadOnlyFolder, FullDisk, MeterRefuses };

// The instrument images the calibrations write, by the read command of
// their family and the transfer index: head, chromaticity, wavelength,
// accessory and aperture corrections.
QList<QPair<short, short>> const writtenImages
    = { { 16, 0 }, { 22, 0 }, { 55, 0 }, { 55, 1 }, { 45, 0 }, { 45, 1 }, { 40, 0 }, { 40, 1 } };

// The commands that store those images in the meter's flash: a status word
// of 0 is the meter refusing.
short const storeCommands[] = { 18, 24, 57, 47, 42 };

// A simulated meter ("12345") over TCP on 127.0.0.1 that can go away and
// come back on the same port with the same images, as a meter unplugged
// and plugged in again.
struct FinishBench
{
    bool start(KVImages::Meter const &meter, KVImages::CalibrationElements const &bench,
               KVSimulator::RecordScript const &records)
    {
        description = meter;
        elements = bench;
        script = records;
        if (!restart())
            return false;
        this->meter = Meter::MeterPtr(new Tovani::KVColorimeter(description.model));
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1:%1").arg(port));
        this->meter->setChannel(channel);
        return this->meter->open();
    }
    bool restart() { return serve(description); }
    // Another model ("KV-410 A00001" in place of a KV-610, "KV-610 12345"
    // in place of a KV-410) answers on the meter's port, with the same
    // elements.
    bool serveAnotherModel()
    {
        return serve(description.modelNumber == 610 ? KVImages::kv410("A00001")
                                                    : KVImages::kv610("12345"));
    }
    bool serve(KVImages::Meter const &served)
    {
        simulator.reset(new KVSimulator(served));
        KVImages::loadCalibrationImages(*simulator, served, elements);
        simulator->setRecordScript(script);
        if (!simulator->listenTcp(port))
            return false;
        port = simulator->port();
        return true;
    }
    ~FinishBench()
    {
        if (meter && meter->isOpen())
            meter->close();
        meter.clear();
        simulator.reset();
    }

    QList<QByteArray> images() const
    {
        QList<QByteArray> found;
        for (auto const &image : writtenImages)
            found << simulator->flashImage(image.first, image.second);
        return found;
    }

    KVImages::Meter description;
    KVImages::CalibrationElements elements;
    KVSimulator::RecordScript script;
    std::unique_ptr<KVSimulator> simulator;
    Meter::MeterPtr meter;
    quint16 port = 0;
};

// An editor brought to the point where its Finish is on.
struct Prepared
{
    std::unique_ptr<Calibrator::ICalibrationEditor> editor;
    Utils::ElidedLabel *title = nullptr;
    QLabel *message = nullptr;
    QString instrument;
    QString report;
    bool writesMeter = true;
    // What a Finish is judged by: the editor's done signals, the meter's
    // images as they were when the editor reached Finish, and the
    // instrument folder the Finish writes into.
    std::unique_ptr<QSignalSpy> done;
    QList<QByteArray> before;
    QString folder;
};

QPushButton *barButton(QWidget *editor, char const *name)
{
    return editor->findChild<QPushButton *>(QLatin1String(name));
}

// The helium lines of a KV-610 whose grating sits at 49.25 mm with the
// 587.56 nm line on pixel 266, where the wavelength calibration finds them.
QList<KVImages::Line> heliumLines()
{
    Spectrane::Grating grating;
    grating.setGratingConfiguration(Spectrane::Grating::Centered);
    grating.setNominalStartWavelength(380.0);
    grating.setNominalEndWavelength(780.0);
    grating.setGratingConstant(600.0);
    grating.setPixelWidth(0.025);
    grating.setSensorElements(512);
    grating.setAlignmentWavelength(587.56);
    grating.setAlignmentWavelengthCenterPixelIndex(266.0);
    grating.setGratingDistance(49.25);
    QString warning;
    grating.gratt_600(warning);
    QVector<float> const map = grating.centerWavelengths();
    QList<KVImages::Line> lines;
    for (double wavelength : { 388.8649, 447.1477, 501.57, 587.5622, 667.815, 706.519, 777.72 }) {
        for (int i = 1; i < map.size(); ++i) {
            if (map[i] >= wavelength) {
                lines.append(
                    { (i - 1) + (wavelength - map[i - 1]) / (map[i] - map[i - 1]), 20000.0, 1.2 });
                break;
            }
        }
    }
    return lines;
}

// A spectral record with one line in the middle of 401 pixels.
KVSimulator::RecordScript oneLineRecords(KVImages::Meter const &meter)
{
    QByteArray const record
        = KVImages::pixelRecord(meter, KVImages::linePixels(401, { { 200.0, 2000.0, 40.0 } }, 1000),
                                QVector<quint16>(401, 1000), KVImages::Conditions());
    return [record](int, short command, QByteArray const &) {
        return command == 12 ? record : QByteArray();
    };
}

// How the meter changes between the capture and Finish: ended and started
// again on the same port with another factor in its image, or written by
// another program over a connection of its own.
enum MeterChange { Restarted, SecondWriter };

// The image a calibration of the bench's meter changes first, by its read
// command and index, and its name in messages.
struct ChangedImage
{
    short code;
    short index;
    QString name;
};

ChangedImage changedImageOf(EditorKind kind)
{
    if (kind == Absolute)
        return { 45, 0, QStringLiteral("accessory correction 1") };
    if (kind == Range)
        return { 16, 0, QStringLiteral("head correction") };
    if (kind == Wavelength)
        return { 55, 0, QStringLiteral("wavelength correction 1") };
    return { 22, 0, QStringLiteral("chromaticity correction") };
}

// The details of the box that refuses a Finish on a meter whose image
// `name` is not the one the calibration was worked out from.
QString changedImageRefusal(QString const &name)
{
    return QStringLiteral("The %1 in the meter changed since this calibration started (the meter "
                          "was restarted, or another program wrote to it), and the new values "
                          "were worked out from what it held before. Start the calibration "
                          "again.\nThe meter was not changed.")
        .arg(name);
}

// The image with the factor the calibration of `kind` works from set to 2:
// the Objective's photometric factor, range A's photopic factor of channel
// A, the first exposure-linearity zone's factor.
QByteArray withFactorTwo(EditorKind kind, QByteArray const &image)
{
    if (kind == Wavelength) {
        // A wavelength image of another calibration of the meter.
        Tovani::KVWavelengthCorrection wavelength(image);
        wavelength.setCalibrationID(2);
        return wavelength.data();
    }
    if (kind == Absolute) {
        Tovani::KVAccessoryRadiometricCorrection accessory(image);
        accessory.setAbsolutePhotometricIntensityFactor(Colorimeter::FactorMode1, 2.0);
        return accessory.data();
    }
    if (kind == Range) {
        Tovani::KVSystemCorrection head(image);
        head.setRangeFactor(0, Colorimeter::PhotopicFilter, 0, 2.f);
        return head.data();
    }
    Tovani::KVChromaticityCorrection chromaticity(image);
    chromaticity.setLinearityFactor(Colorimeter::ExposureLinearity, 0, 2.0,
                                    Colorimeter::PrimarySensor);
    return chromaticity.data();
}

template<typename Set> QSharedPointer<Set> factorSet(Tovani::KVArchive const &archive)
{
    for (int type = 0; type < 16; ++type)
        if (auto const set = archive.correctionFactors(type).dynamicCast<Set>())
            return set;
    return {};
}

// Another program on the same meter sets the same factor to 2 as its
// correction-factor tools do: its own connection, the meter's images
// downloaded, the factor edited and saved into the meter and `folder`.
bool writeAsSecondProgram(quint16 port, QByteArray const &model, EditorKind kind,
                          QString const &folder)
{
    QSharedPointer<Tovani::KVColorimeter> other(new Tovani::KVColorimeter(model));
    Meter::IChannel::ChannelPtr channel
        = Meter::TcpChannel::create(QStringLiteral("127.0.0.1:%1").arg(port));
    other->setChannel(channel);
    if (!other->open())
        return false;
    auto const archive = other->archive().dynamicCast<Tovani::KVArchive>();
    bool saved = false;
    if (archive && archive->download()) {
        if (kind == Absolute) {
            auto const set = factorSet<Tovani::KVPhotometricCorrectionFactors>(*archive);
            for (short i = 0; set && i < set->factorCount(); ++i)
                if (set->factorName(i) == QLatin1String("Objective"))
                    set->setPhotometricFactor(i, 2.0);
            saved = set && set->isModified() && set->save(QDir(folder));
        } else if (kind == Range) {
            auto const set = factorSet<Tovani::KVRangeCorrectionFactors>(*archive);
            if (set)
                set->setRangeFactor(0, Colorimeter::PhotopicFilter, 0, 2.0);
            saved = set && set->isModified() && set->save(QDir(folder));
        } else {
            auto const set = factorSet<Tovani::KVExposureLinearityCorrectionFactors>(*archive);
            if (set)
                set->setExposureLinearityFactor(0, 2.0);
            saved = set && set->isModified() && set->save(QDir(folder));
        }
    }
    other->close();
    return saved;
}

} // namespace

class FinishFaultsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<QTemporaryDir> m_storage;
    std::unique_ptr<FinishBench> m_bench;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    template<typename Editor> Editor *bind(Prepared &prepared, Editor *editor)
    {
        prepared.editor.reset(editor);
        editor->setStorageLocation(m_storage->path());
        editor->ContainsMeter::setMeter(m_bench->meter);
        editor->resize(1100, 800);
        editor->show();
        prepared.title = editor->form()->labelTitle;
        prepared.message = editor->form()->labelMeasurementMessage;
        return editor;
    }

    // The editor of `kind` on its meter, walked to Finish as the operator
    // does: the light source chosen, a capture, the reference typed.
    void prepare(EditorKind kind, Prepared &prepared)
    {
        m_bench.reset(new FinishBench);
        KVImages::CalibrationElements elements;
        switch (kind) {
        case Dark: {
            KVImages::Meter const meter = KVImages::kv410("12345");
            auto records = [meter](int, short command, QByteArray const &setup) {
                return command == 20 ? KVImages::darkCountsRecord(meter, setup) : QByteArray();
            };
            QVERIFY(m_bench->start(meter, elements, records));
            auto *editor
                = bind(prepared, new Calibrator::DarkCalibrationEditor(application(), nullptr));
            prepared.instrument = QStringLiteral("41012345");
            prepared.report = QStringLiteral("DarkCal41012345.txt");
            QVERIFY(clickReferenceEditorButton(editor, "pushButtonNext"));
            QVERIFY(captureForEditor(m_bench->meter, *editor));
            break;
        }
        case Offset: {
            KVImages::Meter const meter = KVImages::kv610("12345");
            QVERIFY(m_bench->start(meter, elements, oneLineRecords(meter)));
            auto *editor
                = bind(prepared, new Calibrator::OffsetCalibrationEditor(application(), nullptr));
            prepared.instrument = QStringLiteral("61012345");
            prepared.report = QStringLiteral("HardwarePerformance61012345.txt");
            prepared.writesMeter = false;
            QVERIFY(clickReferenceEditorButton(editor, "pushButtonNext"));
            QVERIFY(captureForEditor(m_bench->meter, *editor));
            break;
        }
        case Wavelength: {
            KVImages::Meter const meter = KVImages::kv610("12345");
            elements.bandwidths = { { "5 nm", 0 } };
            QList<KVImages::Line> const lines = heliumLines();
            auto records = [meter, lines](int, short command, QByteArray const &) {
                if (command != 12)
                    return QByteArray();
                KVImages::Conditions conditions;
                conditions.exposureMicroseconds = 250000;
                return KVImages::pixelRecord(meter, KVImages::linePixels(512, lines, 1000),
                                             QVector<quint16>(512, 1000), conditions);
            };
            QVERIFY(m_bench->start(meter, elements, records));
            auto *editor = bind(
                prepared, new Calibrator::WavelengthCalibrationEditor(application(), nullptr));
            prepared.instrument = QStringLiteral("61012345");
            prepared.report = QStringLiteral("WavCal61012345.txt");
            QVERIFY(clickReferenceEditorButton(editor, "pushButtonNext"));
            QVERIFY(captureForEditor(m_bench->meter, *editor));
            break;
        }
        case Range: {
            KVImages::Meter const meter = KVImages::kv410("12345");
            elements.ranges = { { "A", 0 } };
            elements.sensor.overloadCounts = 928000;
            auto records = [meter](int, short command, QByteArray const &) {
                if (command != 20)
                    return QByteArray();
                quint32 const p = 464000;
                float const y = 80.f;
                return KVImages::filterRecord(meter, { p, p / 2, p / 2 }, { 0, 0, 0 },
                                              { y * 1.1f, y, y * 1.3f }, { y * 1.1f, y, y * 1.3f });
            };
            QVERIFY(m_bench->start(meter, elements, records));
            addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
            auto *editor
                = bind(prepared, new Calibrator::RangeCalibrationEditor(application(), nullptr));
            prepared.instrument = QStringLiteral("41012345");
            prepared.report = QStringLiteral("RangeCal41012345.txt");
            chooseLightSource(editor->form()->pushButtonSelectLightSource,
                              QStringLiteral("Lamp 2856 K"));
            QVERIFY(clickReferenceEditorButton(editor, "pushButtonNext"));
            QVERIFY(captureForEditor(m_bench->meter, *editor));
            typeInto(editor->form()->lineEditCorrection, QStringLiteral("350"));
            break;
        }
        case Absolute: {
            KVImages::Meter const meter = KVImages::kv610("12345");
            QVERIFY(m_bench->start(meter, elements, oneLineRecords(meter)));
            addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
            auto *editor
                = bind(prepared, new Calibrator::AbsoluteCalibrationEditor(application(), nullptr));
            prepared.instrument = QStringLiteral("61012345");
            prepared.report = QStringLiteral("AbsCal61012345.txt");
            chooseLightSource(editor->form()->pushButtonSelectLightSource,
                              QStringLiteral("Lamp 2856 K"));
            QVERIFY(clickReferenceEditorButton(editor, "pushButtonNext"));
            QVERIFY(captureForEditor(m_bench->meter, *editor));
            typeInto(editor->form()->lineEditCorrection, QStringLiteral("29200"));
            break;
        }
        case Radiometric: {
            KVImages::Meter const meter = KVImages::kv610("12345");
            elements.apertures = { { "1 deg", 0, 0, 0 }, { "2 deg", 1, 0, 0 } };
            QVERIFY(m_bench->start(meter, elements, oneLineRecords(meter)));
            addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
            auto *editor = bind(
                prepared, new Calibrator::RadiometricCalibrationEditor(application(), nullptr));
            prepared.instrument = QStringLiteral("61012345");
            prepared.report = QStringLiteral("RelCal61012345.txt");
            QCoreApplication::processEvents();
            QCheckBox *first = nullptr;
            for (QCheckBox *box : editor->form()->pageSelectSteps->stepBoxes())
                if (box->text() == QStringLiteral("1 deg Aperture"))
                    first = box;
            QVERIFY(first);
            QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier,
                              QPoint(8, first->height() / 2));
            QVERIFY(clickReferenceEditorButton(editor, "pushButtonNext"));
            chooseLightSource(editor->form()->pushButtonSelectLightSource,
                              QStringLiteral("Lamp 2856 K"));
            QVERIFY(clickReferenceEditorButton(editor, "pushButtonNext"));
            QVERIFY(captureForEditor(m_bench->meter, *editor));
            break;
        }
        case ExposureLinearity: {
            KVImages::Meter meter = KVImages::kv610("12345");
            meter.maximumExposureMicroseconds = 12500000;
            elements.sensor.maximumExposureMicroseconds = 12500000;
            elements.sensor.lowCounts = 2000;
            elements.sensor.highCounts = 3000;
            elements.sensor.overloadCounts = 4000;
            elements.sensor.idealCounts = 2500;
            QVERIFY(m_bench->start(meter, elements, oneLineRecords(meter)));
            auto *editor
                = bind(prepared,
                       new Calibrator::ExposureLinearityCalibrationEditor(application(), nullptr));
            prepared.instrument = QStringLiteral("61012345");
            prepared.report = QStringLiteral("LinCal61012345.txt");
            QVERIFY(clickReferenceEditorButton(editor, "pushButtonNext"));
            for (int zone = 0; zone < 4; ++zone) {
                QVERIFY(captureForEditor(m_bench->meter, *editor));
                typeInto(editor->form()->lineEditCorrection, QStringLiteral("50"));
                if (zone < 3)
                    QVERIFY(clickReferenceEditorButton(editor, "pushButtonNext"));
            }
            break;
        }
        }
        QVERIFY(prepared.editor);
        QVERIFY(barButton(prepared.editor.get(), "pushButtonFinish")->isEnabled());
        prepared.done.reset(
            new QSignalSpy(prepared.editor.get(), &Calibrator::ICalibrationEditor::done));
        prepared.before = m_bench->images();
        prepared.folder = m_storage->path() + QLatin1Char('/') + prepared.instrument;
    }

    // Clicks Finish and answers the box; its text, title and details.
    void finishThroughTheBox(Prepared &prepared, QString *text, QString *title,
                             QString *informative)
    {
        MessageBoxAnswers boxes;
        boxes.answerNext(QMessageBox::Ok, text, title);
        QTest::mouseClick(barButton(prepared.editor.get(), "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(prepared.editor.get()));
        if (boxes.count() > 0)
            *informative = boxes.last().box.informativeText;
    }

    static void addEditorRows(bool writersOnly)
    {
        QList<QPair<char const *, EditorKind>> const editors
            = { { "dark", Dark },
                { "offset", Offset },
                { "wavelength", Wavelength },
                { "range", Range },
                { "absolute", Absolute },
                { "radiometric", Radiometric },
                { "exposure linearity", ExposureLinearity } };
        for (auto const &editor : editors) {
            if (writersOnly && editor.second == Offset)
                continue;
            QTest::newRow(editor.first) << int(editor.second);
        }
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
        m_bench.reset();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
    }

    // A folder that takes no file, a disk that takes no more (a file-size
    // limit far below the files), a meter that refuses to store, one after
    // the other on the same captured editor: each Finish writes nothing into
    // the meter, the box says what failed and that the meter was not
    // changed, and the editor keeps what was captured; with the faults gone,
    // Finish calibrates.
    void storageAndMeterFaults_data()
    {
        QTest::addColumn<int>("kind");
        addEditorRows(false);
    }

    void storageAndMeterFaults()
    {
        QFETCH(int, kind);
        Prepared prepared;
        prepare(EditorKind(kind), prepared);
        if (QTest::currentTestFailed())
            return;
        QList<Fault> faults { ReadOnlyFolder, FullDisk };
        if (prepared.writesMeter)
            faults << MeterRefuses;
        for (Fault fault : faults) {
            QString text, title, informative;
            if (fault == ReadOnlyFolder) {
                UnwritableFolder unwritable(prepared.folder);
                // Root without the right to mark a folder immutable (a
                // container) writes it from the pool's threads whatever its
                // modes: there is no read-only folder to try then.
                if (!unwritable.holds()) {
                    qWarning("No folder can be made unwritable for every thread here: the "
                             "read-only folder is not tried.");
                    continue;
                }
                finishThroughTheBox(prepared, &text, &title, &informative);
            } else if (fault == FullDisk) {
                Testing::FileSizeLimit limit(100);
                QVERIFY(limit.isActive());
                finishThroughTheBox(prepared, &text, &title, &informative);
            } else {
                for (short store : storeCommands)
                    m_bench->simulator->setCommandStatus(store, 0);
                finishThroughTheBox(prepared, &text, &title, &informative);
                for (short store : storeCommands)
                    m_bench->simulator->setCommandStatus(store, 1);
            }
            QString const row = QStringLiteral("fault %1: %2").arg(fault).arg(informative);
            QCOMPARE(text, QStringLiteral("An error occurred while updating calibration"));
            QCOMPARE(title, prepared.title->fullText());
            QVERIFY2(informative.contains(QStringLiteral("\nThe meter was not changed.")),
                     qPrintable(row));
            if (fault == MeterRefuses)
                QVERIFY2(informative.startsWith(QStringLiteral("The meter did not take the ")),
                         qPrintable(row));
            else
                QVERIFY2(informative.contains(prepared.folder), qPrintable(row));
            QCOMPARE(m_bench->images(), prepared.before);
            QCOMPARE(prepared.done->count(), 0);
            // Finish comes back for another try once the box is answered.
            QTRY_VERIFY(barButton(prepared.editor.get(), "pushButtonFinish")->isEnabled());
            QStringList const left = QDir(prepared.folder).entryList(QDir::Files | QDir::Hidden);
            if (fault == MeterRefuses) {
                // The report was written first and now says what happened;
                // no copy of an image the meter does not hold stays.
                QCOMPARE(left, QStringList { prepared.report });
                QFile report(prepared.folder + QLatin1Char('/') + prepared.report);
                QVERIFY(report.open(QIODevice::ReadOnly));
                QVERIFY(report.readAll().contains("\n*** The meter was not changed: The meter "
                                                  "did not take the "));
            } else {
                QCOMPARE(left, QStringList());
            }
        }

        QTest::mouseClick(barButton(prepared.editor.get(), "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(prepared.editor.get()));
        QCOMPARE(prepared.done->count(), 1);
        QCOMPARE(m_bench->images() != prepared.before, prepared.writesMeter);
        QVERIFY(QFile::exists(prepared.folder + QLatin1Char('/') + prepared.report));
    }

    // A meter that answers every request 300 ms late: Finish reads its
    // images back, writes the files and the meter and reads again while the
    // window goes on. A 50 ms timer of the window's thread never waits a
    // second; the bar is off and says that the calibration is being written
    // into the meter; Finish asked again meanwhile starts nothing. At the
    // end the editor is done, without a box, the meter holds new images and
    // the report is in the instrument folder.
    void finishLeavesTheWindowFree_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("wavelength") << int(Wavelength);
        QTest::newRow("range") << int(Range);
        QTest::newRow("absolute") << int(Absolute);
    }

    void finishLeavesTheWindowFree()
    {
        QFETCH(int, kind);
        Prepared prepared;
        prepare(EditorKind(kind), prepared);
        if (QTest::currentTestFailed())
            return;
        Calibrator::ICalibrationEditor *editor = prepared.editor.get();
        MessageBoxAnswers boxes;
        m_bench->simulator->setReplyDelay(300);

        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer ticks;
        ticks.setInterval(50);
        connect(&ticks, &QTimer::timeout, [&clock, &last, &longest] {
            qint64 const now = clock.elapsed();
            longest = qMax(longest, now - last);
            last = now;
        });
        ticks.start();
        QTest::mouseClick(barButton(editor, "pushButtonFinish"), Qt::LeftButton);
        auto *working = editor->findChild<QLabel *>(QStringLiteral("labelWorking"));
        QVERIFY2(working && working->isVisible(), "nothing says what the editor does");
        QCOMPARE(working->text(), QStringLiteral("Writing the calibration into the meter\u2026"));
        for (char const *name :
             { "pushButtonFinish", "pushButtonCancel", "pushButtonPrevious", "pushButtonReset" })
            QVERIFY2(!barButton(editor, name)->isEnabled(), name);
        screenshot(editor, QStringLiteral("finishing-%1.png").arg(QTest::currentDataTag()));
        // Finish reached another way (a key, a script) while one runs.
        editor->finish();
        QVERIFY(finishEnded(editor));
        longest = qMax(longest, clock.elapsed() - last);
        ticks.stop();
        QVERIFY2(longest < 1000,
                 qPrintable(QStringLiteral("the window waited %1 ms").arg(longest)));

        QCOMPARE(boxes.count(), 0);
        QCOMPARE(prepared.done->count(), 1);
        QVERIFY(!editor->findChild<QLabel *>(QStringLiteral("labelWorking")));
        QVERIFY(m_bench->images() != prepared.before);
        QVERIFY(QFile::exists(prepared.folder + QLatin1Char('/') + prepared.report));
    }

    // A capture that fails after a good one: the readings of the good one
    // are still in the step, yet Next and Finish go off and the page says
    // why; a good capture again brings Finish back. The offset check, which
    // writes nothing into the meter, keeps Finish: its report records the
    // failure.
    void failedCaptures_data()
    {
        QTest::addColumn<int>("kind");
        addEditorRows(false);
    }

    void failedCaptures()
    {
        QFETCH(int, kind);
        Prepared prepared;
        prepare(EditorKind(kind), prepared);
        if (QTest::currentTestFailed())
            return;
        QWidget *editor = prepared.editor.get();
        // "Weak light": the meter's measurement status -305.
        m_bench->simulator->setMeasurementCode(-305);
        QVERIFY(captureForEditor(m_bench->meter, *prepared.editor));
        QTRY_COMPARE(barButton(editor, "pushButtonFinish")->isEnabled(),
                     EditorKind(kind) == Offset);
        QVERIFY(!barButton(editor, "pushButtonNext")->isEnabled());
        QTRY_COMPARE(prepared.message->text(), QStringLiteral("The capture failed: Weak light"));
        QVERIFY(prepared.message->isVisible());
        QVERIFY(!prepared.editor->currentStep()->captureFailure().isEmpty());
        screenshot(editor, QStringLiteral("failed-capture-%1.png").arg(QTest::currentDataTag()));

        m_bench->simulator->setMeasurementCode(0);
        QVERIFY(captureForEditor(m_bench->meter, *prepared.editor));
        QTRY_VERIFY(barButton(editor, "pushButtonFinish")->isEnabled());
        QVERIFY(prepared.editor->currentStep()->captureFailure().isEmpty());
    }

    // The meter changes between the capture and Finish: it is ended and
    // started again on the same port (the connection comes back by
    // itself) holding another factor in the image the calibration changes,
    // or another program sets that factor through its own connection.
    // Finish reads the image again, finds it is not the one the calibration
    // was worked out from, and writes nothing: the meter's images stay as
    // they are now, no file is left, and the box names the image and says
    // to start again; so does Finish pressed again.
    void changedMeter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("change");
        QList<QPair<char const *, EditorKind>> const editors
            = { { "absolute", Absolute },
                { "range", Range },
                { "exposure linearity", ExposureLinearity } };
        for (auto const &editor : editors) {
            QTest::addRow("%s, restarted", editor.first) << int(editor.second) << int(Restarted);
            QTest::addRow("%s, second writer", editor.first)
                << int(editor.second) << int(SecondWriter);
        }
        // The wavelength calibration writes its whole image: no set of
        // Correction Factors holds a part of it.
        QTest::addRow("wavelength, restarted") << int(Wavelength) << int(Restarted);
    }

    void changedMeter()
    {
        QFETCH(int, kind);
        QFETCH(int, change);
        Prepared prepared;
        prepare(EditorKind(kind), prepared);
        if (QTest::currentTestFailed())
            return;
        ChangedImage const changed = changedImageOf(EditorKind(kind));
        QByteArray const started = m_bench->simulator->flashImage(changed.code, changed.index);
        QVERIFY(!started.isEmpty());
        if (change == Restarted) {
            m_bench->simulator.reset();
            QVERIFY(m_bench->restart());
            m_bench->simulator->setImage(changed.code, changed.index,
                                         withFactorTwo(EditorKind(kind), started));
        } else {
            QTemporaryDir other;
            QVERIFY(writeAsSecondProgram(m_bench->port, m_bench->description.model,
                                         EditorKind(kind), other.path()));
        }
        QVERIFY(m_bench->simulator->flashImage(changed.code, changed.index) != started);
        QList<QByteArray> const before = m_bench->images();
        QString text, title, informative;
        finishThroughTheBox(prepared, &text, &title, &informative);
        QString const refusal = changedImageRefusal(changed.name);
        // Finish again is refused alike: the factors were worked out from
        // what the meter no longer holds.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (attempt > 0) {
                QTRY_VERIFY(barButton(prepared.editor.get(), "pushButtonFinish")->isEnabled());
                finishThroughTheBox(prepared, &text, &title, &informative);
            }
            QCOMPARE(text, QStringLiteral("An error occurred while updating calibration"));
            QCOMPARE(informative, refusal);
            QCOMPARE(m_bench->images(), before);
            QCOMPARE(prepared.done->count(), 0);
            QCOMPARE(QDir(prepared.folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }

    // The head correction in the meter carries, in one of its emulation
    // blocks, a size word other than the one the host's record sets on any
    // image it takes (as a meter may hold from its factory, or a second
    // program leaves): the record of it is the same, so the range
    // calibration worked out from the record is written, and the meter then
    // holds the host's words. Compared byte for byte, every calibration of
    // that meter was refused as a changed meter.
    void blockWordsOfTheRecordAreNoChange()
    {
        Prepared prepared;
        prepare(Range, prepared);
        if (QTest::currentTestFailed())
            return;
        ChangedImage const changed = changedImageOf(Range);
        QByteArray const started = m_bench->simulator->flashImage(changed.code, changed.index);
        // The size word of the sixth emulation block (64 bytes each from
        // byte 364), little-endian 64.
        int const sizeWord = 364 + 5 * 64;
        QVERIFY(started.size() > sizeWord + 1);
        QCOMPARE(quint8(started.at(sizeWord)), quint8(64));
        QByteArray odd = started;
        odd[sizeWord] = char(0x72);
        odd[sizeWord + 1] = char(0x72);
        m_bench->simulator->setImage(changed.code, changed.index, odd);
        // A refusal's box is answered, and read below.
        MessageBoxAnswers boxes(MessageBoxAnswers::DefaultButton);
        QTest::mouseClick(barButton(prepared.editor.get(), "pushButtonFinish"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(prepared.done->count() == 1 || boxes.count() > 0, 60000);
        QVERIFY2(boxes.count() == 0, qPrintable(boxes.texts().join(QLatin1Char('\n'))));
        QVERIFY(finishEnded(prepared.editor.get()));
        QCOMPARE(prepared.done->count(), 1);
        QByteArray const written = m_bench->simulator->flashImage(changed.code, changed.index);
        QVERIFY(written != odd && written != started);
        QCOMPARE(quint8(written.at(sizeWord)), quint8(64));
        QCOMPARE(quint8(written.at(sizeWord + 1)), quint8(0));
    }

    // The meter is reopened under an open calibration, as a user does after
    // the box of a lost meter (METERS row, Disconnect, Connect): another
    // model now answers on its address, or the same meter was restarted
    // holding another factor in the image the calibration changes. Nothing
    // crashes and the editor keeps its steps and readings. The restarted
    // meter's Finish is refused naming the image (the factors were worked
    // from the one it held at the capture: writing them would put twice the
    // factor in), the other model gets nothing and the page names both
    // meters; with the calibration's own meter back, Finish writes what was
    // captured.
    void reopenedMeter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("anotherModel");
        QList<QPair<char const *, EditorKind>> const editors
            = { { "absolute", Absolute },
                { "range", Range },
                { "exposure linearity", ExposureLinearity },
                { "wavelength", Wavelength } };
        for (auto const &editor : editors) {
            QTest::addRow("%s, another model", editor.first) << int(editor.second) << true;
            QTest::addRow("%s, other images", editor.first) << int(editor.second) << false;
        }
    }

    void reopenedMeter()
    {
        QFETCH(int, kind);
        QFETCH(bool, anotherModel);
        Prepared prepared;
        prepare(EditorKind(kind), prepared);
        if (QTest::currentTestFailed())
            return;
        Calibrator::ICalibrationEditor *editor = prepared.editor.get();
        QList<Meter::CalibrationStepPtr> const steps = editor->steps();
        QList<int> readings;
        for (Meter::CalibrationStepPtr const &step : steps)
            readings << step->readingCount();
        QVERIFY(std::accumulate(readings.cbegin(), readings.cend(), 0) > 0);
        ChangedImage const changed = changedImageOf(EditorKind(kind));
        QByteArray const started = m_bench->simulator->flashImage(changed.code, changed.index);
        QVERIFY(!started.isEmpty());

        QVERIFY(m_bench->meter->close());
        m_bench->simulator.reset();
        if (anotherModel) {
            QVERIFY(m_bench->serveAnotherModel());
        } else {
            QVERIFY(m_bench->restart());
            m_bench->simulator->setImage(changed.code, changed.index,
                                         withFactorTwo(EditorKind(kind), started));
        }
        QList<QByteArray> const before = m_bench->images();
        QVERIFY(m_bench->meter->open());
        QCoreApplication::processEvents();
        QPushButton *finish = barButton(editor, "pushButtonFinish");
        auto keptCaptures = [&] {
            QList<int> now;
            for (Meter::CalibrationStepPtr const &step : editor->steps())
                now << step->readingCount();
            return editor->steps() == steps && now == readings;
        };
        QTRY_VERIFY(keptCaptures());

        if (!anotherModel) {
            QTRY_VERIFY(finish->isEnabled());
            QString text, title, informative;
            finishThroughTheBox(prepared, &text, &title, &informative);
            QCOMPARE(text, QStringLiteral("An error occurred while updating calibration"));
            QCOMPARE(informative, changedImageRefusal(changed.name));
            QCOMPARE(m_bench->images(), before);
            QCOMPARE(prepared.done->count(), 0);
            QCOMPARE(QDir(prepared.folder).entryList(QDir::Files | QDir::Hidden), QStringList());
            QVERIFY(keptCaptures());
            return;
        }
        bool const spectral = m_bench->description.modelNumber == 610;
        QString const own
            = spectral ? QStringLiteral("KV-610 12345") : QStringLiteral("KV-410 12345");
        QString const other
            = spectral ? QStringLiteral("KV-410 A00001") : QStringLiteral("KV-610 12345");
        QTRY_COMPARE(prepared.message->text(),
                     QStringLiteral("The meter on this connection is now %1, not %2, the meter "
                                    "this calibration was captured with: nothing is captured from "
                                    "it or written into it. What was captured is kept: connect %2 "
                                    "again to go on (double-click its row under METERS and press "
                                    "Connect), or press Cancel.")
                         .arg(other, own));
        QVERIFY(prepared.message->isVisible());
        QVERIFY(!finish->isEnabled());
        QTest::mouseClick(finish, Qt::LeftButton);
        QCOMPARE(prepared.done->count(), 0);
        QCOMPARE(m_bench->images(), before);
        screenshot(editor, QStringLiteral("another-model-%1.png").arg(QTest::currentDataTag()));

        // The calibration's own meter back on the address, as it was.
        QVERIFY(m_bench->meter->close());
        m_bench->simulator.reset();
        QVERIFY(m_bench->restart());
        QList<QByteArray> const ownImages = m_bench->images();
        QVERIFY(m_bench->meter->open());
        QTRY_VERIFY(finish->isEnabled());
        QVERIFY(keptCaptures());
        QTest::mouseClick(finish, Qt::LeftButton);
        QVERIFY(finishEnded(editor));
        QCOMPARE(prepared.done->count(), 1);
        QVERIFY(m_bench->images() != ownImages);
    }

    // The meter goes away between the capture and Finish: the box names
    // the lost meter and writes nothing; the editor keeps what was
    // captured, Finish stays off until the meter is back, and then
    // calibrates without a new capture.
    void lostMeter_data()
    {
        QTest::addColumn<int>("kind");
        addEditorRows(true);
    }

    void lostMeter()
    {
        QFETCH(int, kind);
        Prepared prepared;
        prepare(EditorKind(kind), prepared);
        if (QTest::currentTestFailed())
            return;
        m_bench->simulator.reset();
        QString text, title, informative;
        finishThroughTheBox(prepared, &text, &title, &informative);
        QCOMPARE(text, QStringLiteral("An error occurred while updating calibration"));
        QVERIFY2(informative.contains(QStringLiteral("The connection to the meter was lost"))
                     || informative.startsWith(QStringLiteral("The meter is not connected.")),
                 qPrintable(informative));
        QVERIFY2(informative.contains(QStringLiteral("The meter was not changed.")),
                 qPrintable(informative));
        QVERIFY2(informative.endsWith(
                     QStringLiteral("What was captured is kept: reconnect the meter "
                                    "(double-click its row under METERS and press Connect) and "
                                    "press Finish again.")),
                 qPrintable(informative));
        QCOMPARE(prepared.done->count(), 0);
        QTRY_VERIFY(!m_bench->meter->isOpen());
        QTRY_COMPARE(prepared.message->text(), Calibrator::ICalibrationEditor::meterAwayText());
        // The page says how to reconnect, not only that one should.
        QVERIFY2(prepared.message->text().contains(
                     QStringLiteral("double-click its row under METERS and press Connect")),
                 qPrintable(prepared.message->text()));
        QVERIFY(prepared.message->isVisible());
        QVERIFY(!barButton(prepared.editor.get(), "pushButtonFinish")->isEnabled());
        screenshot(prepared.editor.get(),
                   QStringLiteral("meter-away-%1.png").arg(QTest::currentDataTag()));
        // No copy of an image the meter does not hold.
        for (QString const &name : QDir(prepared.folder).entryList(QDir::Files))
            QVERIFY2(name == prepared.report, qPrintable(name));

        QVERIFY(m_bench->restart());
        QVERIFY(m_bench->meter->open());
        QTRY_VERIFY(barButton(prepared.editor.get(), "pushButtonFinish")->isEnabled());
        QTest::mouseClick(barButton(prepared.editor.get(), "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(prepared.editor.get()));
        QCOMPARE(prepared.done->count(), 1);
        QVERIFY(m_bench->images() != prepared.before);
    }
};

VISTREL_TEST(FinishFaultsTest)
#include "tst_finishfaults.moc"

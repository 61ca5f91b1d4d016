/*
 * Runs the colorimeter workspace's archive code from both ends: workspaces are filled, saved and
 * opened again in fresh ones, and archives built by hand are opened or imported and checked value
 * by value. The helpers at the top turn lists of maps into the bytes of a measurements entry, so
 * that such an archive can hold forms a save would not write, such as a key that comes twice. In
 * these tables objects name each other by position, which ties the record list, the properties and
 * the expected values together. The remaining tests cover numbering after an open, the import
 * command and saves that fail.
 */
#include "pexarotesting.h"
#include "testing_archives.h"

#include <corvane/shell/iview.h>
#include <pexaro/core/absorptancemeasurement.h>
#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/core/contrastmeasurement.h>
#include <pexaro/core/gammameasurement.h>
#include <pexaro/core/labmeasurement.h>
#include <pexaro/core/luvmeasurement.h>
#include <pexaro/core/opticaldensitymeasurement.h>
#include <pexaro/core/reflectancemeasurement.h>
#include <pexaro/core/standardmeasurement.h>
#include <pexaro/core/transmittancemeasurement.h>
#include <pexaro/core/zipdataserializer.h>
#include <pexaro/views/common/viewstate.h>

#include <colorimeter/readings.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproject.h>

#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/temporal.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <QAction>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Pexaro;

namespace {

// Only standard output comes back, so callers judge a tool by its text and not by its exit code. A
// program that has not finished within 20 seconds, or could not be started, gives the marker text,
// which matches none of the expected outputs.
QByteArray run(QString const &program, QStringList const &arguments, QString const &folder = {})
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return QByteArray("<timeout>");
    return process.readAllStandardOutput();
}

// A file that cannot be opened reads as empty, the same as an empty file. A caller that compares
// contents must therefore first check that its reference bytes are not empty, as failingSaves
// does.
QByteArray contentOf(QString const &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The range 380 to 780 in steps of 5 has 81 points, the same grid as spectrumData.
Spectrane::Spectrum flat(double value)
{
    return Spectrane::Spectrum(380.0, 780.0, 5.0, value);
}

// A saved state of the CRI view: its page and whether its list shows.
QByteArray criState(int mode, bool list)
{
    // The keys and the short values have to match what the view itself reads, since the test
    // passes these bytes to restoreState and later compares them with the bytes of saveState.
    QVariantMap map;
    map.insert(QStringLiteral("CRIViewMode"), Pexaro::Internal::ViewState::shortValue(mode));
    map.insert(QStringLiteral("IsDataViewVisible"),
               Pexaro::Internal::ViewState::shortValue(list ? 1 : 0));
    return Pexaro::Internal::ViewState::write(map);
}

// Gives a null reading both for a null measurement and for an object that is not an
// Application::Measurement, so callers can test the result without a check of their own.
Meter::IReadingPtr readingOf(Application::IMeasurementPtr const &measurement)
{
    auto m = qSharedPointerObjectCast<Application::Measurement>(measurement);
    return m ? m->reading() : Meter::IReadingPtr();
}

QStringList names(Application::MeasurementProject const &project)
{
    QStringList list;
    for (Application::IMeasurementPtr const &m : project.measurements())
        list << m->name();
    return list;
}

// Compares two workspaces through their data fields, so a new column is covered without a change
// here. The fields are paired by position: both workspaces must offer the same ones in the same
// order. A failed check returns from this helper alone; the calling test is marked as failed but
// runs on.
void compareColumns(ColorimeterWorkspace const &saved, ColorimeterWorkspace const &opened)
{
    Application::IMeasurementList const a = saved.project()->measurements();
    Application::IMeasurementList const b = opened.project()->measurements();
    // The sizes are compared first because the loop indexes both lists with the positions of the
    // saved one.
    QCOMPARE(b.size(), a.size());
    QList<Application::MeasurementDataFieldPtr> const fa = saved.fields();
    QList<Application::MeasurementDataFieldPtr> const fb = opened.fields();
    for (int i = 0; i < a.size(); ++i) {
        QCOMPARE(b.at(i)->name(), a.at(i)->name());
        for (int c = 0; c < fa.size(); ++c)
            QVERIFY2(fb.at(c)->data(b.at(i), false) == fa.at(c)->data(a.at(i), false),
                     qPrintable(QStringLiteral("%1 column %2").arg(i).arg(fa.at(c)->name())));
    }
}

// The bytes of a variant in the archive's data stream.
QByteArray variantBytes(QVariant const &value)
{
    // The stream version decides how a variant is laid out. It must be the one measurementsEntry
    // sets, because these bytes are spliced into that stream as they are.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << value;
    return bytes;
}

// A measurements entry whose map has these entries in this order (a key as
// often as it comes), each value the bytes of a variant.
QByteArray measurementsEntry(QList<QPair<QString, QByteArray>> const &entries)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    // The first two numbers are the header that savedKV900ReadingsReopenEqual finds in a saved
    // file: e71a7c5a, then 00000001. The count after them is how QDataStream starts a map. It
    // counts pairs and not distinct keys, so four properties and a table written twice give 6.
    stream << qint32(0xE71A7C5A) << qint32(1) << quint32(entries.size());
    for (auto const &entry : entries) {
        stream << entry.first;
        // Raw, because streaming a QByteArray would put its length in front and the reader would
        // take that length for the start of the variant.
        stream.writeRawData(entry.second.constData(), entry.second.size());
    }
    return bytes;
}

// One object of the table: its class name as a byte array, by which the reader picks the class to
// build, and its fields by name.
QVariant record(QByteArray const &type, QVariantMap const &data)
{
    return QVariantMap { { QStringLiteral("Type"), type }, { QStringLiteral("Data"), data } };
}

// Each value is computed from its index and not by adding up steps, so a test that calls this
// again with the same arguments gets the same doubles. For example, numbers(81, 0.1, 0.01) runs
// from 0.1 to about 0.9.
QVariantList numbers(int count, double first, double step)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(first + i * step);
    return list;
}

// The number of amplitudes has to fit the range: (780 - 380) / 5 + 1 = 81. Change one of the four
// fields and the others must follow.
QVariantMap spectrumData(double first, double step)
{
    return { { QStringLiteral("Start"), 380.0 },
             { QStringLiteral("End"), 780.0 },
             { QStringLiteral("Delta"), 5.0 },
             { QStringLiteral("Amplitudes"), numbers(81, first, step) } };
}

// The 9 milliseconds matter: a reader that kept whole seconds only would fail the time stamp
// checks.
QDateTime const handMadeStamp(QDate(2023, 4, 5), QTime(6, 7, 8, 9));

// The object table of the hand-made archive: a project of two standard
// measurements, the second with three slots (a tristimulus reading, none,
// and the first one's spectral reading), and a reading of its own for the
// CRI reference; `more` are named by the project after them.
QVariantList handMadeRecords(QVariantList const &more = {}, QVariantList const &extra = {})
{
    // A record is named by its position in the list built below: 0 is the project, 1 Lamp A, 2 its
    // spectral reading, 3 Lamp B, 4 the tristimulus reading and 5 the CRI reference. Here the
    // Readings list holds 2, the spectral reading. Moving a record means changing each number that
    // points to it, here, in handMadeProperties and in the test data.
    QVariantMap const lampA { { QStringLiteral("Name"), QStringLiteral("Lamp A") },
                              { QStringLiteral("Color"), QColor(10, 20, 30) },
                              { QStringLiteral("MeasurementTypeId"), 0 },
                              { QStringLiteral("Description"), QStringLiteral("by the window") },
                              { QStringLiteral("VoiceMemo"), QByteArray("RIFFnote") },
                              { QStringLiteral("Attributes"), QVariant::fromValue<uchar>(2) },
                              { QStringLiteral("MeasurementCount"), 1 },
                              { QStringLiteral("Readings"), QVariantList { 2 } } };
    QVariantMap const spectral { { QStringLiteral("TimeStamp"), handMadeStamp },
                                 { QStringLiteral("SerialNumber"), QByteArray("12345") },
                                 { QStringLiteral("Model"), QByteArray("KV-900") },
                                 { QStringLiteral("Spectrum"), spectrumData(0.1, 0.01) } };
    // Description and VoiceMemo are left out on purpose of the check that absent fields read back
    // empty. In Readings, the invalid variant holds the middle slot open, and the 2 names the
    // reading that Lamp A also uses, so the reader has to share one object between both.
    QVariantMap const lampB { { QStringLiteral("Name"), QStringLiteral("Lamp B") },
                              { QStringLiteral("Color"), QColor(200, 100, 50) },
                              { QStringLiteral("MeasurementTypeId"), 0 },
                              { QStringLiteral("Attributes"), QVariant::fromValue<uchar>(1) },
                              { QStringLiteral("MeasurementCount"), 3 },
                              { QStringLiteral("Readings"), QVariantList { 4, QVariant(), 2 } } };
    // Xr and Xb are stored apart and differ (30.0 and 11.25), so a reader that mixed them up or
    // kept only their sum would be noticed.
    QVariantMap const tristimulus {
        { QStringLiteral("TimeStamp"), handMadeStamp.addSecs(60) },
        { QStringLiteral("Tristimulus_2Degree"),
          QVariantMap { { QStringLiteral("Xr"), 30.0 },
                        { QStringLiteral("Xb"), 11.25 },
                        { QStringLiteral("Y"), 35.5 },
                        { QStringLiteral("Z"), 20.125 },
                        { QStringLiteral("Attributes"), QVariant::fromValue<uchar>(0) } } }
    };
    // The project does not lead to this reading; the CRIReference property alone names it by its
    // position, 5. It shows that an object can be reached from a property without belonging to a
    // measurement.
    QVariantMap const reference { { QStringLiteral("TimeStamp"), handMadeStamp.addDays(1) },
                                  { QStringLiteral("Spectrum"), spectrumData(0.7, 0.0) } };
    // The order of this list is the numbering, with the project first. The project names records 1
    // and 3, followed by whatever the caller passes in `more`.
    QVariantList records {
        record("Application::MeasurementProject",
               { { QStringLiteral("Measurements"), QVariantList { 1, 3 } + more } }),
        record("Pexaro::StandardMeasurement", lampA),
        record("Colorimeter::SpectralReading", spectral),
        record("Pexaro::StandardMeasurement", lampB),
        record("Colorimeter::TristimulusReading", tristimulus),
        record("Colorimeter::SpectralReading", reference)
    };
    // Extra records go to the end so that the six before them keep their positions; the first
    // extra one is therefore number 6, which is what a caller puts into `more` to have the project
    // name it.
    return records + extra;
}

QVariant table(QVariantList const &records)
{
    // The reader expects the list one level down, under this key, and not directly as the value of
    // the context entry.
    return QVariantMap { { QStringLiteral("SerializationInfo"), records } };
}

// The properties of the hand-made archive, before its table as the archive
// orders its keys.
QList<QPair<QString, QByteArray>> handMadeProperties()
{
    // Numbers are positions in handMadeRecords: 5 is the reference reading and 2 is Lamp A's
    // spectral reading. An invalid variant says that the property has no reading, which differs
    // from position 0, the project.
    return { { QStringLiteral("CRIReference"), variantBytes(5) },
             { QStringLiteral("DominantWavelengthReference"), variantBytes(2) },
             { QStringLiteral("LabSample2"), variantBytes(QVariant()) },
             { QStringLiteral("LuvSample2"), variantBytes(QVariant()) } };
}

} // namespace

// The workspace archive: what save writes, what open reads back, and what
// neither may do when something goes wrong.
class TestArchive : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the plugin is initialized before a fixture
    // or a workspace is made.
    void initTestCase() { PexaroTesting::initializePlugin(); }

    // Takes captured readings through the whole path: save, a look at the file with outside tools,
    // open in a second workspace, then unpack, pack again and open in a third. The comparisons
    // with the first workspace hold because it is not changed after the save.
    void savedKV900ReadingsReopenEqual()
    {
        PexaroTesting::Fixture fixture;
        fixture.application()->measurementManager()->setMeasurementNamePrefix(QStringLiteral("M"));
        ColorimeterWorkspace workspace(fixture.application());
        QVERIFY(fixture.captureFromKV900(workspace, 3));
        // A reading that is also a property is stored once.
        Meter::IReadingPtr const shared = readingOf(workspace.project()->measurements().at(1));
        // Stops here if the capture left no reading; otherwise the later check for a shared
        // reading would compare two null pointers and pass.
        QVERIFY(shared);
        workspace.setDominantWavelengthReference(shared);
        workspace.setLabSample2(readingOf(workspace.project()->measurements().at(0)));
        workspace.setRGBColorProfile(Spectrane::ColorProfilePtr::create(
            QStringLiteral("sRGB"), 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290, 2.2,
            Spectrane::ColorProfile::Gamma));
        workspace.setColorMatchingFunction(Spectrane::ColorMatchingFunctionPtr::create(
            QStringLiteral("flat"), flat(0.5), flat(1.0), flat(0.25)));
        // The view is brought to a known state before the save, so the state bytes compared after
        // opening must have come through views.data. restoreState has to succeed, or the
        // comparison would say nothing about the archive.
        Application::IView *cri = workspace.view("CRI", 0);
        QVERIFY(cri);
        QVERIFY(cri->restoreState(criState(0, false)));
        QVERIFY(workspace.isModified());

        // This file lies in the build folder and not in the fixture's, so one from an earlier run
        // may still be there. It is removed first, so that the tools below look at what this run
        // wrote.
        QString const file = QStringLiteral(TEST_BINARY_DIR "/sample.pexa");
        QFile::remove(file);
        QString error;
        QVERIFY2(workspace.save(file, &error), qPrintable(error));
        // The flag was checked as set just before the save, so its being clear now is the work of
        // save.
        QVERIFY(!workspace.isModified());

        // Info-ZIP reads it: two deflated entries in order, each with its
        // magic number and version 1.
        QVERIFY(run("unzip", { "-tq", file }).contains("No errors detected"));
        // The order of the two names is compared as well, so writing views.data first would fail
        // here.
        QByteArray const listing = run("zipinfo", { "-1", file });
        QCOMPARE(listing, QByteArray("measurements.data\nviews.data\n"));
        QCOMPARE(run("zipinfo", { "-v", file }).simplified().count("compression method: deflated"),
                 2);
        // Eight bytes are two 32-bit numbers, high byte first as QDataStream writes them by
        // default: e71a7c5a is the magic number and 00000001 the version. The same two numbers
        // start the entries that measurementsEntry builds.
        QCOMPARE(
            run("sh", { "-c", "unzip -p '" + file + "' measurements.data | head -c 8 | xxd -p" })
                .trimmed(),
            QByteArray("e71a7c5a00000001"));
        QCOMPARE(run("sh", { "-c", "unzip -p '" + file + "' views.data | head -c 8 | xxd -p" })
                     .trimmed(),
                 QByteArray("c4c8559700000001"));

        // Opened in a fresh workspace.
        ColorimeterWorkspace opened(fixture.application());
        // The last argument decides the modified flag after opening: with false the workspace
        // comes up unmodified, with true, as for the repacked file further down, it counts as
        // modified.
        QVERIFY2(opened.open(file, &error, false), qPrintable(error));
        QVERIFY(!opened.isModified());
        compareColumns(workspace, opened);
        QVERIFY(opened.dominantWavelengthReference());
        // Compares shared pointers, so it asks for the same object and not for an equal one. If
        // the archive stored the reading twice, the values would still agree but this check would
        // fail.
        QCOMPARE(opened.dominantWavelengthReference(),
                 readingOf(opened.project()->measurements().at(1)));
        QCOMPARE(opened.LabSample2(), readingOf(opened.project()->measurements().at(0)));
        // This property was never set before the save, so an unset reading has to come back as
        // null while its neighbours are filled.
        QVERIFY(!opened.LuvSample2());
        QVERIFY(opened.RGBColorProfile());
        QCOMPARE(opened.RGBColorProfile()->name(), QStringLiteral("sRGB"));
        QVERIFY(*opened.RGBColorProfile() == *workspace.RGBColorProfile());
        QVERIFY(opened.colorMatchingFunction());
        QVERIFY(*opened.colorMatchingFunction() == *workspace.colorMatchingFunction());
        QCOMPARE(opened.view("CRI", 0)->saveState(), criState(0, false));

        // Re-packed by Info-ZIP, it opens the same.
        QString const unpacked = fixture.path("unpacked");
        QVERIFY(QDir().mkpath(unpacked));
        run("unzip", { "-q", file, "-d", unpacked });
        QString const repacked = fixture.path("repacked.pexa");
        // Runs inside the unpacked folder so that the entries are stored under their bare names,
        // without a path in front. The -X option leaves out extra file attributes.
        run("zip", { "-q", "-X", repacked, "measurements.data", "views.data" }, unpacked);
        ColorimeterWorkspace reopened(fixture.application());
        QVERIFY2(reopened.open(repacked, &error, true), qPrintable(error));
        QVERIFY(reopened.isModified());
        compareColumns(workspace, reopened);
    }

    // One measurement of each of the nine kinds, four reading properties, a
    // profile and a function: every column reads the same after reopening.
    void nineKindsRoundTrip()
    {
        // Each kind gets readings of different levels, so a pair that came back in the wrong
        // order, such as reference and sample, can show in the compared columns. The fixed time
        // stamp keeps the run independent of the clock.
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        auto s = [](double v) {
            return Meter::IReadingPtr(
                new Colorimeter::SpectralReading(Spectrane::Spectrum(380.0, 780.0, 5.0, v),
                                                 QDateTime(QDate(2021, 1, 2), QTime(3, 4, 5))));
        };
        QList<Meter::IReadingPtr> grey;
        // Nine grey steps on a curve with exponent 2.2, raised by 0.01 so that the darkest is not
        // zero: step 0 gives 0.01, step 4 about 0.23 and step 8 gives 1.01.
        for (int i = 0; i < 9; ++i)
            grey << s(0.01 + std::pow(i / 8.0, 2.2));
        // One reading used twice, in the first measurement and as the dominant wavelength
        // reference, for the identity check at the end.
        Meter::IReadingPtr const shared = s(0.8);
        QList<Application::IMeasurementPtr> const kinds {
            Application::IMeasurementPtr(new StandardMeasurement(shared)),
            Application::IMeasurementPtr(new TransmittanceMeasurement(s(1.0), s(0.5))),
            Application::IMeasurementPtr(new ReflectanceMeasurement(s(1.0), s(0.4), s(0.9))),
            Application::IMeasurementPtr(new OpticalDensityMeasurement(s(1.0), s(0.1))),
            Application::IMeasurementPtr(new AbsorptanceMeasurement(s(1.0), s(0.75))),
            Application::IMeasurementPtr(new ContrastMeasurement(s(0.01), s(1.0))),
            Application::IMeasurementPtr(new GammaMeasurement(grey)),
            Application::IMeasurementPtr(new LabMeasurement(s(0.9), s(0.3))),
            Application::IMeasurementPtr(new LuvMeasurement(s(0.9), s(0.35)))
        };
        workspace.addMeasurements(kinds);
        workspace.setDominantWavelengthReference(shared);
        workspace.setLabSample2(s(0.2));
        workspace.setLuvSample2(s(0.25));
        workspace.setCRIReference(s(0.7));
        workspace.setRGBColorProfile(Spectrane::ColorProfilePtr::create(
            QStringLiteral("P"), 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290));
        workspace.setColorMatchingFunction(Spectrane::ColorMatchingFunctionPtr::create(
            QStringLiteral("flat"), flat(0.5), flat(1.0), flat(0.25)));
        QString const file = fixture.path("kinds.pexa");
        QString error;
        QVERIFY2(workspace.save(file, &error), qPrintable(error));
        ColorimeterWorkspace opened(fixture.application());
        QVERIFY2(opened.open(file, &error, false), qPrintable(error));
        compareColumns(workspace, opened);
        Application::IMeasurementList const back = opened.project()->measurements();
        QCOMPARE(back.size(), 9);
        // Equal columns alone would not prove that the right classes were built, so the class
        // names are compared too, in the order the measurements were added.
        for (int i = 0; i < 9; ++i)
            QCOMPARE(QByteArray(back.at(i)->metaObject()->className()),
                     QByteArray(kinds.at(i)->metaObject()->className()));
        QCOMPARE(opened.dominantWavelengthReference(), readingOf(back.first()));
        QVERIFY(opened.LabSample2() && opened.LuvSample2() && opened.CRIReference());
    }

    // Flicker samples and tristimulus values come back as they were saved,
    // number for number.
    void temporalAndTristimulusReadingsRoundTrip()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QVector<double> samples(500);
        // The small offset of up to 6e-9 lies far below what single precision can hold near 100,
        // so a save that narrowed the samples to float would lose it.
        for (int i = 0; i < samples.size(); ++i)
            samples[i] = 100.0 + 20.0 * std::sin(i * 0.25) + (i % 7) * 1e-9;
        QDateTime const stamp(QDate(2021, 5, 6), QTime(7, 8, 9));
        workspace.addReadings(
            { Meter::IReadingPtr(new Colorimeter::TemporalReading(
                  QSharedPointer<Spectrane::Temporal>::create(0.001, samples, 0.0, 1000.0), stamp)),
              Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                  Spectrane::Tristimulus(41.2, 35.7, 20.1), Spectrane::CIE1931_2Degree, stamp)) });
        QString const file = fixture.path("temporal.pexa");
        QString error;
        QVERIFY2(workspace.save(file, &error), qPrintable(error));
        ColorimeterWorkspace opened(fixture.application());
        QVERIFY2(opened.open(file, &error, false), qPrintable(error));
        compareColumns(workspace, opened);
        Application::IMeasurementList const back = opened.project()->measurements();
        QCOMPARE(back.size(), 2);
        auto const temporal
            = qSharedPointerDynamicCast<Colorimeter::TemporalReading>(readingOf(back.at(0)));
        // The cast gives null if another kind of reading came back. Checking it here keeps the
        // lines below from following a null pointer.
        QVERIFY(temporal && temporal->temporal());
        QCOMPARE(temporal->temporal()->timeAmplitudes(), samples);
        QCOMPARE(temporal->temporal()->samplingInterval(), 0.001);
        QCOMPARE(temporal->timeStamp(), stamp);
    }

    // Enough spectral measurements that their entry is read in several
    // blocks while it is inflated: each one's time stamp and values come
    // back as they were saved.
    void manyStampedSpectraRoundTrip()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QDateTime const first(QDate(2022, 3, 4), QTime(5, 6, 7, 8));
        // 200 spectra of 401 values are 80,200 numbers, more than 600 kB at eight bytes each
        // before compression. With a much smaller count the entry might fit into one block and the
        // test would lose its point.
        int const count = 200;
        QList<Meter::IReadingPtr> readings;
        QVector<QDateTime> stamps;
        QVector<QVector<double>> spectra;
        for (int i = 0; i < count; ++i) {
            QVector<double> values(401);
            // The values depend on both the measurement and the position, so spectra that changed
            // places, or data shifted at the edge of a block, do not pass as equal.
            for (int j = 0; j < values.size(); ++j)
                values[j] = 1.0 + 0.5 * std::sin(i * 0.37 + j * 0.011);
            // The step of 61001 ms is one minute, one second and one millisecond, so neighbouring
            // stamps differ in each of these parts: 05:06:07.008 is followed by 05:07:08.009. The
            // factor is widened to 64 bits before multiplying.
            QDateTime const stamp = first.addMSecs(qint64(i) * 61001);
            readings << Meter::IReadingPtr(new Colorimeter::SpectralReading(
                Spectrane::Spectrum(380.0, 780.0, 1.0, values), stamp));
            stamps << stamp;
            spectra << values;
        }
        workspace.addReadings(readings);
        QString const file = fixture.path("stamped.pexa");
        QString error;
        QVERIFY2(workspace.save(file, &error), qPrintable(error));
        ColorimeterWorkspace opened(fixture.application());
        QVERIFY2(opened.open(file, &error, false), qPrintable(error));
        Application::IMeasurementList const back = opened.project()->measurements();
        QCOMPARE(back.size(), count);
        for (int i = 0; i < count; ++i) {
            auto const reading
                = qSharedPointerDynamicCast<Colorimeter::SpectralReading>(readingOf(back.at(i)));
            QVERIFY(reading && reading->spectrum());
            QCOMPARE(reading->timeStamp(), stamps.at(i));
            QCOMPARE(reading->spectrum()->data(), spectra.at(i));
        }
    }

    // A measurements entry written by hand reads back field for field,
    // however it holds its table of objects: as the program writes it,
    // twice (the later counting), in a hash, or naming an object that is
    // neither a measurement nor a reading.
    void handMadeArchiveReadsBackEveryField_data()
    {
        // An empty error text means that the archive must open and hold the full hand-made
        // content; any other text must be part of the reason that open gives.
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("error");
        QString const key = QStringLiteral("SerializationContext");
        // Puts the given tables behind the four properties. It takes a list of pairs and not a map
        // because a map would drop the first of two equal keys before it reached the file.
        auto entry = [&](QList<QPair<QString, QByteArray>> const &tables) {
            return measurementsEntry(handMadeProperties() + tables);
        };
        QTest::newRow("as written")
            << entry({ { key, variantBytes(table(handMadeRecords())) } }) << QString();
        // A complete little table of its own, in which the project names record 1. If the reader
        // took the first table, one measurement called Decoy would appear in place of the two
        // lamps.
        QVariantList const decoy {
            record("Application::MeasurementProject",
                   { { QStringLiteral("Measurements"), QVariantList { 1 } } }),
            record("Pexaro::StandardMeasurement",
                   { { QStringLiteral("Name"), QStringLiteral("Decoy") } })
        };
        QTest::newRow("written twice, the later counting")
            << entry({ { key, variantBytes(table(decoy)) },
                       { key, variantBytes(table(handMadeRecords())) } })
            << QString();
        // The later table replaces the earlier one even when it is empty. The records of the first
        // must not be used as a fallback, so the archive counts as one without measurements.
        QTest::newRow("written twice, the later empty")
            << entry({ { key, variantBytes(table(handMadeRecords())) },
                       { key, variantBytes(QVariantMap()) } })
            << QStringLiteral("holds no measurements");
        QTest::newRow("in a hash")
            << entry({ { key,
                         variantBytes(QVariantHash {
                             { QStringLiteral("SerializationInfo"), handMadeRecords() } }) } })
            << QString();
        // The extra record lands at position 6 and the project names 1, 3 and 6. Its type is
        // neither a measurement nor a reading, yet the archive must still open with both lamps
        // intact.
        QTest::newRow("naming a measurement type")
            << entry({ { key,
                         variantBytes(table(handMadeRecords(
                             { 6 }, { record("Pexaro::StandardMeasurementType", {}) }))) } })
            << QString();
    }

    // Writes the entry of the row into a zip and opens it. The zip has no views.data, so this also
    // shows that an archive opens without saved views.
    void handMadeArchiveReadsBackEveryField()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, error);
        PexaroTesting::Fixture fixture;
        QString const file = fixture.path("handmade.pexa");
        QVERIFY(ArchiveTesting::writeZip(file, { { QStringLiteral("measurements.data"), entry } }));
        ColorimeterWorkspace workspace(fixture.application());
        QString reason;
        bool const opened = workspace.open(file, &reason, false);
        if (!error.isEmpty()) {
            QVERIFY(!opened);
            QVERIFY2(reason.contains(error), qPrintable(reason));
            // The reason alone is not enough: a refused archive must not leave some of its
            // measurements in the project.
            QCOMPARE(workspace.project()->count(), 0);
            return;
        }
        QVERIFY2(opened, qPrintable(reason));
        Application::IMeasurementList measurements;
        // An object that is not a measurement may leave a null place in the list, as in the last
        // row of the data. Such places are skipped here, so the count of two holds for each row
        // that opens.
        for (Application::IMeasurementPtr const &m : workspace.project()->measurements())
            if (m)
                measurements << m;
        QCOMPARE(measurements.size(), 2);
        auto const a = qSharedPointerObjectCast<Application::Measurement>(measurements.at(0));
        auto const b = qSharedPointerObjectCast<Application::Measurement>(measurements.at(1));
        QVERIFY(a && b);
        QCOMPARE(QByteArray(a->metaObject()->className()),
                 QByteArray("Pexaro::StandardMeasurement"));
        QCOMPARE(QByteArray(b->metaObject()->className()),
                 QByteArray("Pexaro::StandardMeasurement"));
        QCOMPARE(a->name(), QStringLiteral("Lamp A"));
        QCOMPARE(a->color(), QColor(10, 20, 30));
        QCOMPARE(int(a->type()), 0);
        QCOMPARE(a->description(), QStringLiteral("by the window"));
        QCOMPARE(a->voiceMemo(), QByteArray("RIFFnote"));
        // The Attributes byte decides both answers: Lamp A was written with 2 and is neither
        // visible nor marked for export, while Lamp B further down was written with 1 and is both.
        QVERIFY(!a->isVisible());
        QVERIFY(!a->markForExport());
        QCOMPARE(a->count(), 1);
        auto const spectral
            = qSharedPointerDynamicCast<Colorimeter::SpectralReading>(a->reading(0));
        QVERIFY(spectral && spectral->spectrum());
        QCOMPARE(spectral->timeStamp(), handMadeStamp);
        QCOMPARE(spectral->serialNumber(), QByteArray("12345"));
        QCOMPARE(spectral->model(), QByteArray("KV-900"));
        QCOMPARE(spectral->spectrum()->start(), 380.0);
        QCOMPARE(spectral->spectrum()->end(), 780.0);
        QCOMPARE(spectral->spectrum()->delta(), 5.0);
        // Built from the same call that filled the record, so the expected values follow from one
        // formula and no rounded copy is kept here.
        QVector<double> expected;
        for (QVariant const &value : numbers(81, 0.1, 0.01))
            expected << value.toDouble();
        QCOMPARE(spectral->spectrum()->data(), expected);

        QCOMPARE(b->name(), QStringLiteral("Lamp B"));
        QCOMPARE(b->color(), QColor(200, 100, 50));
        // Lamp B's record has no such keys, so this and the next line check that a field missing
        // from the map reads as empty and does not make the open fail.
        QVERIFY(b->description().isEmpty());
        QVERIFY(!b->hasVoiceMemo());
        QVERIFY(b->isVisible());
        QVERIFY(b->markForExport());
        QCOMPARE(b->count(), 3);
        auto const tristimulus
            = qSharedPointerDynamicCast<Colorimeter::TristimulusReading>(b->reading(0));
        QVERIFY(tristimulus);
        QCOMPARE(tristimulus->timeStamp(), handMadeStamp.addSecs(60));
        Spectrane::Tristimulus const value = tristimulus->tristimulus(Spectrane::CIE1931_2Degree);
        QCOMPARE(value.Xr(), 30.0);
        QCOMPARE(value.Xb(), 11.25);
        QCOMPARE(value.Y(), 35.5);
        QCOMPARE(value.Z(), 20.125);
        // The open slot must stay a slot. If the reader dropped it, the shared reading would move
        // from index 2 to index 1 and the count of three would be wrong.
        QVERIFY(!b->reading(1));
        // The raw pointers are compared because record 2 is named by both lamps and must become
        // one object. The dominant wavelength reference below names the same record and has to
        // lead to that object too.
        QCOMPARE(b->reading(2).data(), a->reading(0).data());

        QCOMPARE(workspace.dominantWavelengthReference().data(), a->reading(0).data());
        QVERIFY(!workspace.LabSample2());
        QVERIFY(!workspace.LuvSample2());
        auto const reference
            = qSharedPointerDynamicCast<Colorimeter::SpectralReading>(workspace.CRIReference());
        QVERIFY(reference && reference->spectrum());
        QCOMPARE(reference->timeStamp(), handMadeStamp.addDays(1));
        // A step of 0.0 in spectrumData makes all 81 amplitudes 0.7.
        QCOMPARE(reference->spectrum()->data(), QVector<double>(81, 0.7));
    }

    // Opens an empty workspace's archive over one that has content. The measurement and the
    // reference reading go, since they belong to the old content, but the RGB profile stays when
    // the archive brings none.
    void emptyWorkspaceLeavesOthersProfileAndFunction()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace empty(fixture.application());
        QString const file = fixture.path("empty.pexa");
        QString error;
        QVERIFY(empty.save(file, &error));

        ColorimeterWorkspace workspace(fixture.application());
        workspace.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                 5.0, Spectrane::CIE1931_2Degree, QDateTime())),
                             QStringLiteral("A"));
        // The reference is set to the reading of a measurement that the open will remove, so a
        // reference left behind would be seen.
        workspace.setDominantWavelengthReference(readingOf(workspace.lastMeasurement()));
        auto profile = Spectrane::ColorProfilePtr::create(QStringLiteral("P"), 0.64, 0.33, 0.30,
                                                          0.60, 0.15, 0.06, 0.3127, 0.3290);
        workspace.setRGBColorProfile(profile);
        QVERIFY(workspace.open(file, &error, false));
        QCOMPARE(workspace.project()->count(), 0);
        QVERIFY(!workspace.dominantWavelengthReference());
        // Pointer equality: the workspace must still hold the very profile it was given, not a new
        // one with the same numbers.
        QCOMPARE(workspace.RGBColorProfile(), profile);
    }

    // Measurements opened or imported from an earlier session keep their
    // names, and the next capture is numbered after the highest of those
    // the name prefix numbers: M34 after M1..M33, never a second M1. Names
    // the prefix does not number leave the numbering where it was.
    void captureAfterOpenContinuesTheNumbers_data()
    {
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<QString>("next");
        // The numbers run without a gap from M1 to M33, so a workspace that started counting again
        // would repeat an existing name at once.
        QStringList numbered;
        for (int number = 1; number <= 33; ++number)
            numbered << QStringLiteral("M%1").arg(number);
        QTest::newRow("opened M1..M33") << false << numbered << "M34";
        QTest::newRow("imported M1..M33") << true << numbered << "M34";
        // The highest number stands in the middle. Counting the measurements would give M4 and
        // going by the last name would also give M4; the highest, M12, leads to M13.
        QTest::newRow("opened, out of order")
            << false << QStringList { "M7", "M12", "M3" } << "M13";
        // None of these is the prefix followed by digits alone: another word, no digits, a letter
        // after the digits, a letter before them, and a small m. The number 40 in the first must
        // not count, so the next name is M1.
        QTest::newRow("not numbered by the prefix")
            << false << QStringList { "Lamp 40", "M", "M4b", "MX9", "m8" } << "M1";
    }
    void captureAfterOpenContinuesTheNumbers()
    {
        // The earlier session is saved and closed before the second one begins. The second then
        // takes in the archive by open or by the import command and captures one more reading,
        // whose name is the result.
        QFETCH(bool, imported);
        QFETCH(QStringList, earlier);
        QFETCH(QString, next);
        // The archive lies in a folder of its own, outside the first session's fixture, because
        // that fixture is gone by the time the file is read.
        QTemporaryDir kept;
        QString const archive = kept.filePath(QStringLiteral("earlier.pexa"));
        {
            PexaroTesting::Fixture session;
            ColorimeterWorkspace source(session.application());
            for (QString const &name : earlier)
                source.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                      7.0, Spectrane::CIE1931_2Degree, QDateTime())),
                                  name);
            QString error;
            QVERIFY2(source.save(archive, &error), qPrintable(error));
        }
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        if (imported) {
            // The answer must be waiting before the command is triggered, since the command asks
            // for a file. The import of an archive runs as a file job, so the test lets events run
            // until the job ends, for at most 10 seconds; open in the other branch gives its
            // result on return.
            fixture.answerNextFile(archive, QStringLiteral("Readings (*.pexa)"));
            fixture.command("Varnelle.File.Import")->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!workspace.isFileJobRunning(), 10000);
        } else {
            QString error;
            QVERIFY2(workspace.open(archive, &error, false), qPrintable(error));
        }
        QCOMPARE(workspace.project()->count(), earlier.size());
        QVERIFY(fixture.captureFromKV900(workspace, 1));
        QCOMPARE(workspace.lastMeasurement()->name(), next);
    }

    // Import: readings archives append, spectral files add one named
    // reading, a failed import leaves the modified flag alone, and the
    // dialog starts in the folder of the archive last used.
    void importAppendsAndKeepsTheFlag()
    {
        // One workspace goes through four imports in a row, and each step relies on the count, the
        // flag and the number of messages left by the one before. A step added in the middle
        // shifts the expected numbers after it.
        PexaroTesting::Fixture fixture;
        QString const archive = fixture.path("readings.pexa");
        {
            ColorimeterWorkspace source(fixture.application());
            source.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                  7.0, Spectrane::CIE1931_2Degree, QDateTime())),
                              QStringLiteral("Imported"));
            QString error;
            QVERIFY(source.save(archive, &error));
        }
        // The dialog's starting folder comes from this setting, so it must be in place before the
        // first import. The check on the first request expects the folder of this file, which is
        // the fixture's.
        QSettings().setValue(QStringLiteral("WorkspaceDefaultPath"), archive);
        // The text form of a spectrum here: start, end and step on a line each, then one value per
        // line. The loop adds 81 values, from 0.88 at 380 to 1.28 at 780.
        QByteArray spectrum("380\n780\n5\n");
        for (int w = 380; w <= 780; w += 5)
            spectrum += QByteArray::number(0.5 + w / 1000.0) + "\n";
        // The two dots are intended: the reading must be named "lamp", the part before the first
        // dot, not "lamp.d65".
        QString const spectral = fixture.path("lamp.d65.csv");
        QFile out(spectral);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(spectrum);
        out.close();
        QString const broken = fixture.path("broken.csv");
        QFile bad(broken);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not,a,spectrum\n");
        bad.close();

        ColorimeterWorkspace workspace(fixture.application());
        workspace.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                 3.0, Spectrane::CIE1931_2Degree, QDateTime())),
                             QStringLiteral("Own"));
        // Adding a reading by hand has touched the workspace, so the flag is cleared to let the
        // later check see the import alone.
        workspace.setModified(false);
        QString const readings = QStringLiteral("Readings (*.pexa)");
        QString const spectra = QStringLiteral("Spectral Text Files (*.csv *.txt)");
        // The three answers are used up in this order, one for each trigger of the import command
        // below: the archive, the good spectrum, the broken one.
        fixture.answerNextFile(archive, readings);
        fixture.answerNextFile(spectral, spectra);
        fixture.answerNextFile(broken, spectra);
        fixture.command("Varnelle.File.Import")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!workspace.isFileJobRunning(), 10000);
        QCOMPARE(fixture.fileChoosers().asked().first().request.folder, fixture.folder());
        QCOMPARE(fixture.fileChoosers().asked().first().request.filter, readings + ";; " + spectra);
        // The order matters: what is imported comes after what was there.
        QCOMPARE(names(*workspace.project()), QStringList({ "Own", "Imported" }));
        QVERIFY(workspace.isModified());
        workspace.setModified(false);
        fixture.command("Varnelle.File.Import")->trigger();
        // The spectral file is counted right after the command returns, without waiting for a job
        // as the archive import does.
        QCOMPARE(workspace.project()->count(), 3);
        QVERIFY(names(*workspace.project()).contains(QStringLiteral("lamp")));
        QVERIFY(fixture.dialogs().messages.isEmpty());
        // The flag is set before the failing import so that a failure which cleared it would be
        // caught. The import without measurements further down starts from a cleared flag and
        // checks the other direction.
        workspace.setModified(true);
        fixture.command("Varnelle.File.Import")->trigger();
        QCOMPARE(workspace.project()->count(), 3);
        QVERIFY(workspace.isModified());
        // A failed import must also end the loading state, or the workspace would stay in it after
        // the error.
        QVERIFY(!workspace.isLoading());
        // A failed import says why.
        QCOMPARE(fixture.dialogs().messages.size(), 1);
        QCOMPARE(fixture.dialogs().messages.last().title, QStringLiteral("Import File"));
        QVERIFY(fixture.dialogs().messages.last().text.contains(QLatin1String("broken.csv")));

        // So does an archive without measurements; nothing is added.
        QString const viewsOnly = fixture.path("views-only.pexa");
        // The views entry is copied from a good archive, so the zip and its entry can be read and
        // the missing measurements are the one reason left to refuse it.
        QVERIFY(ArchiveTesting::writeZip(
            viewsOnly, { { "views.data", ArchiveTesting::entryOf(archive, "views.data") } }));
        workspace.setModified(false);
        fixture.answerNextFile(viewsOnly, readings);
        fixture.command("Varnelle.File.Import")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!workspace.isFileJobRunning(), 10000);
        QCOMPARE(workspace.project()->count(), 3);
        QVERIFY(!workspace.isModified());
        QCOMPARE(fixture.dialogs().messages.size(), 2);
        QVERIFY2(
            fixture.dialogs().messages.last().text.contains(QLatin1String("holds no measurements")),
            qPrintable(fixture.dialogs().messages.last().text));
    }

    // A save that cannot be completed reports it, leaves the archive that
    // was there byte for byte and keeps the workspace marked modified.
    void failingSaves_data()
    {
        // The text picks the branch that prepares the target in failingSaves; a kind that is
        // neither "folder" nor "directory" takes the branch that first saves an old archive.
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("missing folder") << QByteArray("folder");
        QTest::newRow("directory target") << QByteArray("directory");
        QTest::newRow("device full mid-write") << QByteArray("full");
    }

    void failingSaves()
    {
        QFETCH(QByteArray, kind);
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        // This name serves the "full" case and is also the one file name the last loop accepts, so
        // the two must be changed together.
        QString target = fixture.path("old.pexa");
        QByteArray old;
        if (kind == "folder") {
            // Several levels are missing, so creating just the last folder would not be enough to
            // make the save succeed.
            target = fixture.path("no/such/folder/new.pexa");
        } else if (kind == "directory") {
            target = fixture.path("adirectory");
            QVERIFY(QDir().mkpath(target));
        } else {
            // A small archive with one reading is saved first and its bytes are kept. They must
            // not be empty, because contentOf also gives empty bytes for a missing file and the
            // later comparison could then pass without an archive.
            QString error;
            workspace.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                     3.0, Spectrane::CIE1931_2Degree, QDateTime())),
                                 QString());
            QVERIFY(workspace.save(target, &error));
            old = contentOf(target);
            QVERIFY(!old.isEmpty());
        }
        // Enough spectral measurements that the archive outgrows the old one.
        for (int i = 0; i < 60; ++i) {
            // 60 spectra of 401 changing values are 24,060 numbers, about 190 kB at eight bytes
            // each before compression. The archive has to grow past the limit set below, so fewer
            // or constant values could let the save succeed.
            QVector<double> values(401);
            for (int j = 0; j < values.size(); ++j)
                values[j] = std::sin(i * 0.37 + j * 0.011) + 1.5;
            workspace.addReading(
                Meter::IReadingPtr(new Colorimeter::SpectralReading(
                    Spectrane::Spectrum(380.0, 780.0, 1.0, values), QDateTime::currentDateTime())),
                QString());
        }
        QVERIFY(workspace.isModified());
        QString error;
        // Starts as true so that only a false returned by save can satisfy the check after the
        // branches.
        bool saved = true;
        if (kind == "full") {
            {
                // The limit leaves 4096 bytes beyond the old size, so writing starts well and then
                // runs out of room: an old archive of 2,000 bytes would give a limit of 6,096. The
                // inner block ends the limit's life as soon as save returns, before the test reads
                // files or reports results.
                Testing::FileSizeLimit const limit(rlim_t(old.size() + 4096));
                QVERIFY(limit.isActive());
                saved = workspace.save(target, &error);
            }
            // Compared in this branch alone, since the other two kinds have no earlier archive to
            // protect.
            QCOMPARE(contentOf(target), old);
        } else {
            saved = workspace.save(target, &error);
        }
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        // The changes are still unsaved, so a cleared flag would let the user close the workspace
        // without being asked to keep them.
        QVERIFY(workspace.isModified());
        QDir folder(fixture.folder());
        // A failed save must not leave a partial or temporary file behind, hidden ones included.
        // Folders are not listed, so the directory used as a target does not count, and in the two
        // cases without an old archive the list has to be empty.
        for (QString const &name : folder.entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(name == QLatin1String("old.pexa"), qPrintable(name));
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output is included after it at the end;
// without that the slots that Qt Test calls would have no meta-object code.
VISTREL_TEST(TestArchive)
#include "tst_archive.moc"

// The recovery copy written in steps, as the main program keeps it while
// measurements are unsaved, and read back by the recovery open: whatever
// the steps were, the restored workspace shows what the one it was copied
// from showed.

#include "pexarotesting.h"
#include "scopedstandincharts.h"

#include <pexaro/core/kinds/standardmeasurement.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>

#include <colorimeter/readings.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/testregistry.h>

#include <memory>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>
#include <thread>

using Pexaro::ColorimeterWorkspace;

namespace {

Application::IMeasurementPtr named(QString const &name)
{
    auto measurement = QSharedPointer<Pexaro::StandardMeasurement>::create(Meter::IReadingPtr(
        new Colorimeter::TristimulusReading(Spectrane::Tristimulus(30.0, 32.0, 35.0),
                                            Spectrane::CIE1931_2Degree,
                                            QDateTime::currentDateTimeUtc())));
    measurement->setName(name);
    return measurement;
}

QStringList namesOf(ColorimeterWorkspace const &workspace)
{
    QStringList names;
    for (Application::IMeasurementPtr const &measurement : workspace.project()->measurements())
        names << measurement->name();
    return names;
}

// One copy, written at once.
bool copy(ColorimeterWorkspace &workspace, QString const &path)
{
    Application::IWorkspace::SaveTask const task = workspace.prepareRecoveryCopy(path);
    QString error;
    return task && task(&error);
}

int partFiles(QString const &path)
{
    return QDir(path + QStringLiteral(".parts")).entryList(QDir::Files).size();
}

// Everything a measurement of these tests holds that a copy must keep: its
// name, colour, visibility and the reading's Y.
QStringList describe(ColorimeterWorkspace const &workspace)
{
    QStringList lines;
    for (Application::IMeasurementPtr const &measurement : workspace.project()->measurements()) {
        auto const *held = dynamic_cast<Application::Measurement const *>(measurement.data());
        auto const *reading = held
            ? dynamic_cast<Colorimeter::TristimulusReading const *>(held->reading().data())
            : nullptr;
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(measurement->name(), measurement->color().name())
                     .arg(measurement->isVisible())
                     .arg(reading ? reading->tristimulus(Spectrane::CIE1931_2Degree).Y() : -1.0);
    }
    return lines;
}

} // namespace

class TestRecoveryCopy : public QObject
{
    Q_OBJECT

    // Restores the copy into a fresh workspace and compares what it shows.
    void checkRestored(PexaroTesting::Fixture &fixture, QString const &path,
                       QStringList const &expected)
    {
        ColorimeterWorkspace restored(fixture.application());
        QString error;
        QVERIFY2(restored.open(path, &error, true), qPrintable(error));
        QCOMPARE(namesOf(restored), expected);
        QVERIFY(restored.isModified());
    }

    std::unique_ptr<PexaroTesting::ScopedStandInCharts> m_charts;

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }
    // The copy carries the views' states, but what these tests compare is
    // the measurements and the settings: stand-ins spare building nine
    // charts for every workspace. The Data view stays, as its default puts
    // captures at the top of the list.
    void init() { m_charts.reset(new PexaroTesting::ScopedStandInCharts); }
    void cleanup() { m_charts.reset(); }

    // Captures that go to the top of the list (the Data view's default) and
    // measurements added at its end, one copy after each: 40 steps, of which
    // the first 33 end up merged into one part, and the order as shown.
    void stepsRestoreInOrder()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QString const path = fixture.path(QStringLiteral("recovery.data"));
        QStringList expected;
        workspace.addMeasurement(named(QStringLiteral("M0")));
        expected.prepend(QStringLiteral("M0"));
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), 0);
        for (int i = 1; i <= 40; ++i) {
            QString const name = QStringLiteral("M%1").arg(i);
            if (i % 3 == 0) {
                workspace.project()->addMeasurement(named(name));
                expected.append(name);
            } else {
                workspace.addMeasurement(named(name));
                expected.prepend(name);
            }
            QVERIFY(copy(workspace, path));
        }
        QCOMPARE(namesOf(workspace), expected);
        // 33 steps in one part, then one part for each of the last seven.
        QCOMPARE(partFiles(path), 8);
        checkRestored(fixture, path, expected);
        // A copy without news writes nothing.
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), 8);
    }

    // A change to what was written already writes the archive anew, and the
    // parts go.
    void changesWriteTheWholeCopyAgain_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("renamed") << 0 << QStringList { "C3", "Renamed", "C1" };
        QTest::newRow("removed") << 1 << QStringList { "C3", "C1" };
        QTest::newRow("second Lab sample set") << 2 << QStringList { "C3", "C2", "C1" };
        QTest::newRow("recoloured") << 3 << QStringList { "C3", "C2", "C1" };
        QTest::newRow("hidden") << 4 << QStringList { "C3", "C2", "C1" };
        QTest::newRow("renamed on another thread") << 5 << QStringList { "C3", "Renamed", "C1" };
    }
    void changesWriteTheWholeCopyAgain()
    {
        QFETCH(int, change);
        QFETCH(QStringList, expected);
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QString const path = fixture.path(QStringLiteral("recovery.data"));
        workspace.addMeasurement(named(QStringLiteral("C1")));
        QVERIFY(copy(workspace, path));
        workspace.addMeasurement(named(QStringLiteral("C2")));
        QVERIFY(copy(workspace, path));
        workspace.addMeasurement(named(QStringLiteral("C3")));
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), 2);
        Application::IMeasurementPtr const second = workspace.project()->measurements().at(1);
        if (change == 0)
            second->setName(QStringLiteral("Renamed"));
        else if (change == 1)
            workspace.project()->removeMeasurement(second);
        else if (change == 2)
            workspace.setLabSample2(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                Spectrane::Tristimulus(95.0, 100.0, 108.0), Spectrane::CIE1931_2Degree,
                QDateTime::currentDateTimeUtc())));
        else if (change == 3)
            second->setColor(QColor(10, 200, 30));
        else if (change == 4)
            second->setVisible(false);
        else
            std::thread([&second] { second->setName(QStringLiteral("Renamed")); }).join();
        // The news of a change made on another thread is on its way to this
        // one: it arrives with the next turn of the event loop.
        QCoreApplication::processEvents();
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), 0);
        checkRestored(fixture, path, expected);
        if (change == 3 || change == 4) {
            ColorimeterWorkspace restored(fixture.application());
            QVERIFY(restored.open(path, nullptr, true));
            Application::IMeasurementPtr const back = restored.project()->measurements().at(1);
            QCOMPARE(back->color(), second->color());
            QCOMPARE(back->isVisible(), second->isVisible());
        }
        if (change == 2) {
            ColorimeterWorkspace restored(fixture.application());
            QVERIFY(restored.open(path, nullptr, true));
            auto const *reference
                = dynamic_cast<Colorimeter::TristimulusReading *>(restored.LabSample2().data());
            QVERIFY(reference);
            QCOMPARE(reference->tristimulus(Spectrane::CIE1931_2Degree).Y(), 100.0);
        }
    }

    // Each of the settings the archive holds beside the measurements, set
    // after a step was written, writes the copy whole again and is restored;
    // set again to what it holds, it is no change and the next news is a
    // step.
    void eachSettingWritesTheWholeCopyAgain_data()
    {
        QTest::addColumn<int>("setting");
        QTest::newRow("dominant wavelength reference") << 0;
        QTest::newRow("RGB colour profile") << 1;
        QTest::newRow("second Lab sample") << 2;
        QTest::newRow("second Luv sample") << 3;
        QTest::newRow("CRI reference") << 4;
        QTest::newRow("colour matching function") << 5;
    }
    void eachSettingWritesTheWholeCopyAgain()
    {
        QFETCH(int, setting);
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QString const path = fixture.path(QStringLiteral("recovery.data"));
        Meter::IReadingPtr const reading(new Colorimeter::TristimulusReading(
            Spectrane::Tristimulus(40.0, 42.0, 44.0), Spectrane::CIE1931_2Degree,
            QDateTime::currentDateTimeUtc()));
        auto const profile = Spectrane::ColorProfilePtr::create(
            QStringLiteral("P"), 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290);
        auto const flat
            = [](double value) { return Spectrane::Spectrum(380.0, 780.0, 5.0, value); };
        auto const function = Spectrane::ColorMatchingFunctionPtr::create(
            QStringLiteral("flat"), flat(0.5), flat(1.0), flat(0.25));
        // The CRI reference takes only a spectrum.
        Meter::IReadingPtr const spectral(
            new Colorimeter::SpectralReading(flat(0.7), QDateTime::currentDateTimeUtc()));
        std::function<void()> const setters[] = {
            [&] { workspace.setDominantWavelengthReference(reading); },
            [&] { workspace.setRGBColorProfile(profile); },
            [&] { workspace.setLabSample2(reading); },
            [&] { workspace.setLuvSample2(reading); },
            [&] { workspace.setCRIReference(spectral); },
            [&] { workspace.setColorMatchingFunction(function); },
        };
        std::function<void()> const &set = setters[setting];
        workspace.addMeasurement(named(QStringLiteral("A")));
        QVERIFY(copy(workspace, path));
        workspace.addMeasurement(named(QStringLiteral("B")));
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), 1);
        set();
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), 0);
        set();
        workspace.addMeasurement(named(QStringLiteral("C")));
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), 1);
        ColorimeterWorkspace restored(fixture.application());
        QString error;
        QVERIFY2(restored.open(path, &error, true), qPrintable(error));
        QCOMPARE(namesOf(restored), (QStringList { "C", "B", "A" }));
        auto const lightness = [](Meter::IReadingPtr const &back) {
            auto const *tristimulus = dynamic_cast<Colorimeter::TristimulusReading *>(back.data());
            return tristimulus ? tristimulus->tristimulus(Spectrane::CIE1931_2Degree).Y() : -1.0;
        };
        auto const *spectrum
            = dynamic_cast<Colorimeter::ISpectralReading *>(restored.CRIReference().data());
        bool const restoredAsSet[] = {
            qFuzzyCompare(lightness(restored.dominantWavelengthReference()), 42.0),
            restored.RGBColorProfile() && restored.RGBColorProfile()->name() == "P",
            qFuzzyCompare(lightness(restored.LabSample2()), 42.0),
            qFuzzyCompare(lightness(restored.LuvSample2()), 42.0),
            spectrum && spectrum->spectrum() && qFuzzyCompare(spectrum->spectrum()->at(0), 0.7),
            restored.colorMatchingFunction() && restored.colorMatchingFunction()->name() == "flat",
        };
        QVERIFY(restoredAsSet[setting]);
    }

    // A setting let go and replaced by a new object made where the old one
    // was freed is a change all the same: the copy is written whole again
    // and restores the new one. Both readings live in one block, as a
    // second allocation of the same size often lands on the first's place.
    void settingMadeWhereTheOldOneWasIsWritten()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QString const path = fixture.path(QStringLiteral("recovery.data"));
        alignas(Colorimeter::TristimulusReading) unsigned char
            place[sizeof(Colorimeter::TristimulusReading)];
        bool destroyed = false;
        auto const sample = [&](double y) {
            auto *reading = new (place) Colorimeter::TristimulusReading(
                Spectrane::Tristimulus(y, y, y), Spectrane::CIE1931_2Degree,
                QDateTime::currentDateTimeUtc());
            destroyed = false;
            return Meter::IReadingPtr(reading, [&destroyed](Meter::IReading *made) {
                made->~IReading();
                destroyed = true;
            });
        };
        workspace.addMeasurement(named(QStringLiteral("A")));
        workspace.setLabSample2(sample(100.0));
        QVERIFY(copy(workspace, path));
        workspace.setLabSample2({});
        QVERIFY(destroyed);
        workspace.setLabSample2(sample(50.0));
        workspace.addMeasurement(named(QStringLiteral("B")));
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), 0);
        {
            ColorimeterWorkspace restored(fixture.application());
            QVERIFY(restored.open(path, nullptr, true));
            QCOMPARE(namesOf(restored), (QStringList { "B", "A" }));
            auto const *reference
                = dynamic_cast<Colorimeter::TristimulusReading *>(restored.LabSample2().data());
            QVERIFY(reference);
            QCOMPARE(reference->tristimulus(Spectrane::CIE1931_2Degree).Y(), 50.0);
        }
        workspace.setLabSample2({});
        QVERIFY(destroyed);
    }

    // However the list changed between two copies, the copy restores it as
    // shown; news at one end only is written as a step, anything else as a
    // new base. Then a capture at the top is a step again.
    void listChangesRestoreAsShown_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("parts");
        QTest::newRow("one put in between") << 0 << QStringList { "A", "X", "B" } << 0;
        QTest::newRow("one at each end") << 1 << QStringList { "X", "A", "B", "Y" } << 0;
        QTest::newRow("a written one again in front") << 2 << QStringList { "A", "A", "B" } << 2;
        QTest::newRow("one removed, one added") << 3 << QStringList { "B", "C" } << 0;
        QTest::newRow("two in front at once") << 4 << QStringList { "X", "Y", "A", "B" } << 2;
        QTest::newRow("cleared and filled again") << 5 << QStringList { "X", "Y" } << 0;
        QTest::newRow("put in past the end") << 6 << QStringList { "A", "B", "X" } << 2;
    }
    void listChangesRestoreAsShown()
    {
        QFETCH(int, change);
        QFETCH(QStringList, expected);
        QFETCH(int, parts);
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QString const path = fixture.path(QStringLiteral("recovery.data"));
        QSharedPointer<Application::MeasurementProject> const project = workspace.project();
        workspace.addMeasurement(named(QStringLiteral("A")));
        QVERIFY(copy(workspace, path));
        project->addMeasurement(named(QStringLiteral("B")));
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), 1);
        Application::IMeasurementPtr const a = project->measurements().first();
        if (change == 0) {
            project->insertMeasurement(named(QStringLiteral("X")), 1);
        } else if (change == 1) {
            project->insertMeasurement(named(QStringLiteral("X")), 0);
            project->addMeasurement(named(QStringLiteral("Y")));
        } else if (change == 2) {
            project->insertMeasurement(a, 0);
        } else if (change == 3) {
            project->removeMeasurement(a);
            project->addMeasurement(named(QStringLiteral("C")));
        } else if (change == 4) {
            project->insertMeasurements({ named(QStringLiteral("X")), named(QStringLiteral("Y")) },
                                        0);
        } else if (change == 5) {
            project->clear();
            project->addMeasurements({ named(QStringLiteral("X")), named(QStringLiteral("Y")) });
        } else {
            project->insertMeasurement(named(QStringLiteral("X")), 99);
        }
        QCOMPARE(namesOf(workspace), expected);
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), parts);
        checkRestored(fixture, path, expected);

        workspace.addMeasurement(named(QStringLiteral("Z")));
        expected.prepend(QStringLiteral("Z"));
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), parts + 1);
        checkRestored(fixture, path, expected);
    }

    // A change to a measurement not written yet, or to another workspace's,
    // leaves what was written as it is: the next copy writes only the news.
    void changesBeyondTheWrittenWriteOnlyTheNews()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        ColorimeterWorkspace elsewhere(fixture.application());
        QString const path = fixture.path(QStringLiteral("recovery.data"));
        workspace.addMeasurement(named(QStringLiteral("D1")));
        QVERIFY(copy(workspace, path));
        workspace.addMeasurement(named(QStringLiteral("D2")));
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), 1);
        elsewhere.addMeasurement(named(QStringLiteral("E1")));
        elsewhere.project()->measurements().first()->setName(QStringLiteral("E2"));
        workspace.addMeasurement(named(QStringLiteral("D3")));
        workspace.project()->measurements().first()->setName(QStringLiteral("D3 renamed"));
        QVERIFY(copy(workspace, path));
        QCOMPARE(partFiles(path), 2);
        checkRestored(fixture, path, { "D3 renamed", "D2", "D1" });
    }

    // A long session, one copy after each capture so that the parts are
    // merged once, then a change, then ten more captures: the copy restores
    // the workspace as it stands, measurement by measurement. A change to
    // one written writes the whole copy again with the next capture (nine
    // steps after it, one part each); a change elsewhere leaves the steps
    // as they were (54 after the first copy: the 33 merged into one part and
    // 21 single ones).
    void longSessionRestoresExactly_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("parts");
        QTest::newRow("no change") << 0 << 55 << 22;
        QTest::newRow("one in the middle removed") << 1 << 54 << 9;
        QTest::newRow("the latest capture removed") << 2 << 54 << 9;
        QTest::newRow("the first capture renamed") << 3 << 55 << 9;
        QTest::newRow("one recoloured and hidden") << 4 << 55 << 9;
        QTest::newRow("another workspace's renamed") << 5 << 55 << 22;
        QTest::newRow("a new one renamed before its copy") << 6 << 55 << 22;
    }
    void longSessionRestoresExactly()
    {
        QFETCH(int, change);
        QFETCH(int, count);
        QFETCH(int, parts);
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        ColorimeterWorkspace elsewhere(fixture.application());
        elsewhere.addMeasurement(named(QStringLiteral("E")));
        QString const path = fixture.path(QStringLiteral("recovery.data"));
        int taken = 0;
        auto const capture = [&] {
            ++taken;
            auto measurement = QSharedPointer<Pexaro::StandardMeasurement>::create(
                Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                    Spectrane::Tristimulus(0.9 * taken, double(taken), 1.1 * taken),
                    Spectrane::CIE1931_2Degree, QDateTime::currentDateTimeUtc())));
            measurement->setName(QStringLiteral("M%1").arg(taken));
            workspace.addMeasurement(measurement);
        };
        for (int i = 0; i < 45; ++i) {
            capture();
            QVERIFY(copy(workspace, path));
        }
        QSharedPointer<Application::MeasurementProject> const project = workspace.project();
        Application::IMeasurementList const shown = project->measurements();
        switch (change) {
        case 1:
            project->removeMeasurement(shown.at(20));
            break;
        case 2:
            project->removeMeasurement(shown.first());
            break;
        case 3:
            shown.last()->setName(QStringLiteral("First renamed"));
            break;
        case 4:
            shown.at(30)->setColor(QColor(10, 200, 30));
            shown.at(30)->setVisible(false);
            break;
        case 5:
            elsewhere.project()->measurements().first()->setName(QStringLiteral("E renamed"));
            break;
        case 6:
            // Its copy is the first of the ten below.
            capture();
            project->measurements().first()->setName(QStringLiteral("New renamed"));
            break;
        default:
            break;
        }
        for (int i = 0; i < 10; ++i) {
            if (change != 6 || i > 0)
                capture();
            QVERIFY(copy(workspace, path));
        }
        QCOMPARE(project->count(), count);
        ColorimeterWorkspace restored(fixture.application());
        QString error;
        QVERIFY2(restored.open(path, &error, true), qPrintable(error));
        QCOMPARE(describe(restored), describe(workspace));
        QCOMPARE(partFiles(path), parts);
    }

    // Files in the parts folder that belong to no step of this copy (an
    // earlier session's, a stray one) are passed by; the archive opened as a
    // workspace of its own holds what it held when it was written.
    void otherFilesArePassedBy()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QString const path = fixture.path(QStringLiteral("recovery.data"));
        workspace.addMeasurement(named(QStringLiteral("A")));
        QVERIFY(copy(workspace, path));
        workspace.addMeasurement(named(QStringLiteral("B")));
        QVERIFY(copy(workspace, path));
        QString const folder = path + QStringLiteral(".parts");
        for (char const *stray : { "0123abcd-1-1.data", "0123abcd-2-2.data", "notes.txt" }) {
            QFile file(QDir(folder).filePath(QString::fromLatin1(stray)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a part");
        }
        checkRestored(fixture, path, { "B", "A" });
        ColorimeterWorkspace plain(fixture.application());
        QVERIFY(plain.open(path, nullptr, false));
        QCOMPARE(namesOf(plain), QStringList { "A" });
        QVERIFY(!plain.isModified());
    }
};

VISTREL_TEST(TestRecoveryCopy)
#include "tst_recoverycopy.moc"

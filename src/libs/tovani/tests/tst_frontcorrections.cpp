#include <tovani/testing/meterfixture.h>

#include <testsupport/testregistry.h>
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/records/kvciedata.h>

#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/rmatrix.h>
#include <spectrane/corrections/spectralmatchcorrection.h>

#include <QTest>

using MeterTest::PeerAction;

namespace {

QSharedPointer<Spectrane::RMatrix> matrix(int n)
{
    return QSharedPointer<Spectrane::RMatrix>::create(QStringLiteral("M%1").arg(n), 1, 1.0 + n, 0,
                                                      0, 0, 1, 0, 0, 0, 1);
}

QList<QSharedPointer<Spectrane::RMatrix>> matrices(int count)
{
    QList<QSharedPointer<Spectrane::RMatrix>> list;
    for (int i = 0; i < count; ++i)
        list << matrix(i);
    return list;
}

// A spectral-match correction image: an accessory radiometric correction
// with a name and a correction spectrum. The record reads the correction area
// as matrices when a matrix slot's used byte is set, and that byte is the low
// byte of every twentieth factor: levels whose low byte is zero keep to the
// spectrum.
QByteArray spectralMatchImage(QString const &name, double level)
{
    Tovani::KVAccessoryRadiometricCorrection record { QByteArray() };
    record.setName(name);
    record.setSpectrum(Spectrane::Spectrum(380, 780, 1, level));
    return record.data();
}

QByteArray flashAccessory(KVSimulator const &simulator, short index)
{
    return simulator.flashImage(45, index);
}

QString nameOf(QByteArray const &image)
{
    Tovani::KVAccessoryRadiometricCorrection const record(image);
    return record.isEmpty() ? QStringLiteral("<refused>") : record.name();
}

} // namespace

// The corrections and colour-matching functions of the meter front, on the
// simulated meter over TCP.
class TestFrontCorrections : public QObject
{
    Q_OBJECT

private:
    SimulatedMeter m_rig;

    Tovani::KVColorimeter &meter() { return *m_rig.meter; }
    KVSimulator &simulator() { return *m_rig.simulator; }

    void open(qint16 typeCode, quint16 minor = 40)
    {
        KVImages::Meter description;
        description.meterTypeCode = typeCode;
        description.minorVersion = minor;
        description.accessories = { { "Lens", 1, 0 }, { "Broken", 2, 1 } };
        m_rig.start(description);
        // The second accessory's image is one no record accepts.
        simulator().setImage(45, 1, QByteArray(2048, '\0'));
        QVERIFY(m_rig.openMeter());
    }

private slots:
    void cleanup() { m_rig.close(); }

    void matrixCorrections()
    {
        open(0);
        QCOMPARE(meter().matrixCorrectionCount(0), short(0));
        meter().setMatrixCorrections(0, matrices(25));
        QCOMPARE(meter().matrixCorrectionCount(0), short(20));
        QCOMPARE(Tovani::KVAccessoryRadiometricCorrection(flashAccessory(simulator(), 0))
                     .matrices()
                     .size(),
                 20);

        // The list holds clones; one entry is the record's own object.
        auto list = meter().matrixCorrections(0);
        list.first()->setName("changed");
        QCOMPARE(meter().matrixCorrection(0, 0)->name(), QStringLiteral("M0"));
        QVERIFY(meter().matrixCorrection(0, 0) == meter().matrixCorrection(0, 0));
        QVERIFY(!meter().matrixCorrection(0, 20));

        // One entry replaced: the image read again first (select, reload,
        // read: the meter must still hold what the host read), then
        // uploaded (select, write, store, reload, read back).
        simulator().clearCommands();
        meter().setMatrixCorrection(0, 20, *matrix(99));
        QVERIFY(simulator().commands().isEmpty());
        meter().setMatrixCorrection(0, 3, *matrix(77));
        QCOMPARE(simulator().commands(), (QList<short> { 43, 46, 45, 43, 44, 47, 46, 45 }));
        QCOMPARE(Tovani::KVAccessoryRadiometricCorrection(flashAccessory(simulator(), 0))
                     .matrices()
                     .at(3)
                     ->name(),
                 QStringLiteral("M77"));

        // A store the meter refuses leaves the record as the meter has it.
        simulator().setCommandStatus(47, 0);
        meter().setMatrixCorrections(0, matrices(2));
        QCOMPARE(meter().matrixCorrectionCount(0), short(20));
        QCOMPARE(m_rig.reports.last().text, QStringLiteral("Error writing accessory correction."));
        meter().setMatrixCorrection(0, 4, *matrix(55));
        QCOMPARE(meter().matrixCorrection(0, 4)->name(), QStringLiteral("M4"));
        simulator().setCommandStatus(47, 1);

        // The selection is the setup's, whatever the accessory.
        meter().setMatrixCorrection(short(7), short(5));
        QCOMPARE(meter().currentMatrixCorrection(2), short(5));
        QCOMPARE(meter().matrixCorrectionCount(-1), short(0));
    }

    // An image the record refused stays cached empty; it is no correction,
    // and nothing is uploaded over the meter's real image.
    void refusedImagesAreNeverUploaded()
    {
        open(0);
        QCOMPARE(meter().matrixCorrectionCount(1), short(0));
        QVERIFY(meter().matrixCorrections(1).isEmpty());
        simulator().clearCommands();
        m_rig.reports.clear();
        meter().setMatrixCorrections(1, matrices(2));
        meter().setMatrixCorrection(1, 0, *matrix(1));
        QVERIFY(simulator().commands().isEmpty());
        QCOMPARE(flashAccessory(simulator(), 1), QByteArray(2048, '\0'));

        Tovani::KVCommandLayer *layer = meter().commandLayer();
        QVERIFY(!layer->uploadAccessoryCorrection(1));
        QCOMPARE(m_rig.reports.last().code, qint64(-104));
        QCOMPARE(m_rig.reports.last().text,
                 QStringLiteral("No accessory calibration available for upload."));
        QVERIFY(!simulator().commands().contains(44));

        // The same for the head correction: a refused one reads as absent.
        simulator().setImage(16, 0, QByteArray(1024, '\0'));
        Tovani::KVColorimeter &front = meter();
        QVERIFY(front.close() && front.open());
        QCOMPARE(front.overallFactor(), 1.0f);
        front.setOverallFactor(2.0f);
        QCOMPARE(front.overallFactor(), 1.0f);
        simulator().clearCommands();
        QVERIFY(!front.commandLayer()->uploadHeadCorrection(nullptr));
        QCOMPARE(m_rig.reports.last().text,
                 QStringLiteral("No system correction available for upload."));
        QVERIFY(!simulator().commands().contains(15));
    }

    void matchCorrections()
    {
        open(1);
        QCOMPARE(meter().maximumMatchCorrectionCount(), short(20));
        QList<QSharedPointer<Spectrane::MatchCorrection>> list {
            QSharedPointer<Spectrane::MatchCorrection>::create("A", 1.0, 1.1, 1.2),
            QSharedPointer<Spectrane::MatchCorrection>::create("B", 0.9, 1.0, 1.3)
        };
        meter().setMatchCorrections(0, list);
        QCOMPARE(meter().matchCorrectionCount(0), short(2));
        QCOMPARE(meter().matchCorrectionCount(-1), short(0));
        QCOMPARE(
            Tovani::KVReferenceData(simulator().flashImage(49, 0)).userMatchCorrections().size(),
            2);

        meter().setMatchCorrection(0, 1, Spectrane::MatchCorrection("C", 1, 1, 1));
        QCOMPARE(meter().matchCorrection(0, 1)->name(), QStringLiteral("C"));
        QCOMPARE(Tovani::KVReferenceData(simulator().flashImage(49, 0))
                     .userMatchCorrections()
                     .at(1)
                     ->name(),
                 QStringLiteral("C"));
        simulator().clearCommands();
        meter().setMatchCorrection(0, 2, Spectrane::MatchCorrection("D", 1, 1, 1));
        QVERIFY(simulator().commands().isEmpty());
        QVERIFY(!meter().matchCorrection(0, 2));

        // Refused by the meter: the record keeps what the meter holds.
        simulator().setCommandStatus(51, 0);
        meter().setMatchCorrection(0, 0, Spectrane::MatchCorrection("E", 1, 1, 1));
        QCOMPARE(meter().matchCorrection(0, 0)->name(), QStringLiteral("A"));
        meter().matchCorrections(0).first()->setName("clone");
        QCOMPARE(meter().matchCorrection(0, 0)->name(), QStringLiteral("A"));
    }

    void matchCorrectionsOfOtherTypes()
    {
        open(0);
        QCOMPARE(meter().matchCorrectionCount(0), short(0));
        QCOMPARE(meter().maximumMatchCorrectionCount(), short(20));
    }

    // Spectral-match corrections live in accessory slots 19, 18 and 17.
    void spectralMatchCorrections()
    {
        open(2);
        simulator().setImage(45, 19, spectralMatchImage("First", 1.25));
        simulator().setImage(45, 18, spectralMatchImage("", 1.5));
        simulator().setImage(45, 17, spectralMatchImage("Third", 0.75));

        auto const list = meter().spectralMatchCorrections(0);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0)->name(), QStringLiteral("First"));
        QCOMPARE(list.at(1)->name(), QStringLiteral("Third"));
        QCOMPARE(meter().matchCorrectionCount(0), short(2));
        QCOMPARE(meter().maximumMatchCorrectionCount(), short(3));
        QVERIFY(!meter().spectralMatchCorrection(0, 1));
        QCOMPARE(meter().spectralMatchCorrection(0, 2)->name(), QStringLiteral("Third"));
        simulator().clearCommands();
        QVERIFY(!meter().spectralMatchCorrection(0, 3));
        QVERIFY(!meter().spectralMatchCorrection(0, -1));
        QVERIFY(simulator().commands().isEmpty());

        // One entry: slot 0 rewritten on the configuration's grid, slots 1
        // and 2 cleared; a longer list gives its first three.
        QList<QSharedPointer<Spectrane::SpectralMatchCorrection>> one {
            QSharedPointer<Spectrane::SpectralMatchCorrection>::create(
                "New", Spectrane::Spectrum(380, 780, 1, 0.5))
        };
        meter().setSpectralMatchCorrections(0, one);
        QCOMPARE(nameOf(flashAccessory(simulator(), 19)), QStringLiteral("New"));
        QByteArray const cleared = Tovani::KVAccessoryRadiometricCorrection(QByteArray()).data();
        QCOMPARE(flashAccessory(simulator(), 18), cleared);
        QCOMPARE(flashAccessory(simulator(), 17), cleared);
        QCOMPARE(meter().spectralMatchCorrections(0).size(), 1);

        QList<QSharedPointer<Spectrane::SpectralMatchCorrection>> five;
        for (int i = 0; i < 5; ++i)
            five << QSharedPointer<Spectrane::SpectralMatchCorrection>::create(
                QStringLiteral("S%1").arg(i), Spectrane::Spectrum(380, 780, 1, 1.0 + 0.5 * i));
        meter().setSpectralMatchCorrections(0, five);
        QCOMPARE(nameOf(flashAccessory(simulator(), 17)), QStringLiteral("S2"));
        QCOMPARE(meter().spectralMatchCorrections(0).size(), 3);

        // A slot the meter refuses keeps its cached record.
        simulator().setCommandStatus(47, 0);
        meter().setSpectralMatchCorrections(0, one);
        QCOMPARE(meter().spectralMatchCorrection(0, 0)->name(), QStringLiteral("S0"));
        QCOMPARE(nameOf(flashAccessory(simulator(), 19)), QStringLiteral("S0"));

        // One slot alone changes nothing.
        simulator().clearCommands();
        meter().setSpectralMatchCorrection(0, 0, *one.first());
        QVERIFY(!simulator().commands().contains(44));
    }

    // A slot whose image no record takes (an empty one) holds no correction:
    // read once, not again at every look at the list (the setup page looks
    // at each showing); a slot whose reload the meter refused is asked for
    // again.
    void spectralMatchSlotsAreReadOnce()
    {
        open(2);
        simulator().setImage(45, 19, spectralMatchImage("First", 1.25));
        simulator().setImage(45, 18, QByteArray(2048, '\0'));
        simulator().setImage(45, 17, spectralMatchImage("Third", 0.75));
        simulator().setCommandStatus(46, 0);
        simulator().clearCommands();
        QCOMPARE(meter().matchCorrectionCount(0), short(0));
        QCOMPARE(simulator().count(45), 0);
        simulator().setCommandStatus(46, 1);
        QCOMPARE(meter().matchCorrectionCount(0), short(2));
        QCOMPARE(simulator().count(45), 3);
        simulator().clearCommands();
        QCOMPARE(meter().matchCorrectionCount(0), short(2));
        QVERIFY(!meter().spectralMatchCorrection(0, 1));
        QVERIFY(simulator().commands().isEmpty());
    }

    void spectralMatchNeedsFirmware140()
    {
        open(2, 39);
        simulator().setImage(45, 19, spectralMatchImage("First", 1.25));
        QVERIFY(meter().spectralMatchCorrections(0).isEmpty());
        QCOMPARE(meter().maximumMatchCorrectionCount(), short(0));
        simulator().clearCommands();
        meter().setSpectralMatchCorrections(0, {});
        QVERIFY(simulator().commands().isEmpty());
    }

    // The overall factor lives in the head correction: saveCorrection()
    // sends it (with the chromaticity correction when that holds an edit),
    // reads it back, and a meter
    // that refuses it gives false and keeps (and shows) its own value.
    void overallFactorIsSaved_data()
    {
        QTest::addColumn<qint16>("typeCode");
        QTest::newRow("type 100") << qint16(0);
        QTest::newRow("type 101") << qint16(1);
        QTest::newRow("type 102") << qint16(2);
    }
    void overallFactorIsSaved()
    {
        QFETCH(qint16, typeCode);
        open(typeCode);
        auto flashFactor = [this]() {
            return Tovani::KVSystemCorrection(simulator().flashImage(16, 0)).overallFactor();
        };
        float const original = meter().overallFactor();
        QCOMPARE(flashFactor(), original);

        // Nothing edited: nothing goes (an unedited copy written would
        // undo what another program wrote since it was read).
        simulator().clearCommands();
        QVERIFY(meter().saveCorrection());
        QVERIFY(!simulator().commands().contains(21));
        QVERIFY(!simulator().commands().contains(15));

        meter().setOverallFactor(1.25f);
        simulator().clearCommands();
        QVERIFY(meter().saveCorrection());
        QVERIFY(simulator().commands().contains(15));
        QCOMPARE(flashFactor(), 1.25f);
        QCOMPARE(meter().overallFactor(), 1.25f);
        // Sent once: a second save has no edit to send.
        simulator().clearCommands();
        QVERIFY(meter().saveCorrection());
        QVERIFY(!simulator().commands().contains(15));

        // The store refused: false, told, the meter's value back.
        simulator().setCommandStatus(18, 0);
        meter().setOverallFactor(2.5f);
        m_rig.reports.clear();
        QVERIFY(!meter().saveCorrection());
        QVERIFY(!m_rig.reports.isEmpty());
        QCOMPARE(m_rig.reports.last().text, QStringLiteral("Error writing system correction."));
        QCOMPARE(meter().overallFactor(), 1.25f);
        QCOMPARE(flashFactor(), 1.25f);
        simulator().setCommandStatus(18, 1);

        // Reads different from the image: false as well, nothing written
        // (the image read before the write is not the host's, as another
        // program's would not be).
        simulator().setCorruptImageRead(16, true);
        meter().setOverallFactor(3.0f);
        QVERIFY(!meter().saveCorrection());
        QCOMPARE(meter().overallFactor(), 1.25f);
        QCOMPARE(flashFactor(), 1.25f);
        simulator().setCorruptImageRead(16, false);
        // Read afresh, as an editor does before it starts again.
        meter().readAfresh(Colorimeter::IColorimeter::Edited::OverallFactor, 0);
        QCOMPARE(meter().overallFactor(), 1.25f);

        // The edited chromaticity correction's upload refused, the head edit
        // stored: still false.
        simulator().setCommandStatus(24, 0);
        meter().commandLayer()->chromaticityCorrection()->setOverallFactor(
            1.5f, Colorimeter::SensorId(1));
        meter().setOverallFactor(0.5f);
        QVERIFY(!meter().saveCorrection());
        QCOMPARE(flashFactor(), 0.5f);
        simulator().setCommandStatus(24, 1);
    }

    void settingsOfTheSetup()
    {
        open(0);
        simulator().clearCommands();
        meter().setMeterEmulation(Colorimeter::MeterEmulation(2));
        QCOMPARE(meter().meterEmulation(), Colorimeter::MeterEmulation(2));
        QCOMPARE(meter().meterEmulationDescription(Colorimeter::MeterEmulation(-1)),
                 QStringLiteral("None"));
        QCOMPARE(meter().meterEmulationDescription(Colorimeter::MeterEmulation(0)),
                 QStringLiteral("PR-704/705"));
        QVERIFY(meter().meterEmulationDescription(Colorimeter::MeterEmulation(6)).isEmpty());
        meter().setSensitivityMode(Colorimeter::SensitivityMode(1));
        QCOMPARE(meter().sensitivityMode(), Colorimeter::SensitivityMode(1));
        meter().setMaximumFlickerSearchFrequency(150.0);
        QCOMPARE(meter().maximumFlickerSearchFrequency(), 150.0);
        meter().setTemporalMode(Colorimeter::TemporalMode(0));
        QCOMPARE(meter().temporalMode(), Colorimeter::TemporalMode(-1));
        QCOMPARE(meter().temporalSampleCount(), short(0));
        meter().setOverallFactor(1.25f);
        QCOMPARE(meter().overallFactor(), 1.25f);
        // Nothing went out: the head correction was read with the meter's
        // backup when it opened, and the setup waits for the next
        // measurement.
        QCOMPARE(simulator().commands(), QList<short>());
    }

    // User colour-matching function 1 is blocks 10, 11 and 12 (ids 1121 to
    // 1123), each resampled to 401 points from 380 to 780 nm.
    void userColorMatchingFunctions()
    {
        open(2);
        QVERIFY(meter().supportsUserColorMatchingFunctions());
        QCOMPARE(meter().userColorMatchingFunctions().size(), 3);
        QString const longName(40, 'n');
        Spectrane::ColorMatchingFunction const function(
            longName, Spectrane::Spectrum(360, 830, 5, 0.25), Spectrane::Spectrum(360, 830, 5, 0.5),
            Spectrane::Spectrum(360, 830, 5, 0.75));
        simulator().clearCommands();
        meter().setUserColorMatchingFunction(1, function);
        for (short c = 0; c < 3; ++c) {
            Tovani::KVCIEData const block(simulator().flashImage(short(0x2540), short(11 + c)));
            QVERIFY(!block.isEmpty());
            QCOMPARE(block.identifier(), short(1121 + c));
            Spectrane::Spectrum const curve = block.spectrum();
            QCOMPARE(curve.start(), 380.0);
            QCOMPARE(curve.end(), 780.0);
            QCOMPARE(curve.length(), 401);
            QCOMPARE(curve.data().at(400), 0.25 * (c + 1));
            QCOMPARE(block.spectrumName(), QByteArray(32, 'n'));
        }
        QCOMPARE(meter().userColorMatchingFunctionName(1), QString(32, 'n'));
        Spectrane::ColorMatchingFunction const read = meter().userColorMatchingFunction(1);
        QCOMPARE(read.name(), QString(32, 'n'));
        QCOMPARE(read.Z().length(), 401);
        // The write dropped the cached function.
        QCOMPARE(meter().userColorMatchingFunctions().at(1).name(), QString(32, 'n'));

        simulator().clearCommands();
        QVERIFY(meter().userColorMatchingFunctionName(3).isEmpty());
        QVERIFY(meter().userColorMatchingFunction(-1).name().isEmpty());
        meter().setUserColorMatchingFunction(3, function);
        QVERIFY(simulator().commands().isEmpty());
    }

    void referenceCIEData()
    {
        open(2);
        QVERIFY(!meter().referenceCIEData(19));
        QCOMPARE(meter().referenceCIEData(0)->spectrumName(), QByteArray("block"));
        simulator().misbehave(short(0x2640), PeerAction::reply(QByteArray(2, '\0')));
        auto const refused = meter().referenceCIEData(18);
        QVERIFY(refused && refused->isEmpty());

        // Writing block 8 writes user function 0's y block with id 1119.
        QSharedPointer<Tovani::KVCIEData> data(
            new Tovani::KVCIEData(SimulatedMeter::cieBlock("y-bar", 0.5)));
        meter().setReferenceCIEData(8, data);
        Tovani::KVCIEData const written(simulator().flashImage(short(0x2540), 9));
        QCOMPARE(written.identifier(), short(1119));
        QCOMPARE(meter().userColorMatchingFunctionName(0), QStringLiteral("y-bar"));
    }

    void colorMatchingFunctionsOfOtherMeters()
    {
        open(0);
        QVERIFY(!meter().supportsUserColorMatchingFunctions());
        QVERIFY(meter()
                    .colorMatchingFunction(Colorimeter::ColorMatchingFunctionTableType(0))
                    .name()
                    .isEmpty());
        QCOMPARE(meter().maximumUserColorMatchingFunctions(), short(3));
        QCOMPARE(meter().referenceCIEDataCount(), short(19));
    }
};

VISTREL_TEST(TestFrontCorrections)
#include "tst_frontcorrections.moc"

// A calibration starts from what the meter holds when it starts: another
// program (a second connection to the served meter, as Toolvane's restore
// is beside Verilab) writes an image the calibration works from after this
// program read its records at the open, and before the calibration's first
// capture. Finish then writes, working from the meter's values, and keeps
// what the other program wrote where the calibration changes nothing.
#include <tovani/testing/calibrationfixture.h>

#include <testsupport/testregistry.h>
#include <tovani/calibration/kvabsolutecalibration.h>
#include <tovani/calibration/kvdarkcalibration.h>
#include <tovani/calibration/kvrangecalibration.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>

#include <colorimeter/lampdata.h>
#include <spectrane/spectra/spectrum.h>

#include <QTest>

using namespace CalibrationTest;

namespace {

enum class StartKind { Absolute, Range, Dark };

QSharedPointer<Colorimeter::LampData> startFlatLamp()
{
    auto lamp = QSharedPointer<Colorimeter::LampData>::create();
    lamp->setSpectrum(Spectrane::Spectrum(380.0, 780.0, 5.0, QVector<double>(81, 1.0)),
                      Spectrane::RadiometricTypeRadiance);
    return lamp;
}

// An accessory image whose photometric factor (mode 1) is `factor`.
QByteArray startAccessoryImage(float factor)
{
    QByteArray image = KVImages::radiometricCorrection();
    KVImages::setF32(image, 36, 380.f);
    KVImages::setF32(image, 40, 780.f);
    KVImages::setF32(image, 44, 1.f);
    KVImages::setF32(image, 48, factor);
    KVImages::setF32(image, 64, 1.f);
    KVImages::setF32(image, 68, 1.f);
    KVImages::setF32(image, 72, 1.f);
    return image;
}

// A head correction whose range factors are all `factor`.
QByteArray startHeadImage(float factor)
{
    QByteArray head = KVImages::headCorrection();
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 4; ++r)
                KVImages::setF32(head, 100 + 72 * f + 16 * c + 4 * r, factor);
    return head;
}

// The KV-410's filter readings: channel A (90, 80, 110), channel B (45, 40,
// 1) for the range calibration; for the dark calibration counts of 100 times
// the range plus one, plus 10 per filter, plus 1000 at the long exposure.
void startScript(KVSimulator &simulator, KVImages::Meter const &meter, bool dark)
{
    simulator.setRecordScript([meter, dark](int, short command, QByteArray const &setup) {
        if (command != 20)
            return QByteArray();
        if (!dark)
            return KVImages::filterRecord(meter, { 1, 1, 1 }, { 0, 0, 0 }, { 90.f, 80.f, 110.f },
                                          { 45.f, 40.f, 1.f });
        return KVImages::darkCountsRecord(meter, setup);
    });
}

} // namespace

class TestCalibrationStart : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Bench> m_bench;
    // The other program's connection to the same served meter.
    std::unique_ptr<Tovani::KVColorimeter> m_other;

    bool openOther()
    {
        m_other.reset(new Tovani::KVColorimeter(m_bench->images.model));
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_bench->simulator->port());
        m_other->setChannel(channel);
        return m_other->open();
    }

private slots:
    void cleanup()
    {
        m_other.reset();
        m_bench.reset();
    }

    void startsFromWhatTheMeterHolds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("absolute, the Lens factor 2 -> 4") << int(StartKind::Absolute);
        QTest::newRow("range, every range factor 2 -> 3") << int(StartKind::Range);
        QTest::newRow("dark, every range factor 1 -> 3") << int(StartKind::Dark);
    }

    void startsFromWhatTheMeterHolds()
    {
        QFETCH(int, kind);
        m_bench.reset(new Bench);
        Elements elements;
        if (StartKind(kind) == StartKind::Absolute) {
            elements.apertures = { { "1 deg", 0 } };
            elements.accessories = { { "Objective", 0, 0, 0 }, { "Lens", 1, 0, 1 } };
            elements.bandwidths = { { "5 nm", 0 } };
            QVERIFY(m_bench->start(kv610(), elements, false));
            for (short i = 0; i < 2; ++i)
                m_bench->simulator->setImage(AccessoryRead, i, startAccessoryImage(2.f));
        } else {
            QVERIFY(m_bench->start(kv410(), elements, false));
            m_bench->simulator->setImage(
                HeadRead, 0, startHeadImage(StartKind(kind) == StartKind::Range ? 2.f : 1.f));
            startScript(*m_bench->simulator, m_bench->images, StartKind(kind) == StartKind::Dark);
        }
        QVERIFY(m_bench->meter->open());

        // This program has read its records; the other one writes now.
        QVERIFY(openOther());
        Tovani::KVCommandLayer *other = m_other->commandLayer();
        if (StartKind(kind) == StartKind::Absolute) {
            Tovani::KVAccessoryRadiometricCorrection const lens(startAccessoryImage(4.f));
            QVERIFY(other->uploadAccessoryCorrection(1, &lens));
        } else {
            Tovani::KVSystemCorrection head(startHeadImage(3.f));
            QVERIFY(other->uploadHeadCorrection(&head));
        }
        QByteArray const written = StartKind(kind) == StartKind::Absolute
            ? m_bench->simulator->flashImage(AccessoryRead, 1)
            : m_bench->simulator->flashImage(HeadRead, 0);
        QCOMPARE(written,
                 StartKind(kind) == StartKind::Absolute ? startAccessoryImage(4.f)
                                                        : startHeadImage(3.f));

        QString const folder = m_bench->folder.path();
        switch (StartKind(kind)) {
        case StartKind::Absolute: {
            auto const process = m_bench->meter->absoluteCalibration();
            QVERIFY(process->initialize());
            Meter::CalibrationStepPtr const shared = process->steps().value(1);
            auto *step = qobject_cast<Tovani::KVAbsoluteCalibrationStep *>(shared.data());
            QVERIFY(process->initialize(shared));
            step->setLampData(startFlatLamp());
            step->setReferenceValue(50000.0);
            step->setReferenceValueFactor(1.0);
            step->setReferenceValueUnits(QStringLiteral("cd/m2"));
            QVERIFY(onPool([&] { return process->measure(shared, 0); }));
            // The factor the calibration starts from is the meter's.
            QCOMPARE(step->savedCorrectionFactor(), 4.0);
            double const measured = step->measuredValue();
            QVERIFY(measured > 0.0);
            QVERIFY2(process->calibrate(shared, folder), qPrintable(m_bench->lastText()));
            Tovani::KVAccessoryRadiometricCorrection const flash(
                m_bench->simulator->flashImage(AccessoryRead, 1));
            QCOMPARE(flash.absolutePhotometricIntensityFactor(Colorimeter::FactorMode1),
                     double(float(50000.0 / measured * 4.0)));
            break;
        }
        case StartKind::Range: {
            auto const process
                = m_bench->meter->rangeCalibration().dynamicCast<Tovani::KVRangeCalibration>();
            QVERIFY(process && process->initialize());
            Meter::CalibrationStepPtr const shared = process->steps().value(0);
            QVERIFY(process->initialize(shared));
            auto *step = qobject_cast<Tovani::KVRangeCalibrationStep *>(shared.data());
            step->setLampData(startFlatLamp());
            step->setCorrectedValueFactor(1.0);
            step->setCorrectedValue(100.0);
            step->setCorrectedValueUnits(QStringLiteral("cd/m2"));
            QVERIFY(onPool([&] { return process->measure(shared, 0); }));
            QCOMPARE(process->savedCorrectionFactor(0, Colorimeter::RedFilter, 1), 3.0);
            QVERIFY2(process->calibrate(shared, folder), qPrintable(m_bench->lastText()));
            // Range 0 is calibrated: its photopic channel A factor is the
            // normaliser, 1; the ranges it does not calibrate keep the
            // other program's factors.
            QByteArray const flash = m_bench->simulator->flashImage(HeadRead, 0);
            QCOMPARE(KVImages::f32(flash, 100), 1.f);
            for (int f = 0; f < 3; ++f)
                for (int c = 0; c < 2; ++c)
                    for (int r = 1; r < 4; ++r)
                        QCOMPARE(KVImages::f32(flash, 100 + 72 * f + 16 * c + 4 * r), 3.f);
            QVERIFY(flash != written);
            break;
        }
        case StartKind::Dark: {
            auto const process
                = m_bench->meter->darkCalibration().dynamicCast<Tovani::KVDarkCalibration>();
            QVERIFY(process && process->initialize());
            Meter::CalibrationStepPtr const shared = process->steps().value(0);
            QVERIFY(process->initialize(shared));
            QVERIFY(onPool([&] { return process->measure(shared, 0); }));
            QVERIFY2(process->calibrate(shared, folder), qPrintable(m_bench->lastText()));
            // The offsets measured (100 at the short exposure), every range
            // factor the other program's.
            QByteArray const flash = m_bench->simulator->flashImage(HeadRead, 0);
            QCOMPARE(KVImages::u16(flash, 152), quint16(100));
            for (int f = 0; f < 3; ++f)
                for (int c = 0; c < 2; ++c)
                    for (int r = 0; r < 4; ++r)
                        QCOMPARE(KVImages::f32(flash, 100 + 72 * f + 16 * c + 4 * r), 3.f);
            break;
        }
        }
    }
};

VISTREL_TEST(TestCalibrationStart)
#include "tst_calibrationstart.moc"

/*
 * Exercises the calibration step base classes and the wavelength calibration process through small
 * stubs that fill in the pure virtual functions with fixed answers. What the checks see therefore
 * comes from the base classes, except where a stub returns a constant or counts calls. Two
 * counters, one for factor updates and one for setup updates, show whether a setter passed a value
 * on or dropped it. Several tests build up state on one object, so the order of their calls is
 * part of what they check.
 */
#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/lampdata.h>
#include <colorimeter/readings.h>
#include <spectrane/spectra/grating.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/temporal.h>
#include <testsupport/testregistry.h>

#include <QSignalSpy>
#include <QTest>

using namespace Colorimeter;

namespace {

// Stands in for both kinds of element that the steps accept. It derives from IRange, which
// converts to IOpticalElement, so titles() can hand it over as an optical element and
// rangeFollowsReadings() as a range. Only the name varies; the other answers are constant.
class Element : public IRange
{
public:
    explicit Element(QString name)
        : m_name(std::move(name))
    { }
    QByteArray data() const override { return {}; }
    short dataVersion() const override { return 0; }
    short dataIdentifier() const override { return 0; }
    bool isEmpty() const override { return false; }
    bool isEnabled() const override { return true; }
    QByteArray identifier() const override { return {}; }
    QString name() const override { return m_name; }
    QString description() const override { return {}; }
    short identifierIndex() const override { return 0; }

private:
    QString m_name;
};

// Expands to the two correction overrides that the four step stubs have in common. The stubs have
// different base classes, so the text is pasted into each class instead of being inherited. Both
// functions return default-constructed results.
#define STEP_CORRECTIONS                                                                           \
    CorrectionPtr correction() override                                                            \
    {                                                                                              \
        return {};                                                                                 \
    }                                                                                              \
    CorrectionEditorPtr correctionEditor() override                                                \
    {                                                                                              \
        return {};                                                                                 \
    }

// Supports both readings and a reference, which referenceAndLampData() relies on when it expects
// setReference() to store the spectrum and emit a signal.
class Absolute : public AbsoluteCalibrationStep
{
public:
    using AbsoluteCalibrationStep::AbsoluteCalibrationStep;
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return true; }
    STEP_CORRECTIONS
};

// Answers false for supportsReference(), the opposite of Absolute, so that a reference handed to
// it is expected to be ignored.
class Radiometric : public RadiometricCalibrationStep
{
public:
    using RadiometricCalibrationStep::RadiometricCalibrationStep;
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return false; }
    STEP_CORRECTIONS
};

class Range : public RangeCalibrationStep
{
public:
    using RangeCalibrationStep::RangeCalibrationStep;
    // Counts the calls of updateFactor(). A rejected value must leave it as it was.
    int updates = 0;
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return true; }
    double suggestedValue() const override { return 0.0; }
    void setSuggestedValue(double) override { }
    double calculateSuggestedValue(int, double) const override { return 0.0; }
    double savedCorrectionFactor(FilterType, int) const override { return 1.0; }
    double correctionFactor(FilterType, int) const override { return 1.0; }
    void setCorrectionFactor(FilterType, int, double) override { }
    STEP_CORRECTIONS

protected:
    // Called by the base class when it wants the factor worked out again. The stub only counts, as
    // its correction factors are fixed at 1.0.
    void updateFactor() override { ++updates; }
};

// Gives neutral answers for bands, pixels and centroids, so the defaults checked in
// wavelengthStepDefaults() are those of the base class.
class Wavelength : public WavelengthCalibrationStep
{
public:
    using WavelengthCalibrationStep::WavelengthCalibrationStep;
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return false; }
    bool isBandReadingValid(int) const override { return false; }
    QSharedPointer<Meter::IReading> bandReading(int) const override { return {}; }
    void setBandReading(int, QSharedPointer<Meter::IReading>) override { }
    int lowerPixel(BandPtr const &) const override { return 0; }
    int upperPixel(BandPtr const &) const override { return 0; }
    int readingCustomLowerPixel(BandPtr const &) const override { return 0; }
    int readingCustomUpperPixel(BandPtr const &) const override { return 0; }
    double exposure(BandPtr const &) const override { return 0.0; }
    QString exposureDescription(BandPtr const &) const override { return {}; }
    double measuredCentroid(BandPtr const &) const override { return 0.0; }
    double calculatedCentroid(BandPtr const &) const override { return 0.0; }
    double centroidDifference(BandPtr const &) const override { return 0.0; }
    double wavelengthDifference(BandPtr const &) const override { return 0.0; }
    double calculatedBandwidth(BandPtr const &) const override { return 0.0; }
    STEP_CORRECTIONS
};

// Reports no steps and refuses to measure or calibrate. The one piece of behaviour it adds is the
// count of setup updates, which makes the effect of setSyncFrequency() visible.
class WavelengthProcess : public IWavelengthCalibration
{
public:
    int setupUpdates = 0;
    QDateTime timeStamp(Meter::CalibrationStepPtr const &) const override { return {}; }
    bool isCalibrationSupported() const override { return true; }
    bool isVerificationSupported() const override { return false; }
    bool isCalibrationInterdependentBetweenSteps() const override { return false; }
    bool resetData() override { return false; }
    bool initialize() override { return true; }
    bool initialize(Meter::CalibrationStepPtr const &) override { return true; }
    bool measure(Meter::CalibrationStepPtr const &, int) override { return false; }
    bool abort(Meter::CalibrationStepPtr const &) override { return false; }
    bool canAbort(Meter::CalibrationStepPtr const &) const override { return false; }
    bool calibrate(Meter::CalibrationStepPtr const &, QString const &) override { return false; }
    bool verify(Meter::CalibrationStepPtr const &, int) override { return false; }
    QList<Meter::CalibrationStepPtr> steps() const override { return {}; }
    QString logFileName() const override { return {}; }
    bool log(QIODevice &, QList<Meter::CalibrationStepPtr> const &, CalibrationMode) override
    {
        return false;
    }
    int errorCode() override { return 0; }
    QString errorDescription() override { return {}; }
    CalibrationVerbosity verbosity() const override { return SummaryVerbosity; }
    bool updateSetup() override
    {
        // Success is reported each time, and the test then expects the new frequency to be in
        // force.
        ++setupUpdates;
        return true;
    }
};

// Wraps a luminance in a tristimulus reading with a null time stamp. The steps are expected to
// take Y as the measured value, so luminance(40.0) gives 40.0. The result has the interface type
// because that is what the tests pass to setReading().
QSharedPointer<Meter::IReading> luminance(double Y)
{
    return QSharedPointer<Meter::IReading>(
        new TristimulusReading(Y, Spectrane::CIE1931_2Degree, QDateTime()));
}

} // namespace

class TestCalibrationSteps : public QObject
{
    Q_OBJECT

private slots:
    void titles_data()
    {
        // The element type travels as an int and is cast back in titles(), so the enumeration
        // needs no meta type of its own and a row can hold a number outside the named values.
        QTest::addColumn<int>("elementType");
        QTest::addColumn<bool>("withElement");
        QTest::addColumn<QString>("title");
        QTest::newRow("aperture") << int(ApertureElement) << true
                                  << QStringLiteral("1 deg Aperture");
        QTest::newRow("nd filter")
            << int(NDFilterElement) << true << QStringLiteral("1 deg ND Filter");
        // With a type that adds no word of its own, the title is expected to be the bare element
        // name, without a trailing space.
        QTest::newRow("unnamed type") << 5 << true << QStringLiteral("1 deg");
        QTest::newRow("no element") << int(ApertureElement) << false << QStringLiteral("Generic");
    }

    void titles()
    {
        QFETCH(int, elementType);
        QFETCH(bool, withElement);
        QFETCH(QString, title);
        // Stays null in the row without an element, for which the title must fall back to
        // "Generic".
        QSharedPointer<IOpticalElement> element;
        if (withElement)
            element.reset(new Element(QStringLiteral("1 deg")));
        Absolute absolute(nullptr, Spectrane::RadiometricTypeRadiance,
                          CalibrationElementType(elementType), 0, element);
        Radiometric radiometric(nullptr, Spectrane::RadiometricTypeRadiance,
                                CalibrationElementType(elementType), 0, element);
        // Both kinds of step must build the same title from the same element and type.
        QCOMPARE(absolute.title(0), title);
        QCOMPARE(radiometric.title(0), title);
        QVERIFY(!absolute.initialize());
        // The types are compared with plain numbers, so renumbering them would fail here.
        QCOMPARE(absolute.type(), 9);
        QCOMPARE(radiometric.type(), 6);
    }

    void absoluteValues()
    {
        Absolute step(nullptr, Spectrane::RadiometricTypeRadiance, ApertureElement, 1, {});
        // A negative reference is expected to be stored as 0.0, and 0.0 does not count as valid.
        // The factor further down is held at zero in the same way: -2.0 becomes 0.0.
        step.setReferenceValue(-1.0);
        QCOMPARE(step.referenceValue(), 0.0);
        QVERIFY(!step.isReferenceValueValid());
        step.setReferenceValue(12.5);
        QVERIFY(step.isReferenceValueValid());
        step.setReferenceValueFactor(-2.0);
        QCOMPARE(step.referenceValueFactor(), 0.0);

        // A temporal reading carries no tristimulus value, so the measured value must be 0.0 and
        // the reading invalid. The next reading is of the right kind but has zero luminance, which
        // must not be valid either; 40.0 is.
        step.setReading(QSharedPointer<Meter::IReading>(
            new TemporalReading(QSharedPointer<Spectrane::Temporal>::create(), QDateTime())));
        QCOMPARE(step.measuredValue(), 0.0);
        QVERIFY(!step.isReadingValid());
        step.setReading(luminance(0.0));
        QVERIFY(!step.isReadingValid());
        step.setReading(luminance(40.0));
        QCOMPARE(step.measuredValue(), 40.0);
        QVERIFY(step.isReadingValid());
    }

    // Follows one step through accepted and rejected values. The reading of 25.0 sets the measured
    // value and raises the count to 1. The reading of 0.0 changes neither. A corrected value of
    // -3.0 leaves the count at 1, and 30.0 raises it to 2. Each check depends on the state left by
    // the calls before it.
    void rangeFollowsReadings()
    {
        auto range = QSharedPointer<Element>::create(QStringLiteral("Range 2"));
        Range step(nullptr, Spectrane::RadiometricTypeRadiance, 2, range);
        QCOMPARE(step.title(0), QStringLiteral("Range 2"));
        QCOMPARE(step.rangeIndex(), short(2));
        step.setReading(luminance(25.0));
        QCOMPARE(step.measuredValue(), 25.0);
        QCOMPARE(step.updates, 1);
        step.setReading(luminance(0.0));
        QCOMPARE(step.measuredValue(), 25.0);
        QCOMPARE(step.updates, 1);
        step.setCorrectedValue(-3.0);
        QCOMPARE(step.updates, 1);
        step.setCorrectedValue(30.0);
        QCOMPARE(step.updates, 2);
        QVERIFY(step.isCorrectedValueValid());
        // A range step without a range has an empty title, unlike the optical element steps, which
        // fall back to "Generic".
        QVERIFY(Range(nullptr, Spectrane::RadiometricTypeRadiance, 0, {}).title(0).isEmpty());
    }

    void referenceAndLampData()
    {
        Absolute withReference(nullptr, Spectrane::RadiometricTypeIrradiance, ApertureElement, 0,
                               {});
        // The spies have to be connected before the setters run, since a spy records only what is
        // emitted during its lifetime.
        QSignalSpy reference(&withReference, &ICalibrationStep::referenceChanged);
        QSignalSpy lamp(&withReference, &ICalibrationStep::lampDataChanged);
        auto spectrum = QSharedPointer<Spectrane::Spectrum>::create();
        withReference.setReference(spectrum);
        // Setting the same pointer again must not emit a second signal, so two calls give a count
        // of 1. The lamp data is checked by the same pattern.
        withReference.setReference(spectrum);
        QCOMPARE(reference.count(), 1);
        QCOMPARE(withReference.reference(), spectrum);
        auto data = QSharedPointer<LampData>::create();
        withReference.setLampData(data);
        withReference.setLampData(data);
        QCOMPARE(lamp.count(), 1);
        QCOMPARE(withReference.radiometricType(), Spectrane::RadiometricTypeIrradiance);

        Radiometric without(nullptr, Spectrane::RadiometricTypeRadiance, ApertureElement, 0, {});
        QSignalSpy ignored(&without, &ICalibrationStep::referenceChanged);
        // This step does not support a reference: the spectrum must be dropped and no signal sent.
        without.setReference(spectrum);
        QVERIFY(without.reference().isNull());
        QCOMPARE(ignored.count(), 0);
    }

    void wavelengthStepDefaults()
    {
        // Both element pointers are null, yet the aperture id 1 and bandwidth id 2 must still be
        // readable, so the ids cannot be taken from the elements.
        Wavelength step(nullptr, 1, {}, 2, {});
        QCOMPARE(step.pixelRange(), 3);
        QCOMPARE(step.alignmentWavelengthWindow(), 8);
        // QCOMPARE compares doubles with a small relative tolerance, so these decimal fractions
        // need not match to the last bit.
        QCOMPARE(step.minimumGratingDistance(), 39.2);
        QCOMPARE(step.maximumGratingDistance(), 41.2);
        QCOMPARE(step.gratingDistanceIncrement(), 0.01);
        QVERIFY(step.title(0).isEmpty());
        QCOMPARE(step.apertureId(), short(1));
        QCOMPARE(step.bandwidthId(), short(2));
        QCOMPARE(step.radiometricType(), Spectrane::RadiometricTypeUnspecified);

        // The shift is kept apart from the centre index: after a shift of 3 the index must read
        // the same as before.
        double const centre = step.alignmentWavelengthCenterPixelIndex();
        step.setAlignmentWavelengthCenterPixelShift(3);
        QCOMPARE(step.alignmentWavelengthCenterPixelShift(), short(3));
        QCOMPARE(step.alignmentWavelengthCenterPixelIndex(), centre);
        // The distance must reach the grating object that the step hands out. The value 40.5 lies
        // between the limits checked above, 39.2 and 41.2.
        step.setGratingDistance(40.5);
        QCOMPARE(step.grating()->gratingDistance(), 40.5);
    }

    void wavelengthSyncFrequency()
    {
        WavelengthProcess process;
        QCOMPARE(process.syncFrequency(), 120.0);
        // Setting the frequency already in force must not update the setup. Only the change from
        // 120.0 to 60.0 does, which brings the count to 1.
        process.setSyncFrequency(120.0);
        QCOMPARE(process.setupUpdates, 0);
        process.setSyncFrequency(60.0);
        QCOMPARE(process.setupUpdates, 1);
        QCOMPARE(process.syncFrequency(), 60.0);
        QCOMPARE(process.type(), 5);
        QVERIFY(!process.canSkipSteps());
        // A band that was never added to the process is expected to give -1.
        QCOMPARE(process.indexOfBand(QSharedPointer<WavelengthCorrectionBand>::create(true)), -1);
        // Going through a QObject pointer makes qobject_cast ask the meta-object instead of using
        // the static type. The casts fail if the class stops declaring its interfaces with
        // Q_INTERFACES, and the interface identifiers are looked up as strings as well.
        QObject *object = &process;
        QVERIFY(qobject_cast<Meter::ICalibrationProcess *>(object));
        QVERIFY(object->qt_metacast(Colorimeter_ICalibrationProcess_iid));
        QVERIFY(object->qt_metacast(Meter_ICalibrationProcess_iid));
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
VISTREL_TEST(TestCalibrationSteps)
#include "tst_calibrationsteps.moc"

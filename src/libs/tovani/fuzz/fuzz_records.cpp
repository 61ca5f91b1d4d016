// Feeds arbitrary bytes to every instrument record: once as they come (most
// are refused) and once framed as an acceptable image of the record's size,
// so that the getters and setters run over arbitrary content and with
// arbitrary indices. A setter of one value (a factor, a zone, an offset)
// changes at most that value in the record's image, a span of at most eight
// bytes (the check words at the image's end aside), whatever the indices:
// an index outside its table (every setter's, as the record's layout gives
// them) writes nothing, nor anywhere else, and a sensor's overall factor
// leaves the other sensors' as they were. A value it changed reads back
// through its getter with the same indices, as the image keeps it (a
// double kept as a float reads back as that float, the system record's
// linearity zone as a whole 16-bit count).

#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvlevelcorrection.h>
#include <tovani/corrections/kvlinearitycorrection.h>
#include <tovani/corrections/kvlinearityzonecorrection.h>
#include <tovani/corrections/kvmatchcorrection.h>
#include <tovani/corrections/kvmatrixcorrection.h>
#include <tovani/corrections/kvmeteremulationcorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvreferenceilluminant.h>
#include <tovani/corrections/kvrgbphosphor.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/records/firmwarerecords.h>
#include <tovani/records/kvaccessory.h>
#include <tovani/records/kvaperture.h>
#include <tovani/records/kvbandwidth.h>
#include <tovani/records/kvciedata.h>
#include <tovani/records/kvelectronicfilter.h>
#include <tovani/records/kvfilter.h>
#include <tovani/records/kvlookupdata.h>
#include <tovani/records/kvndfilter.h>
#include <tovani/records/kvrange.h>
#include <tovani/records/kvspeed.h>

#include <colorimeter/wavelengthcorrectionband.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/rmatrix.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/fuzzcheck.h>

#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace FuzzRecords {

using namespace Tovani;

// Parameters for the operations, taken from the input.
class Parameters
{
public:
    explicit Parameters(QByteArray const &bytes)
        : m_bytes(bytes)
    { }

    int next()
    {
        if (m_bytes.size() < 4)
            return m_position++ * 7919 - 40;
        int const offset = m_position % (m_bytes.size() - 3);
        m_position += 4;
        return qFromLittleEndian<qint32>(m_bytes.constData() + offset);
    }
    // -8 to 31: inside and outside every table.
    short index() { return short((next() % 40 + 40) % 40 - 8); }
    double value()
    {
        int const v = next();
        switch (v & 7) {
        case 0:
            return 1e300;
        case 1:
            return -1.0 / 3.0;
        case 2:
            return std::numeric_limits<double>::quiet_NaN();
        default:
            return double(v) / 1024.0;
        }
    }
    // Enumeration values inside and outside the named ones.
    Colorimeter::FilterType filter() { return Colorimeter::FilterType(next() % 12); }
    Colorimeter::SensorId sensor() { return Colorimeter::SensorId(next() % 6); }
    Colorimeter::LinearityType linearity() { return Colorimeter::LinearityType(next() % 6); }
    Colorimeter::ColorimeterFactorMode mode()
    {
        return Colorimeter::ColorimeterFactorMode(next() % 4);
    }

private:
    QByteArray m_bytes;
    int m_position = 0;
};

bool sameValue(double read, double value)
{
    return float(read) == float(value) || (std::isnan(read) && std::isnan(value));
}

// A value kept as a 16-bit count: its whole part, 0 for none or a negative
// one, 65,535 at most.
double asCount(double value)
{
    return !(value > 0.0) ? 0.0 : value >= 65535.0 ? 65535.0 : std::trunc(value);
}

// The first byte at which two images differ below `size`; `size` when none
// does. Found by halving the span with memcmp: a comparison written in this
// file is traced by the fuzzer's instrumentation at every byte, and took
// three quarters of the run as a loop of bounds-checked reads and half of it
// as std::mismatch.
int firstDifference(char const *a, char const *b, int size)
{
    if (std::memcmp(a, b, size_t(size)) == 0)
        return size;
    // Bytes below `low` are equal; one of those below `high` differs.
    int low = 0;
    int high = size;
    while (high - low > 1) {
        int const middle = low + (high - low) / 2;
        if (std::memcmp(a + low, b + low, size_t(middle - low)) == 0)
            low = middle;
        else
            high = middle;
    }
    return low;
}

// The last byte below `size` at which two images differ, given that they
// differ at `first`.
int lastDifference(char const *a, char const *b, int first, int size)
{
    // Bytes from `high` on are equal; one from `low` on differs.
    int low = first;
    int high = size;
    while (high - low > 1) {
        int const middle = low + (high - low) / 2;
        if (std::memcmp(a + middle, b + middle, size_t(high - middle)) == 0)
            high = middle;
        else
            low = middle;
    }
    return low;
}

// One setter of one value on a record, and the getter of that value, which
// reads back `kept`. Indices `inside` their tables (as the record's layout
// gives them) may change that value; others change nothing at all.
template<typename Record, typename Set, typename Get>
void setOneAt(Record const &record, bool inside, double value, double kept, Set const &set,
              Get const &get, char const *file = __builtin_FILE(), int line = __builtin_LINE())
{
    QByteArray const before = record.data();
    set(value);
    QByteArray const after = record.data();
    Testing::fuzzCheck(after.size() == before.size(), QString(), file, line);
    // The first and the last byte that changed, the check words at the end
    // aside.
    int const compared = qMax(0, after.size() - 16);
    char const *const was = before.constData();
    char const *const is = after.constData();
    int const first = firstDifference(was, is, compared);
    if (first == compared)
        return;
    int const last = lastDifference(was, is, first, compared);
    Testing::fuzzCheck(inside, QStringLiteral("an index outside its table wrote at %1").arg(first),
                       file, line);
    Testing::fuzzCheck(last - first < 8, QString(), file, line);
    Testing::fuzzCheck(sameValue(double(get()), kept), QString(), file, line);
}

template<typename Record, typename Set, typename Get>
void setOne(Record const &record, double value, Set const &set, Get const &get,
            char const *file = __builtin_FILE(), int line = __builtin_LINE())
{
    setOneAt(record, true, value, value, set, get, file, line);
}

// Whether 0 <= index < count.
bool within(int index, int count)
{
    return index >= 0 && index < count;
}

QByteArray framed(QByteArray const &bytes, int size, int markerOffset, bool wideSizeWord = false)
{
    QByteArray image = bytes.left(size);
    if (image.size() < size)
        image.append(QByteArray(size - image.size(), '\0'));
    if (wideSizeWord)
        qToLittleEndian(quint32(size), image.data());
    else
        qToLittleEndian(quint16(size), image.data());
    if (markerOffset >= 0)
        qToLittleEndian(quint16(0xABCD), image.data() + markerOffset);
    return image;
}

template<typename Element> void exerciseElement(Element &element, Parameters &p)
{
    (void)element.data();
    (void)element.name();
    (void)element.identifier();
    (void)element.isEnabled();
    element.setName(QString::fromLatin1(QByteArray(p.index() + 10, 'n')));
    element.setIdentifier(QByteArray::number(p.next()));
    element.setEnabled(p.next() & 1);
    element.setIdentifierIndex(p.index());
    (void)element.data();
}

void exerciseElements(QByteArray const &raw, Parameters &p)
{
    for (int size : { 116, 52, 44 }) {
        QByteArray const image = framed(raw, size, size - 2);
        if (size == 116) {
            KVAccessory accessory(raw);
            accessory.setData(image);
            exerciseElement(accessory, p);
            (void)int(accessory.type());
            (void)int(accessory.radiometricType());
            (void)int(accessory.calibrationSourceType());
            accessory.setPhotometricType(Spectrane::PhotometricType(p.next()));
            accessory.setType(Colorimeter::AccessoryType(p.next()));
            accessory.setCalibrationSourceType(Colorimeter::CalibrationSourceType(p.next()));
            KVAccessory copy(static_cast<Colorimeter::IAccessory const &>(accessory));
            KVAperture aperture(image);
            exerciseElement(aperture, p);
            aperture.setPosition(p.index());
            KVBandwidth bandwidth(raw);
            bandwidth.setData(raw);
            exerciseElement(bandwidth, p);
        } else if (size == 52) {
            KVFilter filter(p.filter(), raw);
            filter.setData(image);
            exerciseElement(filter, p);
            KVRange range(image);
            exerciseElement(range, p);
            KVSpeed speed(raw);
            KVElectronicFilter electronic(image);
            exerciseElement(electronic, p);
        } else {
            KVNDFilter nd(image);
            exerciseElement(nd, p);
            KVNDFilter copy(static_cast<Colorimeter::INDFilter const &>(nd));
        }
    }
}

void exerciseSmallCorrections(QByteArray const &raw, Parameters &p)
{
    KVMatchCorrection match(raw);
    match.setData(framed(raw, 72, 70));
    (void)match.tristimulus();
    (void)match.name();
    match.setTristimulus(Spectrane::Tristimulus(p.value(), p.value(), p.value(), p.value()));
    KVMatchCorrection matchCopy(static_cast<Colorimeter::IMatchCorrection const &>(match));

    KVReferenceIlluminant illuminant(framed(raw, 68, 66));
    (void)illuminant.tristimulus();
    (void)illuminant.description();
    illuminant.setDescription(QString(p.index() + 20, QChar('d')));
    illuminant.setTristimulus(illuminant.tristimulus());

    KVRGBPhosphor phosphor(framed(raw, 76, 74));
    phosphor.setRed(phosphor.green());
    phosphor.setBlue(p.value(), p.value());
    (void)phosphor.blue();

    KVMatrixCorrection matrix(framed(raw, 80, -1));
    Spectrane::RMatrix const m = matrix.matrix();
    matrix.setMatrix(m);
    matrix.setVersion(p.index());

    QByteArray block = framed(raw, 64, -1);
    KVMeterEmulationCorrection emulation(block.data());
    (void)emulation.matrix();
    emulation.setOverall(p.value());
    emulation.setRMatrix(m);
}

void exerciseLinearity(QByteArray const &raw, Parameters &p)
{
    KVLevelCorrection level(raw);
    level.setData(framed(raw, 18636, 18632));
    level.setPolynomialFitOrder(p.next());
    (void)level.timeStamp();
    level.setSerialNumber(raw.left(20));

    KVLinearityCorrection linearity(framed(raw, 472, 468));
    for (auto const &zone : { linearity.exposureLinearity(), linearity.temperatureLinearity(),
                              linearity.levelLinearity() }) {
        if (!zone)
            continue;
        auto editor = zone.dynamicCast<Colorimeter::ILinearityZoneCorrectionEditor>();
        (void)zone->zone(p.index());
        (void)zone->factor(p.index());
        editor->setZone(p.index(), p.value());
        editor->setFactor(p.index(), p.value());
        editor->setZoneCount(p.index());
        editor->setData(raw.left(p.index() + 100));
    }
    linearity.setApertureUsed(p.next());
    (void)linearity.data();
    linearity.setData(raw);
    KVLinearityZoneCorrection zone(p.next() % 3, raw);
    zone.setZone(p.index(), p.value());
}

void exerciseChromaticity(QByteArray const &raw, Parameters &p)
{
    KVChromaticityCorrection correction(raw);
    correction.setData(framed(raw, 3072, 3068));
    for (int i = 0; i < 4; ++i) {
        (void)correction.internalAccessoryChromaticityFactor(p.index());
        (void)correction.linearityZoneCount(p.linearity(), p.sensor());
        Colorimeter::SensorId const sensor = p.sensor();
        Colorimeter::FilterType const filter = p.filter();
        Colorimeter::LinearityType const type = p.linearity();
        short const index = p.index();
        // One factor per sensor block: sensors 1 and 2 have their own, every
        // other identifier the primary sensor's. The others stay.
        auto const block = [](Colorimeter::SensorId s) { return s == 1 || s == 2 ? int(s) : 0; };
        float const others[3] = { correction.overallFactor(Colorimeter::SensorId(0)),
                                  correction.overallFactor(Colorimeter::SensorId(1)),
                                  correction.overallFactor(Colorimeter::SensorId(2)) };
        setOne(
            correction, p.value(), [&](double v) { correction.setOverallFactor(float(v), sensor); },
            [&] { return correction.overallFactor(sensor); });
        for (int other = 0; other < 3; ++other)
            Testing::fuzzCheck(
                other == block(sensor)
                    || sameValue(correction.overallFactor(Colorimeter::SensorId(other)),
                                 others[other]),
                QStringLiteral("the overall factor of sensor %1 wrote sensor %2's")
                    .arg(int(sensor))
                    .arg(other));
        // Eight neutral-density filters; 20 internal accessories; per
        // linearity type 0 to 2, ten zones and their factors.
        double const nd = p.value();
        setOneAt(
            correction, within(int(filter), 8), nd, nd,
            [&](double v) { correction.setNDFilterFactor(filter, float(v)); },
            [&] { return correction.NDFilterFactor(filter); });
        // Twenty internal accessories, five filter factors each.
        double const accessory = p.value();
        setOneAt(
            correction, within(index, 20) && within(int(filter), 5), accessory, accessory,
            [&](double v) {
                correction.setInternalAccessoryChromaticityFactor(index, filter, float(v));
            },
            [&] { return correction.internalAccessoryChromaticityFactor(index, filter); });
        double const photometric = p.value();
        setOneAt(
            correction, within(index, 20), photometric, photometric,
            [&](double v) { correction.setInternalAccessoryPhotometricFactor(index, v); },
            [&] { return correction.internalAccessoryPhotometricFactor(index); });
        bool const zoneInside = within(int(type), 3) && within(index, 10);
        double const zone = p.value();
        setOneAt(
            correction, zoneInside, zone, zone,
            [&](double v) { correction.setLinearityZone(type, index, v, sensor); },
            [&] { return correction.linearityZone(type, index, sensor); });
        double const factor = p.value();
        setOneAt(
            correction, zoneInside, factor, factor,
            [&](double v) { correction.setLinearityFactor(type, index, v, sensor); },
            [&] { return correction.linearityFactor(type, index, sensor); });
        correction.setAccessoryUsedForLinearity(p.next(), p.sensor());
    }
    correction.setSerialNumber(raw.left(30));
    (void)correction.timeStamp();
}

void exerciseSystem(QByteArray const &raw, Parameters &p)
{
    KVSystemCorrection correction(raw);
    correction.setData(framed(raw, 1024, 1020));
    for (int i = 0; i < 4; ++i) {
        (void)correction.chromaticityFactor(p.filter());
        short const range = p.index();
        short const channel = p.index();
        Colorimeter::FilterType const filter = p.filter();
        Colorimeter::LinearityType const type = p.linearity();
        // Four ranges of two channels for each of three filters; five
        // zones for each of linearity types 0 and 1.
        bool const offsetInside = within(range, 4) && within(int(filter), 3);
        double const factor = p.value();
        setOneAt(
            correction, offsetInside && within(channel, 2), factor, factor,
            [&](double v) { correction.setRangeFactor(range, filter, channel, float(v)); },
            [&] { return correction.rangeFactor(range, filter, channel); });
        double const maximum = double(quint16(p.next()));
        setOneAt(
            correction, offsetInside, maximum, maximum,
            [&](double v) { correction.setMaximumOffset(range, filter, quint16(v)); },
            [&] { return correction.maximumOffset(range, filter); });
        double const minimum = double(quint16(p.next()));
        setOneAt(
            correction, offsetInside, minimum, minimum,
            [&](double v) { correction.setMinimumOffset(range, filter, quint16(v)); },
            [&] { return correction.minimumOffset(range, filter); });
        double const zone = p.value();
        setOneAt(
            correction, within(int(type), 2) && within(channel, 5), zone, asCount(zone),
            [&](double v) { correction.setLinearityZone(type, channel, v); },
            [&] { return correction.linearityZone(type, channel); });
        correction.setModelNumber(p.next());
        if (auto *view = correction.meterEmulation(p.index())) {
            (void)view->matrix();
            if (auto *editor = dynamic_cast<Colorimeter::IMeterEmulationCorrectionEditor *>(view))
                editor->setOverall(p.value());
        }
    }
    correction.setData(framed(raw.mid(3), 1024, 1020));
    (void)correction.data();
}

void exerciseWavelength(QByteArray const &raw, Parameters &p)
{
    KVWavelengthCorrection correction(raw);
    correction.setData(framed(raw, 8192, 8188));
    correction.setStartPixelMap(QVector<short>(p.index() + 420, 3));
    correction.setBadPixelMap(correction.badPixelMap());
    correction.setCenterWavelengthMap(QVector<float>(p.index() + 510, 2.0f));
    correction.setVirtualPixelMapCoefficients(QVector<float>(p.index() + 1200, 2.0f));
    short count = 0;
    (void)correction.primaryWavelengthBand(p.next(), count);
    correction.setNominalStartWavelength(p.value());
    (void)correction.data();

    KVWavelengthCorrectionState state(framed(raw, 28848, 28844));
    state.setSerialNumber(raw.left(12));
    (void)state.timeStamp();
}

void exerciseRadiometric(QByteArray const &raw, Parameters &p)
{
    KVAccessoryRadiometricCorrection correction(raw);
    correction.setData(framed(raw, 2048, 2044));
    (void)correction.spectrum();
    QList<QSharedPointer<Spectrane::RMatrix>> matrices = correction.matrices();
    matrices.append(QSharedPointer<Spectrane::RMatrix>());
    correction.setMatrix(p.index(), Spectrane::RMatrix());
    correction.setMatrices(matrices + matrices + matrices);
    for (int i = 0; i < 3; ++i)
        correction.setMatrix(p.index(), Spectrane::RMatrix());
    // Five filter factors; a factor for each of the modes 0 and 1.
    Colorimeter::FilterType const filter = p.filter();
    Colorimeter::ColorimeterFactorMode const mode = p.mode();
    double const chromaticity = p.value();
    setOneAt(
        correction, within(int(filter), 5), chromaticity, chromaticity,
        [&](double v) { correction.setChromaticityFactor(filter, v); },
        [&] { return correction.chromaticityFactor(filter); });
    double const absolute = p.value();
    setOneAt(
        correction, within(int(mode), 2), absolute, absolute,
        [&](double v) { correction.setAbsolutePhotometricIntensityFactor(mode, v); },
        [&] { return correction.absolutePhotometricIntensityFactor(mode); });
    (void)correction.timeStamp(p.index());
    correction.setSpectrum(Spectrane::Spectrum(p.value(), p.value(), p.value(),
                                               QVector<double>(p.index() + 400, p.value())));
    correction.setSectralFactors(QVector<double>(p.index() + 10, p.value()));
    correction.setIdentifier(raw.left(8));

    KVApertureRadiometricCorrection aperture(framed(raw.mid(1), 2048, 2044));
    (void)aperture.chromaticityFactor();
    KVBandwidthRadiometricCorrection bandwidth(framed(raw, 2048, 2044));
    (void)bandwidth.name();
    bandwidth.setName(QString::fromLatin1(raw.left(40)));
}

void exerciseReference(QByteArray const &raw, Parameters &p)
{
    KVReferenceData reference(raw);
    reference.setData(framed(raw, 6144, 6142));
    QList<QSharedPointer<Spectrane::MatchCorrection>> user = reference.userMatchCorrections();
    user.append(QSharedPointer<Spectrane::MatchCorrection>());
    reference.setUserMatchCorrections(user + user);
    reference.setFactoryMatchCorrections(p.index(),
                                         Spectrane::MatchCorrection(QStringLiteral("f"), 1, 1, 1));
    reference.setUserMatchCorrections(p.index(),
                                      Spectrane::MatchCorrection(QStringLiteral("u"), 1, 1, 1));
    reference.setUserIlluminants(reference.factoryIlluminants() + reference.factoryIlluminants());
    reference.setFactoryPhosphors(reference.userPhosphors());
    reference.setUserCalibrationSources(reference.userCalibrationSources());
    (void)reference.modelNumber();
    reference.setData(reference.data());
}

void exerciseLookup(QByteArray const &raw, Parameters &p)
{
    KVCIEData block(framed(raw, 3072, 3068));
    (void)block.spectrum();
    (void)block.spectrumName();
    block.setSpectrum(block.spectrum());
    block.setSpectrumName(raw.left(p.index() + 30));

    KVLookupData lookup(raw);
    lookup.setData(framed(raw, 21696, 21692, true));
    for (int i = 0; i < 3; ++i) {
        CIEDataIds const id = CIEDataIds(p.index() % 9);
        (void)lookup.spectrum(id);
        (void)lookup.spectrumName(id);
        lookup.setCIEData(id, block);
        lookup.setSpectrumName(id, raw.left(40));
        lookup.setSpectrum(id, block.spectrum());
    }
    (void)lookup.isValid();
    (void)lookup.modelNumber();
    lookup.setModel(raw.left(12));
}

// The firmware records as the upgrade reads them back from a meter, the
// status replies it judges and the tunnel reply of the factory tools.
void exerciseFirmware(QByteArray const &raw, Parameters &p)
{
    sFirmwarePage page;
    page.take(framed(raw, 5120, 5118));
    (void)page.isSealed();
    (void)page.pageData(page.validCount());
    page.setPage(raw, p.next(), p.next());
    page.seal();
    if (!page.isSealed())
        std::abort();
    sFirmwareSignatures signatures;
    signatures.take(raw);
    signatures.take(framed(raw, 1024, 1020));
    (void)signatures.hasHeaderOf(sFirmwareSignatures());
    quint16 const crc[3] = { quint16(p.next()), quint16(p.next()), quint16(p.next()) };
    signatures.setSlot0(quint32(p.next()), crc, quint32(p.next()));
    (void)signatures.coveredLength();
    sBootDirective boot;
    boot.take(framed(raw, 1024, 1020));
    boot.prepare(quint32(p.next()));
    (void)boot.blockCount();
    (void)coveredFirmware(raw);
    (void)replyReadsAsZero(raw.left(2));
    QByteArray const reply = framed(raw, 256, -1);
    QByteArray const request = tunnelRequest(quint16(p.next() % 6));
    (void)tunnelEchoMatches(request, reply);
    (void)tunnelEchoMatches(request, raw);
    (void)tunnelSerialNumber(reply);
    (void)tunnelSerialNumber(raw);
}

} // namespace FuzzRecords

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace FuzzRecords;
    using Exercise = void (*)(QByteArray const &, Parameters &);
    static Exercise const exercises[]
        = { exerciseElements, exerciseSmallCorrections, exerciseLinearity,   exerciseChromaticity,
            exerciseSystem,   exerciseWavelength,       exerciseRadiometric, exerciseReference,
            exerciseLookup,   exerciseFirmware };
    int const count = int(sizeof exercises / sizeof exercises[0]);

    QByteArray const raw(reinterpret_cast<char const *>(data), int(qMin<size_t>(size, 1 << 16)));
    Parameters parameters(raw);
    // The first byte picks one record group, so each run stays short; an
    // empty input runs them all.
    if (raw.isEmpty()) {
        for (Exercise exercise : exercises)
            exercise(raw, parameters);
        return 0;
    }
    exercises[quint8(raw.at(0)) % count](raw, parameters);
    return 0;
}

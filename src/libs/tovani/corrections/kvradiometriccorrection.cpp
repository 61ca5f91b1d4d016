/*
 * Implements a radiometric correction image and three variants on it: accessory, aperture and
 * bandwidth. setData() checks the bytes, copies them into the buffer and decodes either a list of
 * matrices or, when no matrix record is in use, a spectrum; both share the same 1604-byte region.
 * Scalar accessors work on the buffer directly, while the matrix and spectrum setters update
 * decoded objects and buffer together. Refused bytes put a neutral image in place. The accessory
 * and aperture classes forward to the base, whereas the bandwidth class keeps a second buffer of
 * its own.
 */
#include "kvradiometriccorrection.h"

#include <tovani/images/correctionimage.h>
#include <tovani/images/spectraneadapter.h>

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/corrections/rmatrix.h>
#include <spectrane/spectra/spectrum.h>

namespace Tovani {

namespace Internal {

// State behind a radiometric correction: the raw image plus the objects decoded from it. data()
// returns the image alone, so a change to matrices or spectrum must be written into the image as
// well or it will be missing from the saved bytes.
class KVRadiometricCorrectionPrivate
{
public:
    KVRadiometricCorrectionPrivate()
        : image(KVRadiometricCorrection::ImageSize)
    { }

    void makeEmpty();
    void storeSpectrum(Spectrane::Spectrum const &value);
    void writeMatrix(int record, Spectrane::RMatrix const &matrix);

    ImageBuffer image;
    bool empty = true;
    // Packed without gaps: a record that is not in use gets no entry.
    QList<QSharedPointer<Spectrane::RMatrix>> matrices;
    Spectrane::Spectrum spectrum;
};

class KVBandwidthRadiometricCorrectionPrivate
{
public:
    KVBandwidthRadiometricCorrectionPrivate()
        : image(KVRadiometricCorrection::ImageSize)
    { }

    void makeEmpty()
    {
        image.clear();
        image.setU16(0, KVRadiometricCorrection::ImageSize);
        image.setI16(6, 1);
        // 2044 is the value of radiometricCorrectionMarkerOffset, declared further down; setData()
        // has the marker checked there, so the two must agree.
        image.setU16(2044, EndMarker);
        empty = true;
    }

    ImageBuffer image;
    bool empty = true;
};

} // namespace Internal

namespace {

int const radiometricCorrectionMarkerOffset = 2044;
int const radiometricCorrectionIdentifierOffset = 8;
int const radiometricCorrectionNameOffset = 10;
int const radiometricCorrectionNameWidth = 17;
int const radiometricCorrectionSerialOffset = 27;
int const radiometricCorrectionStartOffset = 36;
int const radiometricCorrectionEndOffset = 40;
int const radiometricCorrectionDeltaOffset = 44;
int const factorMode1Offset = 48;
int const levelMode1Offset = 52;
int const factorMode0Offset = 56;
int const levelMode0Offset = 60;
int const radiometricCorrectionChromaticityOffset = 64;
int const chromaticityFilters = 5;
int const radiometricTypeOffset = 92;
int const typeOffset = 94;
int const timeStampOffsets[2] = { 96, 100 };
int const radiometricCorrectionPixelCountOffset = 422;
int const firstSectionOffset = 424;
int const correctionOffset = 428;
// The region fills the space between the two section words: 428 + 1604 = 2032. It fits 401 floats,
// or 20 matrix records of 80 bytes with 4 bytes to spare.
int const correctionSize = 1604;
int const secondSectionOffset = 2032;
int const matrixRecordSize = 80;
// Offsets within one record: the name takes 10 to 35, then nine floats take 36 to 71.
int const matrixNameOffset = 10;
int const matrixNameWidth = 26;
int const matrixElementsOffset = 36;

// Maps a mode to the place of its factor; -1 tells the callers that the mode has no field, and
// they then return a default or ignore the write.
int factorOffset(Colorimeter::ColorimeterFactorMode mode)
{
    switch (int(mode)) {
    case 0:
        return factorMode0Offset;
    case 1:
        return factorMode1Offset;
    default:
        return -1;
    }
}

// Same scheme as factorOffset(), each level lying 4 bytes after its factor: 56 and 60 for mode 0,
// 48 and 52 for mode 1.
int levelOffset(Colorimeter::ColorimeterFactorMode mode)
{
    switch (int(mode)) {
    case 0:
        return levelMode0Offset;
    case 1:
        return levelMode1Offset;
    default:
        return -1;
    }
}

} // namespace

namespace Internal {

// Builds the image that stands for no correction: spectral factors of 1.0 and no matrices.
// Clearing comes first because it would wipe the header, section words, marker and factors set
// after it. setData() comes here on refused bytes, so the decoded objects of the previous image
// are dropped too.
void KVRadiometricCorrectionPrivate::makeEmpty()
{
    image.clear();
    image.setU16(0, KVRadiometricCorrection::ImageSize);
    image.setI16(6, 1);
    image.setU32(firstSectionOffset, 0xABCDEF00u);
    image.setU32(secondSectionOffset, 0xABCDEF01u);
    image.setU16(radiometricCorrectionMarkerOffset, EndMarker);
    for (int i = 0; i < KVRadiometricCorrection::SpectralPoints; ++i)
        image.setF32(correctionOffset + 4 * i, 1.0f);
    image.setF32(factorMode1Offset, 1.0f);
    image.setF32(levelMode1Offset, 100.0f);
    image.setF32(factorMode0Offset, 1.0f);
    image.setF32(levelMode0Offset, 1.0f);
    matrices.clear();
    spectrum = Spectrane::Spectrum();
    empty = true;
}

// Amplitudes that are not positive, and grid points beyond the spectrum, are
// stored as the neutral factor 1.0.
void KVRadiometricCorrectionPrivate::storeSpectrum(Spectrane::Spectrum const &value)
{
    // The object keeps the amplitudes as given while the image gets the replaced ones: 0.5, 0, -2
    // is stored as 0.5, 1.0, 1.0, with 1.0 for the points after them.
    spectrum = value;
    image.setF32(radiometricCorrectionStartOffset, toFloat(value.start()));
    image.setF32(radiometricCorrectionEndOffset, toFloat(value.end()));
    image.setF32(radiometricCorrectionDeltaOffset, toFloat(value.delta()));
    QVector<double> const amplitudes = value.data();
    for (int i = 0; i < KVRadiometricCorrection::SpectralPoints; ++i) {
        float factor = 1.0f;
        // The size test must come first, since at() requires a valid index. A NaN fails the
        // comparison and becomes 1.0 too.
        if (i < amplitudes.size() && amplitudes.at(i) > 0.0)
            factor = toFloat(amplitudes.at(i));
        image.setF32(correctionOffset + 4 * i, factor);
    }
}

// Writes one matrix into its record without touching the list in matrices; the caller keeps the
// two together. A record number outside the image is ignored.
void KVRadiometricCorrectionPrivate::writeMatrix(int record, Spectrane::RMatrix const &matrix)
{
    if (record < 0 || record >= KVRadiometricCorrection::MaximumMatrices)
        return;
    // Record 3, for example, starts at 428 + 80 * 3 = 668, and its matrix at 704.
    int const base = correctionOffset + matrixRecordSize * record;
    image.setText(base + matrixNameOffset, matrixNameWidth, matrix.name());
    // This byte marks the record as in use; setData() skips records where it is 0.
    image.setU8(base + 8, 1);
    image.setU8(base + 9, quint8(matrix.version() & 0xFF));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            image.setF32(base + matrixElementsOffset + 4 * (3 * row + column),
                         toFloat(matrixElement(matrix, row, column)));
        }
    }
}

} // namespace Internal

// setData() is named with its class because a derived override cannot run while the base is being
// built. A variant with its own loading has to call it in its own constructor, as the bandwidth
// class does.
KVRadiometricCorrection::KVRadiometricCorrection(QByteArray const &data)
    : d(new Internal::KVRadiometricCorrectionPrivate)
{
    d->makeEmpty();
    KVRadiometricCorrection::setData(data);
}

KVRadiometricCorrection::~KVRadiometricCorrection() = default;

bool KVRadiometricCorrection::isEmpty() const
{
    return d->empty;
}
QByteArray KVRadiometricCorrection::data() const
{
    return d->image.bytes();
}

QByteArray KVRadiometricCorrection::serialNumber() const
{
    return textFieldBytes(d->image, radiometricCorrectionSerialOffset, 9);
}

QByteArray KVRadiometricCorrection::model() const
{
    return QByteArray();
}

// Replaces the image and decodes it again. Refused bytes leave the neutral image, so no part of
// the old correction survives a failure.
bool KVRadiometricCorrection::setData(QByteArray const &bytes)
{
    if (!isImage(bytes, ImageSize, radiometricCorrectionMarkerOffset)) {
        d->makeEmpty();
        return false;
    }
    d->matrices.clear();
    d->spectrum = Spectrane::Spectrum();
    d->image.assign(bytes);
    ImageBuffer const &image = d->image;
    for (int k = 0; k < MaximumMatrices; ++k) {
        int const base = correctionOffset + matrixRecordSize * k;
        if (image.u8(base + 8) == 0)
            continue;
        float values[3][3];
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                values[row][column]
                    = image.f32(base + matrixElementsOffset + 4 * (3 * row + column));
        }
        // Appending packs the list: with records 0 and 2 in use, the second matrix gets list
        // position 1.
        d->matrices.append(QSharedPointer<Spectrane::RMatrix>::create(
            image.text(base + matrixNameOffset, matrixNameWidth), quint16(image.u8(base + 9)),
            values));
    }
    // The floats are read as a spectrum only when no record was in use, because the same bytes
    // hold both forms.
    if (d->matrices.isEmpty()) {
        QVector<double> values(SpectralPoints);
        for (int i = 0; i < SpectralPoints; ++i)
            values[i] = double(image.f32(correctionOffset + 4 * i));
        d->spectrum
            = Spectrane::Spectrum(double(image.f32(radiometricCorrectionStartOffset)),
                                  double(image.f32(radiometricCorrectionEndOffset)),
                                  double(image.f32(radiometricCorrectionDeltaOffset)), values);
    }
    d->empty = false;
    return true;
}

void KVRadiometricCorrection::resetData() { }

void KVRadiometricCorrection::setSerialNumber(QByteArray const &serialNumber)
{
    setTextFieldBytes(d->image, radiometricCorrectionSerialOffset, 9, serialNumber);
}

void KVRadiometricCorrection::setModel(QByteArray const &) { }

// Times are stored as 32-bit second counts in two slots; an index other than 0 or 1 is ignored,
// and timeStamp() answers it with an invalid QDateTime.
void KVRadiometricCorrection::setTimeStamp(QDateTime const &time, int index)
{
    if (index == 0 || index == 1)
        d->image.setU32(timeStampOffsets[index], secondsFromTime(time));
}

// The text is kept as a 16-bit number, so identifier() returns text rebuilt from that number and
// not the original bytes.
void KVRadiometricCorrection::setIdentifier(QByteArray const &identifier)
{
    d->image.setI16(radiometricCorrectionIdentifierOffset, identifierFromText(identifier));
}

void KVRadiometricCorrection::setName(QString const &name)
{
    d->image.setText(radiometricCorrectionNameOffset, radiometricCorrectionNameWidth, name);
}

void KVRadiometricCorrection::setType(Colorimeter::AccessoryType type)
{
    d->image.setI16(typeOffset, clampToI16(qint64(type)));
}

void KVRadiometricCorrection::setRadiometricType(Spectrane::RadiometricType type)
{
    d->image.setI16(radiometricTypeOffset, clampToI16(qint64(type)));
}

// Changes the image alone; a spectrum already decoded keeps its own grid. setSectralFactors()
// picks up the stored start, end and delta, so set them before calling it.
void KVRadiometricCorrection::setStartWavelength(double value)
{
    d->image.setF32(radiometricCorrectionStartOffset, toFloat(value));
}

void KVRadiometricCorrection::setEndWavelength(double value)
{
    d->image.setF32(radiometricCorrectionEndOffset, toFloat(value));
}

void KVRadiometricCorrection::setWavelengthDelta(double value)
{
    d->image.setF32(radiometricCorrectionDeltaOffset, toFloat(value));
}

void KVRadiometricCorrection::setSpectrum(Spectrane::Spectrum const &spectrum)
{
    d->storeSpectrum(spectrum);
}

QDateTime KVRadiometricCorrection::timeStamp(int index) const
{
    if (index != 0 && index != 1)
        return QDateTime();
    return timeFromSeconds(d->image.u32(timeStampOffsets[index]));
}

QByteArray KVRadiometricCorrection::identifier() const
{
    return identifierText(d->image.i16(radiometricCorrectionIdentifierOffset));
}

// Cut at the first NUL, so bytes left behind it in the fixed-width field do not show.
QString KVRadiometricCorrection::name() const
{
    return cutAtNul(d->image.text(radiometricCorrectionNameOffset, radiometricCorrectionNameWidth));
}

Colorimeter::AccessoryType KVRadiometricCorrection::type() const
{
    return Colorimeter::AccessoryType(d->image.i16(typeOffset));
}

Spectrane::RadiometricType KVRadiometricCorrection::radiometricType() const
{
    return Spectrane::RadiometricType(d->image.i16(radiometricTypeOffset));
}

short KVRadiometricCorrection::pixelCount() const
{
    return d->image.i16(radiometricCorrectionPixelCountOffset);
}
void KVRadiometricCorrection::setPixelCount(short count)
{
    d->image.setI16(radiometricCorrectionPixelCountOffset, count);
}
double KVRadiometricCorrection::startWavelength() const
{
    return double(d->image.f32(radiometricCorrectionStartOffset));
}
double KVRadiometricCorrection::endWavelength() const
{
    return double(d->image.f32(radiometricCorrectionEndOffset));
}
double KVRadiometricCorrection::wavelengthDelta() const
{
    return double(d->image.f32(radiometricCorrectionDeltaOffset));
}
QVector<double> KVRadiometricCorrection::spectralFactors() const
{
    return d->spectrum.data();
}

// Although const, it changes the correction: the private object is written through d. The grid
// comes from the stored wavelengths, so it carries float precision.
void KVRadiometricCorrection::setSectralFactors(QVector<double> const &values) const
{
    d->storeSpectrum(
        Spectrane::Spectrum(startWavelength(), endWavelength(), wavelengthDelta(), values));
}

Spectrane::Spectrum KVRadiometricCorrection::spectrum() const
{
    return d->spectrum;
}

QList<QSharedPointer<Spectrane::RMatrix>> KVRadiometricCorrection::matrices() const
{
    return d->matrices;
}

// Replaces the whole set with clones, so the caller's objects stay independent. At most the first
// MaximumMatrices entries are looked at, null ones included in that count.
void KVRadiometricCorrection::setMatrices(QList<QSharedPointer<Spectrane::RMatrix>> const &matrices)
{
    resetMatrices();
    int const count = qMin(matrices.size(), int(MaximumMatrices));
    for (int i = 0; i < count; ++i) {
        QSharedPointer<Spectrane::RMatrix> const &matrix = matrices.at(i);
        if (!matrix)
            continue;
        QSharedPointer<Spectrane::RMatrix> clone(matrix->clone());
        // The list size is the next free record, so writing has to come before the append. Null
        // entries leave no gap: A, null, B go to records 0 and 1.
        d->writeMatrix(d->matrices.size(), *clone);
        d->matrices.append(clone);
    }
}

// The image has twenty matrix records: a matrix that would take a further
// position is refused.
void KVRadiometricCorrection::setMatrix(short index, Spectrane::RMatrix const &matrix)
{
    // An index outside the list means append: with three matrices held, index 7 or -1 writes
    // position 3.
    int position = index;
    if (index < 0 || index >= d->matrices.size()) {
        position = d->matrices.size();
        if (position >= MaximumMatrices)
            return;
        d->matrices.append(QSharedPointer<Spectrane::RMatrix>(matrix.clone()));
    } else {
        // The clone is made before the old pointer is released, so matrix may refer to the very
        // object being replaced.
        d->matrices[position] = QSharedPointer<Spectrane::RMatrix>(matrix.clone());
    }
    d->writeMatrix(position, *d->matrices.at(position));
}

// Rewrites the shared region as unused records: flag byte 0, size word 80 and a unit matrix. Any
// spectral factors stored in that region are overwritten.
void KVRadiometricCorrection::resetMatrices()
{
    ImageBuffer &image = d->image;
    image.fill(correctionOffset, correctionSize, 0);
    for (int k = 0; k < MaximumMatrices; ++k) {
        int const base = correctionOffset + matrixRecordSize * k;
        image.setU16(base, matrixRecordSize);
        image.setF32(base + matrixElementsOffset, 1.0f);
        image.setF32(base + matrixElementsOffset + 16, 1.0f);
        image.setF32(base + matrixElementsOffset + 32, 1.0f);
    }
    d->matrices.clear();
}

double KVRadiometricCorrection::absolutePhotometricIntensityFactor(
    Colorimeter::ColorimeterFactorMode mode) const
{
    int const offset = factorOffset(mode);
    return offset < 0 ? 1.0 : double(d->image.f32(offset));
}

// A value that is zero, negative or NaN is ignored and the old factor stays; the same goes for an
// unknown mode.
void KVRadiometricCorrection::setAbsolutePhotometricIntensityFactor(
    Colorimeter::ColorimeterFactorMode mode, double value)
{
    int const offset = factorOffset(mode);
    if (offset >= 0 && value > 0.0)
        d->image.setF32(offset, toFloat(value));
}

double KVRadiometricCorrection::absolutePhotometricIntensityLevel(
    Colorimeter::ColorimeterFactorMode mode) const
{
    int const offset = levelOffset(mode);
    return offset < 0 ? 0.0 : double(d->image.f32(offset));
}

void KVRadiometricCorrection::setAsolutePhotometricIntensityLevel(
    Colorimeter::ColorimeterFactorMode mode, double value)
{
    int const offset = levelOffset(mode);
    if (offset >= 0 && value > 0.0)
        d->image.setF32(offset, toFloat(value));
}

int KVRadiometricCorrection::maximumFilters() const
{
    return chromaticityFilters;
}

// Filters are numbered from 0 and stored in that order; numbers outside the five read as 1.0.
// Filter 2, for example, is at 64 + 4 * 2 = 72.
double KVRadiometricCorrection::chromaticityFactor(Colorimeter::FilterType filter) const
{
    int const f = int(filter);
    if (f < 0 || f >= chromaticityFilters)
        return 1.0;
    return double(d->image.f32(radiometricCorrectionChromaticityOffset + 4 * f));
}

void KVRadiometricCorrection::setChromaticityFactor(Colorimeter::FilterType filter, double value)
{
    int const f = int(filter);
    if (f >= 0 && f < chromaticityFilters && value > 0.0)
        d->image.setF32(radiometricCorrectionChromaticityOffset + 4 * f, toFloat(value));
}

// The image order is Y, X, Z, so X is filter 1 at 68, Y filter 0 at 64 and Z filter 2 at 72.
// Filters 3 and 4 have no part in it.
Spectrane::XYZ KVRadiometricCorrection::chromaticityFactor() const
{
    return Spectrane::XYZ(double(d->image.f32(radiometricCorrectionChromaticityOffset + 4)),
                          double(d->image.f32(radiometricCorrectionChromaticityOffset)),
                          double(d->image.f32(radiometricCorrectionChromaticityOffset + 8)));
}

// Unlike the setter for one filter, this one writes zero and negative values too.
void KVRadiometricCorrection::setChromaticityFactor(Spectrane::XYZ const &value)
{
    d->image.setF32(radiometricCorrectionChromaticityOffset + 4, toFloat(value.X()));
    d->image.setF32(radiometricCorrectionChromaticityOffset, toFloat(value.Y()));
    d->image.setF32(radiometricCorrectionChromaticityOffset + 8, toFloat(value.Z()));
}

// Accessory corrections: the base record's operations plus the matrix
// capacity and two availability answers.

KVAccessoryRadiometricCorrection::KVAccessoryRadiometricCorrection(QByteArray const &data)
    : KVRadiometricCorrection(data)
{ }

KVAccessoryRadiometricCorrection::~KVAccessoryRadiometricCorrection() = default;

int KVAccessoryRadiometricCorrection::maximumMatrixCount() const
{
    return MaximumMatrices;
}

// The base version is named explicitly, as an unqualified call would come back to this method and
// never end. The other forwarders follow the same rule.
QList<QSharedPointer<Spectrane::RMatrix>> KVAccessoryRadiometricCorrection::matrices() const
{
    return KVRadiometricCorrection::matrices();
}

void KVAccessoryRadiometricCorrection::setMatrices(
    QList<QSharedPointer<Spectrane::RMatrix>> const &matrices)
{
    KVRadiometricCorrection::setMatrices(matrices);
}

void KVAccessoryRadiometricCorrection::setMatrix(short index, Spectrane::RMatrix const &matrix)
{
    KVRadiometricCorrection::setMatrix(index, matrix);
}

bool KVAccessoryRadiometricCorrection::isAbsolutePhotometricIntensityFactorAvailable() const
{
    return false;
}

double KVAccessoryRadiometricCorrection::absolutePhotometricIntensityFactor(
    Colorimeter::ColorimeterFactorMode mode) const
{
    return KVRadiometricCorrection::absolutePhotometricIntensityFactor(mode);
}

double KVAccessoryRadiometricCorrection::absolutePhotometricIntensityLevel(
    Colorimeter::ColorimeterFactorMode mode) const
{
    return KVRadiometricCorrection::absolutePhotometricIntensityLevel(mode);
}

int KVAccessoryRadiometricCorrection::maximumFilters() const
{
    return KVRadiometricCorrection::maximumFilters();
}
bool KVAccessoryRadiometricCorrection::isChromaticityFactorAvailable() const
{
    return false;
}

double KVAccessoryRadiometricCorrection::chromaticityFactor(Colorimeter::FilterType filter) const
{
    return KVRadiometricCorrection::chromaticityFactor(filter);
}

Spectrane::XYZ KVAccessoryRadiometricCorrection::chromaticityFactor() const
{
    return KVRadiometricCorrection::chromaticityFactor();
}

void KVAccessoryRadiometricCorrection::setAbsolutePhotometricIntensityFactor(
    Colorimeter::ColorimeterFactorMode mode, double value)
{
    KVRadiometricCorrection::setAbsolutePhotometricIntensityFactor(mode, value);
}

// The base method is spelled setAsolutePhotometricIntensityLevel; this name maps onto it.
void KVAccessoryRadiometricCorrection::setAbsolutePhotometricIntensityLevel(
    Colorimeter::ColorimeterFactorMode mode, double value)
{
    KVRadiometricCorrection::setAsolutePhotometricIntensityLevel(mode, value);
}

void KVAccessoryRadiometricCorrection::setChromaticityFactor(Colorimeter::FilterType filter,
                                                             double value)
{
    KVRadiometricCorrection::setChromaticityFactor(filter, value);
}

void KVAccessoryRadiometricCorrection::setChromaticityFactor(Spectrane::XYZ const &value)
{
    KVRadiometricCorrection::setChromaticityFactor(value);
}

// Loading is left to the base constructor; the methods below pass through to the base image.
KVApertureRadiometricCorrection::KVApertureRadiometricCorrection(QByteArray const &data)
    : KVRadiometricCorrection(data)
{ }

KVApertureRadiometricCorrection::~KVApertureRadiometricCorrection() = default;

double KVApertureRadiometricCorrection::absolutePhotometricIntensityFactor(
    Colorimeter::ColorimeterFactorMode mode) const
{
    return KVRadiometricCorrection::absolutePhotometricIntensityFactor(mode);
}

double KVApertureRadiometricCorrection::absolutePhotometricIntensityLevel(
    Colorimeter::ColorimeterFactorMode mode) const
{
    return KVRadiometricCorrection::absolutePhotometricIntensityLevel(mode);
}

int KVApertureRadiometricCorrection::maximumFilters() const
{
    return KVRadiometricCorrection::maximumFilters();
}

double KVApertureRadiometricCorrection::chromaticityFactor(Colorimeter::FilterType filter) const
{
    return KVRadiometricCorrection::chromaticityFactor(filter);
}

Spectrane::XYZ KVApertureRadiometricCorrection::chromaticityFactor() const
{
    return KVRadiometricCorrection::chromaticityFactor();
}

void KVApertureRadiometricCorrection::setAbsolutePhotometricIntensityFactor(
    Colorimeter::ColorimeterFactorMode mode, double value)
{
    KVRadiometricCorrection::setAbsolutePhotometricIntensityFactor(mode, value);
}

void KVApertureRadiometricCorrection::setAbsolutePhotometricIntensityLevel(
    Colorimeter::ColorimeterFactorMode mode, double value)
{
    KVRadiometricCorrection::setAsolutePhotometricIntensityLevel(mode, value);
}

void KVApertureRadiometricCorrection::setChromaticityFactor(Colorimeter::FilterType filter,
                                                            double value)
{
    KVRadiometricCorrection::setChromaticityFactor(filter, value);
}

void KVApertureRadiometricCorrection::setChromaticityFactor(Spectrane::XYZ const &value)
{
    KVRadiometricCorrection::setChromaticityFactor(value);
}

// The base gets empty bytes and keeps its own neutral image; the real data goes into a second
// buffer. The d of this class hides the base's d, so the methods below work on that second buffer.
KVBandwidthRadiometricCorrection::KVBandwidthRadiometricCorrection(QByteArray const &data)
    : KVRadiometricCorrection(QByteArray())
    , d(new Internal::KVBandwidthRadiometricCorrectionPrivate)
{
    d->makeEmpty();
    KVBandwidthRadiometricCorrection::setData(data);
}

KVBandwidthRadiometricCorrection::~KVBandwidthRadiometricCorrection() = default;

bool KVBandwidthRadiometricCorrection::isEmpty() const
{
    return d->empty;
}
QByteArray KVBandwidthRadiometricCorrection::data() const
{
    return d->image.bytes();
}

// Checks the same size and marker position as the base but decodes nothing; refused bytes leave
// the emptied image.
bool KVBandwidthRadiometricCorrection::setData(QByteArray const &bytes)
{
    if (!isImage(bytes, ImageSize, radiometricCorrectionMarkerOffset)) {
        d->makeEmpty();
        return false;
    }
    d->image.assign(bytes);
    d->empty = false;
    return true;
}

void KVBandwidthRadiometricCorrection::resetData() { }

void KVBandwidthRadiometricCorrection::setIdentifier(QByteArray const &identifier)
{
    d->image.setI16(radiometricCorrectionIdentifierOffset, identifierFromText(identifier));
}

void KVBandwidthRadiometricCorrection::setName(QString const &name)
{
    d->image.setText(radiometricCorrectionNameOffset, radiometricCorrectionNameWidth, name);
}

QByteArray KVBandwidthRadiometricCorrection::identifier() const
{
    return identifierText(d->image.i16(radiometricCorrectionIdentifierOffset));
}

// Same layout as the base name field: 17 bytes from 10 on, cut at the first NUL.
QString KVBandwidthRadiometricCorrection::name() const
{
    return cutAtNul(d->image.text(radiometricCorrectionNameOffset, radiometricCorrectionNameWidth));
}

} // namespace Tovani

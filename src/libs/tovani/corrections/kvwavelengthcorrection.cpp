/*
 * Reads and writes two fixed-size binary correction records in place, keeping each whole image in
 * a buffer and reaching single fields by byte offset. An incoming byte array goes through
 * setData(), which either takes the image over or falls back to the default image from
 * makeEmpty(). Scalar getters and setters work on the buffer directly, so data() shows an edit at
 * once. The four pixel maps also live as decoded vectors: decodeMaps() fills them after an image
 * is accepted, and their setters update vector and buffer together. The band-state record follows
 * the same pattern without maps and with its own offsets.
 */
#include "kvwavelengthcorrection.h"

#include <tovani/images/imagebuffer.h>

#include <tovani/images/correctionimage.h>

#include <colorimeter/wavelengthcorrectionband.h>
#include <spectrane/spectra/emissionlines.h>

namespace Tovani {

namespace {

// Offsets count bytes from the start of the 8192-byte image; the 16-bit end marker sits within its
// last four bytes.
int const wavelengthCorrectionMarkerOffset = 8188;
int const wavelengthCorrectionTimeStampOffset = 28;
int const calibrationIdOffset = 32;
int const accessoryIdOffset = 36;
int const lampIdOffset = 40;
int const firstUsableOffset = 44;
int const lastUsableOffset = 48;
int const sensorElementsOffset = 52;
int const wavelengthCorrectionPixelCountOffset = 56;
int const nominalStartOffset = 60;
int const nominalEndOffset = 64;
int const nominalDeltaOffset = 68;
int const centerWavelengthOffset = 72;
int const badPixelCountOffset = 88;
// The maps lie almost back to back: 104 + 4 * 512 = 2152 begins the start pixels, 2152 + 2 * 401 =
// 2954 leaves two bytes before the floats at 2956, and 2956 + 4 * 1203 = 7768 begins the bad
// pixels. Raising one of the first three capacities without moving the later offsets would make
// maps overlap.
int const centerMapOffset = 104;
int const startPixelMapOffset = 2152;
int const coefficientsOffset = 2956;
int const badPixelMapOffset = 7768;

int const kv550ModelNumber = 550;

// Declared without a body, so an element type that has no specialization below fails to build
// instead of being read with the wrong width.
template<typename T> QVector<T> readMap(ImageBuffer const &image, int offset, int capacity);

template<> QVector<short> readMap<short>(ImageBuffer const &image, int offset, int capacity)
{
    QVector<short> map(capacity);
    for (int i = 0; i < capacity; ++i)
        map[i] = image.i16(offset + 2 * i);
    return map;
}

template<> QVector<float> readMap<float>(ImageBuffer const &image, int offset, int capacity)
{
    QVector<float> map(capacity);
    for (int i = 0; i < capacity; ++i)
        map[i] = image.f32(offset + 4 * i);
    return map;
}

void writeMap(ImageBuffer &image, int offset, int capacity, QVector<short> const &map)
{
    // The whole area is zeroed first, so entries of an earlier, longer map cannot survive behind a
    // shorter one.
    image.fill(offset, 2 * capacity, 0);
    // Limits the copy to the smaller of the two sizes: 20 shorts for a capacity of 15 write 15,
    // and 3 shorts write 3 and leave 12 zeros.
    int const count = qMin(map.size(), capacity);
    for (int i = 0; i < count; ++i)
        image.setI16(offset + 2 * i, map.at(i));
}

void writeMap(ImageBuffer &image, int offset, int capacity, QVector<float> const &map)
{
    image.fill(offset, 4 * capacity, 0);
    int const count = qMin(map.size(), capacity);
    for (int i = 0; i < count; ++i)
        image.setF32(offset + 4 * i, map.at(i));
}

} // namespace

KVWavelengthCorrection::KVWavelengthCorrection(QByteArray const &data)
    : m_image(new ImageBuffer(ImageSize))
{
    // The default image is in place before the bytes are tried. A constructor cannot return the
    // result of setData(), so isEmpty() is how a caller learns that the array was refused.
    makeEmpty();
    KVWavelengthCorrection::setData(data);
}

// Defined here because QScopedPointer needs the complete ImageBuffer type to delete it, and the
// header only forward-declares that type.
KVWavelengthCorrection::~KVWavelengthCorrection() = default;

// Builds the default image and drops the decoded maps. The vectors are cleared rather than decoded
// from the defaults, so the map getters return empty vectors while the image itself holds ones and
// pixel numbers.
void KVWavelengthCorrection::makeEmpty()
{
    m_startPixels.clear();
    m_badPixels.clear();
    m_centerWavelengths.clear();
    m_coefficients.clear();
    m_image->clear();
    m_image->setU16(0, ImageSize);
    m_image->setI16(6, 1);
    m_image->setU16(wavelengthCorrectionMarkerOffset, EndMarker);
    // Center wavelengths and coefficients default to 1, not 0; a later map setter zero-fills the
    // part it does not cover, so these ones do not come back behind a short map.
    for (int i = 0; i < CenterWavelengthCapacity; ++i)
        m_image->setF32(centerMapOffset + 4 * i, 1.0f);
    for (int i = 0; i < CoefficientCapacity; ++i)
        m_image->setF32(coefficientsOffset + 4 * i, 1.0f);
    // Start pixels default to the one-based sequence 1 to 401, which fits a 16-bit integer.
    for (int i = 0; i < StartPixelCapacity; ++i)
        m_image->setI16(startPixelMapOffset + 2 * i, qint16(i + 1));
    m_empty = true;
}

// Refreshes the four vectors from the buffer at full capacity, whatever the count fields in the
// image say. It has to run after the buffer has its new content, or the vectors would describe the
// previous image.
void KVWavelengthCorrection::decodeMaps()
{
    m_startPixels = readMap<short>(*m_image, startPixelMapOffset, StartPixelCapacity);
    m_badPixels = readMap<short>(*m_image, badPixelMapOffset, BadPixelCapacity);
    m_centerWavelengths = readMap<float>(*m_image, centerMapOffset, CenterWavelengthCapacity);
    m_coefficients = readMap<float>(*m_image, coefficientsOffset, CoefficientCapacity);
}

// Tells whether an image has been accepted, not whether fields hold values: the setters leave the
// flag alone, so a default record stays empty even after it has been edited.
bool KVWavelengthCorrection::isEmpty() const
{
    return m_empty;
}
QByteArray KVWavelengthCorrection::data() const
{
    return m_image->bytes();
}

QByteArray KVWavelengthCorrection::serialNumber() const
{
    return textFieldBytes(*m_image, 8, 9);
}

QByteArray KVWavelengthCorrection::model() const
{
    return textFieldBytes(*m_image, 17, 9);
}

// Accepts the bytes only if isImage() agrees on the expected size and marker position. A refusal
// also discards the previous content, including edits, because the record returns to the default
// image.
bool KVWavelengthCorrection::setData(QByteArray const &bytes)
{
    if (!isImage(bytes, ImageSize, wavelengthCorrectionMarkerOffset)) {
        makeEmpty();
        return false;
    }
    // The buffer is replaced before the maps are decoded from it, and the flag drops last.
    m_image->assign(bytes);
    decodeMaps();
    m_empty = false;
    return true;
}

void KVWavelengthCorrection::resetData() { }

// The serial number takes bytes 8 to 16 and the model bytes 17 to 25, with no gap between them, so
// the length of 9 is what keeps one text out of the other.
void KVWavelengthCorrection::setSerialNumber(QByteArray const &serialNumber)
{
    setTextFieldBytes(*m_image, 8, 9, serialNumber);
}

void KVWavelengthCorrection::setModel(QByteArray const &model)
{
    setTextFieldBytes(*m_image, 17, 9, model);
}

QDateTime KVWavelengthCorrection::timeStamp() const
{
    return timeFromSeconds(m_image->u32(wavelengthCorrectionTimeStampOffset));
}

// Stored as an unsigned 32-bit number of seconds, so fractions of a second are lost on the way
// back.
void KVWavelengthCorrection::setTimeStamp(QDateTime time)
{
    m_image->setU32(wavelengthCorrectionTimeStampOffset, secondsFromTime(time));
}

double KVWavelengthCorrection::nominalStartWavelength() const
{
    return double(m_image->f32(nominalStartOffset));
}

// The image holds a 32-bit float, so a double such as 0.1 reads back as about 0.1000000015;
// compare the nominal values with a tolerance.
void KVWavelengthCorrection::setNominalStartWavelength(double value)
{
    m_image->setF32(nominalStartOffset, toFloat(value));
}

double KVWavelengthCorrection::nominalEndWavelength() const
{
    return double(m_image->f32(nominalEndOffset));
}

void KVWavelengthCorrection::setNominalEndWavelength(double value)
{
    m_image->setF32(nominalEndOffset, toFloat(value));
}

double KVWavelengthCorrection::nominalWavelengthDelta() const
{
    return double(m_image->f32(nominalDeltaOffset));
}

void KVWavelengthCorrection::setNominalWavelengthDelta(double value)
{
    m_image->setF32(nominalDeltaOffset, toFloat(value));
}

int KVWavelengthCorrection::pixelCount() const
{
    return m_image->i32(wavelengthCorrectionPixelCountOffset);
}
// Changes just the stored number. The maps keep their fixed capacities and are neither resized nor
// checked against it.
void KVWavelengthCorrection::setPixelCount(int value)
{
    m_image->setI32(wavelengthCorrectionPixelCountOffset, value);
}
int KVWavelengthCorrection::firstUsablePixel() const
{
    return m_image->i32(firstUsableOffset);
}
void KVWavelengthCorrection::setFirstUsablePixel(int value)
{
    m_image->setI32(firstUsableOffset, value);
}
int KVWavelengthCorrection::lastUsablePixel() const
{
    return m_image->i32(lastUsableOffset);
}
void KVWavelengthCorrection::setLastUsablePixel(int value)
{
    m_image->setI32(lastUsableOffset, value);
}
int KVWavelengthCorrection::sensorElements() const
{
    return m_image->i32(sensorElementsOffset);
}
void KVWavelengthCorrection::setSensorElements(int value)
{
    m_image->setI32(sensorElementsOffset, value);
}
int KVWavelengthCorrection::calibrationID() const
{
    return m_image->i32(calibrationIdOffset);
}
void KVWavelengthCorrection::setCalibrationID(int value)
{
    m_image->setI32(calibrationIdOffset, value);
}
int KVWavelengthCorrection::accessoryID() const
{
    return m_image->i32(accessoryIdOffset);
}
void KVWavelengthCorrection::setAccessoryID(int value)
{
    m_image->setI32(accessoryIdOffset, value);
}
int KVWavelengthCorrection::lampID() const
{
    return m_image->i32(lampIdOffset);
}
void KVWavelengthCorrection::setLampID(int value)
{
    m_image->setI32(lampIdOffset, value);
}
float KVWavelengthCorrection::centerWavelength() const
{
    return m_image->f32(centerWavelengthOffset);
}
void KVWavelengthCorrection::setCenterWavelength(float value)
{
    m_image->setF32(centerWavelengthOffset, value);
}
int KVWavelengthCorrection::badPixelCount() const
{
    return m_image->i32(badPixelCountOffset);
}
// Independent of setBadPixelMap(): neither call updates the other field, so a caller who changes
// the map also has to set the count.
void KVWavelengthCorrection::setBadPixelCount(int value)
{
    m_image->setI32(badPixelCountOffset, value);
}

QVector<short> KVWavelengthCorrection::startPixelMap() const
{
    return m_startPixels;
}

void KVWavelengthCorrection::setStartPixelMap(QVector<short> const &map)
{
    m_startPixels = map;
    writeMap(*m_image, startPixelMapOffset, StartPixelCapacity, map);
}

QVector<short> KVWavelengthCorrection::badPixelMap() const
{
    return m_badPixels;
}

// The vector keeps the full argument while the image takes at most 15 entries. With 20 entries the
// getter returns 20, but a record loaded from data() returns 15.
void KVWavelengthCorrection::setBadPixelMap(QVector<short> const &map)
{
    m_badPixels = map;
    writeMap(*m_image, badPixelMapOffset, BadPixelCapacity, map);
}

QVector<float> KVWavelengthCorrection::centerWavelengthMap() const
{
    return m_centerWavelengths;
}

void KVWavelengthCorrection::setCenterWavelengthMap(QVector<float> const &map)
{
    m_centerWavelengths = map;
    writeMap(*m_image, centerMapOffset, CenterWavelengthCapacity, map);
}

QVector<float> KVWavelengthCorrection::virtualPixelMapCoefficients() const
{
    return m_coefficients;
}

void KVWavelengthCorrection::setVirtualPixelMapCoefficients(QVector<float> const &map)
{
    m_coefficients = map;
    writeMap(*m_image, coefficientsOffset, CoefficientCapacity, map);
}

// Picks a band by instrument model, and returns a null pointer for a model it does not know. The
// count is set to 3 in that case too, so callers must test the pointer and not the count.
QSharedPointer<Colorimeter::WavelengthCorrectionBand>
KVWavelengthCorrection::primaryWavelengthBand(int modelNumber, short &count) const
{
    count = 3;
    QByteArray const modelText = model();
    double const peak = Spectrane::referenceLine(Spectrane::Helium);
    // Either the number or the stored text selects this band, and it is tested first: model number
    // 550 with the text "KV-610" still gets 115 and 152. For the KV-610 the number plays no part;
    // just the text counts.
    if (modelNumber == kv550ModelNumber || modelText == "KV-550")
        return QSharedPointer<Colorimeter::WavelengthCorrectionBand>::create(115, 152, peak, true);
    if (modelText == "KV-610")
        return QSharedPointer<Colorimeter::WavelengthCorrectionBand>::create(250, 280, peak, true);
    return QSharedPointer<Colorimeter::WavelengthCorrectionBand>();
}

bool KVWavelengthCorrection::calculate()
{
    return false;
}

double KVWavelengthCorrection::difference(KVWavelengthCorrection const &,
                                          KVWavelengthCorrection const &, double &)
{
    return 0.0;
}

namespace {
// This image is 28848 bytes long, so the marker again starts four bytes before the end.
int const stateMarkerOffset = 28844;
int const stateTimeStampOffset = 24;
} // namespace

KVWavelengthCorrectionState::KVWavelengthCorrectionState()
    : m_image(new ImageBuffer(ImageSize))
{
    makeEmpty();
}

KVWavelengthCorrectionState::KVWavelengthCorrectionState(QByteArray const &data)
    : m_image(new ImageBuffer(ImageSize))
{
    // As in the other record, refused bytes leave the default image behind and isEmpty() true.
    makeEmpty();
    KVWavelengthCorrectionState::setData(data);
}

KVWavelengthCorrectionState::~KVWavelengthCorrectionState() = default;

void KVWavelengthCorrectionState::makeEmpty()
{
    m_image->clear();
    m_image->setU16(0, ImageSize);
    // The 1 goes to offset 2 here, not 6, because bytes 4 to 12 of this image already belong to
    // the serial number.
    m_image->setU16(2, 1);
    m_image->setU16(stateMarkerOffset, EndMarker);
    m_empty = true;
}

// Same contract as in the wavelength record, but there are no decoded copies to refresh:
// everything is read from the buffer on demand.
bool KVWavelengthCorrectionState::setData(QByteArray const &bytes)
{
    if (!isImage(bytes, ImageSize, stateMarkerOffset)) {
        makeEmpty();
        return false;
    }
    m_image->assign(bytes);
    m_empty = false;
    return true;
}

QByteArray KVWavelengthCorrectionState::data() const
{
    return m_image->bytes();
}
bool KVWavelengthCorrectionState::isEmpty() const
{
    return m_empty;
}

QDateTime KVWavelengthCorrectionState::timeStamp() const
{
    return timeFromSeconds(m_image->u32(stateTimeStampOffset));
}

void KVWavelengthCorrectionState::setTimeStamp(QDateTime time)
{
    m_image->setU32(stateTimeStampOffset, secondsFromTime(time));
}

int KVWavelengthCorrectionState::maximumBandCount() const
{
    return 7;
}

QByteArray KVWavelengthCorrectionState::serialNumber() const
{
    return textFieldBytes(*m_image, 4, 9);
}

// Serial number and model sit four bytes earlier than in the wavelength image, at 4 to 12 and 13
// to 21, ahead of the time stamp at 24.
void KVWavelengthCorrectionState::setSerialNumber(QByteArray const &serialNumber)
{
    setTextFieldBytes(*m_image, 4, 9, serialNumber);
}

QByteArray KVWavelengthCorrectionState::model() const
{
    return textFieldBytes(*m_image, 13, 9);
}

void KVWavelengthCorrectionState::setModel(QByteArray const &model)
{
    setTextFieldBytes(*m_image, 13, 9, model);
}

} // namespace Tovani

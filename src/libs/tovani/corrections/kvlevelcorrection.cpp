/*
 * Keeps the level correction as one binary image and edits a few header fields in place.
 * setData(), also used by the constructor, takes over an accepted image or falls back to a blank
 * one. The setters change single fields, so the remaining bytes come out of data() as they went
 * in.
 */
#include "kvlevelcorrection.h"

#include <tovani/images/imagebuffer.h>

#include <tovani/images/correctionimage.h>

namespace Tovani {

namespace {
// Four bytes before the end of the image.
int const levelCorrectionMarkerOffset = 18632;
}

KVLevelCorrection::KVLevelCorrection(QByteArray const &data)
    : m_image(new ImageBuffer(ImageSize))
{
    KVLevelCorrection::setData(data);
}

KVLevelCorrection::~KVLevelCorrection() = default;

// Clearing comes first, since size, marker and the field at 6 are written on top.
void KVLevelCorrection::makeEmpty()
{
    m_image->clear();
    m_image->setU16(0, ImageSize);
    m_image->setI16(6, 1);
    m_image->setU16(levelCorrectionMarkerOffset, EndMarker);
    m_empty = true;
}

bool KVLevelCorrection::isEmpty() const
{
    return m_empty;
}
QByteArray KVLevelCorrection::data() const
{
    return m_image->bytes();
}

QByteArray KVLevelCorrection::serialNumber() const
{
    return textFieldBytes(*m_image, 8, 9);
}

QByteArray KVLevelCorrection::model() const
{
    return textFieldBytes(*m_image, 17, 9);
}

// A refused image also discards the one held before.
bool KVLevelCorrection::setData(QByteArray const &bytes)
{
    if (!isImage(bytes, ImageSize, levelCorrectionMarkerOffset)) {
        makeEmpty();
        return false;
    }
    m_image->assign(bytes);
    m_empty = false;
    return true;
}

void KVLevelCorrection::resetData() { }

void KVLevelCorrection::setSerialNumber(QByteArray const &serialNumber)
{
    setTextFieldBytes(*m_image, 8, 9, serialNumber);
}

void KVLevelCorrection::setModel(QByteArray const &model)
{
    setTextFieldBytes(*m_image, 17, 9, model);
}

// Any order is stored, without a range check.
void KVLevelCorrection::setPolynomialFitOrder(int order)
{
    if (m_image->i32(32) != order)
        m_image->setI32(32, order);
}

QDateTime KVLevelCorrection::timeStamp() const
{
    return timeFromSeconds(m_image->u32(28));
}

// Kept as 32-bit seconds, so fractions of a second are lost.
void KVLevelCorrection::setTimeStamp(QDateTime time)
{
    m_image->setU32(28, secondsFromTime(time));
}

int KVLevelCorrection::polynomialFitOrder() const
{
    return m_image->i32(32);
}

} // namespace Tovani

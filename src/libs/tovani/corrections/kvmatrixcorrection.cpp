/*
 * Stores a named 3 x 3 matrix with its version in an 80-byte element image and rebuilds a
 * Spectrane::RMatrix from it on request. Name, data version and identifier go through
 * ElementImage; the enabled byte, the version byte and the nine floats are handled here. Bytes are
 * taken with the SizeAndSizeWord check in the constructor and in setData() alike. setMatrix()
 * fills name, flag, version and elements together, and the matrix constructor uses it.
 */
#include "kvmatrixcorrection.h"

#include <tovani/images/elementimage.h>

#include <tovani/images/spectraneadapter.h>

#include <spectrane/corrections/rmatrix.h>

namespace Tovani {

namespace {
ElementLayout const matrixCorrectionLayout = { 80, 26, -1, 0, false };
int const enabledOffset = 8;
int const matrixCorrectionVersionOffset = 9;
int const elementsOffset = 36;
} // namespace

KVMatrixCorrection::KVMatrixCorrection(QByteArray const &bytes)
    : m_image(new ElementImage(matrixCorrectionLayout))
{
    m_image->take(bytes, ElementImage::SizeAndSizeWord);
}

// A null matrix leaves the freshly made element image as it is.
KVMatrixCorrection::KVMatrixCorrection(QSharedPointer<Spectrane::RMatrix> matrix)
    : m_image(new ElementImage(matrixCorrectionLayout))
{
    if (matrix)
        KVMatrixCorrection::setMatrix(*matrix);
}

KVMatrixCorrection::~KVMatrixCorrection() = default;

QByteArray KVMatrixCorrection::data() const
{
    return m_image->data();
}
short KVMatrixCorrection::dataVersion() const
{
    return m_image->dataVersion();
}
short KVMatrixCorrection::dataIdentifier() const
{
    return m_image->dataIdentifier();
}
bool KVMatrixCorrection::isEmpty() const
{
    return m_image->isEmpty();
}
bool KVMatrixCorrection::isEnabled() const
{
    return m_image->image.u8(enabledOffset) != 0;
}
short KVMatrixCorrection::version() const
{
    return short(m_image->image.u8(matrixCorrectionVersionOffset));
}
QString KVMatrixCorrection::name() const
{
    return m_image->name();
}

// Elements lie row by row as floats: row 1, column 2 is at 36 + 4 * (3 * 1 + 2) = 56, and the nine
// end at 72. The result is a new object; changing it does not touch the image.
Spectrane::RMatrix KVMatrixCorrection::matrix() const
{
    float values[3][3];
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            values[row][column] = m_image->image.f32(elementsOffset + 4 * (3 * row + column));
    }
    return Spectrane::RMatrix(name(), quint16(version()), values);
}

bool KVMatrixCorrection::setData(QByteArray const &bytes)
{
    return m_image->take(bytes, ElementImage::SizeAndSizeWord);
}

void KVMatrixCorrection::setEnabled(bool enabled)
{
    m_image->image.setU8(enabledOffset, enabled ? 1 : 0);
}

void KVMatrixCorrection::setDataIdentifier(short value)
{
    m_image->setDataIdentifier(value);
}
void KVMatrixCorrection::setDataVersion(short value)
{
    m_image->setDataVersion(value);
}

// The image keeps the matrix version in one byte: only its low byte is stored.
void KVMatrixCorrection::setVersion(short version)
{
    m_image->image.setU8(matrixCorrectionVersionOffset, quint8(version & 0xFF));
}

void KVMatrixCorrection::setName(QString const &name)
{
    m_image->setName(name);
}

void KVMatrixCorrection::setMatrix(Spectrane::RMatrix const &matrix)
{
    m_image->setName(matrix.name());
    // Storing a matrix also switches the correction on; call setEnabled(false) afterwards to keep
    // it off.
    m_image->image.setU8(enabledOffset, 1);
    m_image->image.setU8(matrixCorrectionVersionOffset, quint8(matrix.version() & 0xFF));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            m_image->image.setF32(elementsOffset + 4 * (3 * row + column),
                                  toFloat(matrixElement(matrix, row, column)));
        }
    }
}

} // namespace Tovani

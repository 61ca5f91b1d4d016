/*
 * Stores seven spectral tables, with a serial number and a model, in one flat image and converts
 * between its blocks and spectra. Setters write straight into the image and getters decode from it
 * on each call, so there is no second copy to keep in step. Each table's place follows from its
 * id, which is checked before it becomes an offset. The empty flag is cleared by an accepted image
 * or by storing a block, not by changing a name or a header field.
 */
#include "kvlookupdata.h"

#include <tovani/images/imagebuffer.h>

#include <tovani/images/spectraneadapter.h>

#include <spectrane/spectra/spectrum.h>

#include <QRegularExpression>

namespace Tovani {

namespace {

// The seven blocks end at 32 + 7 * 3080 = 21592, so the marker lies 100 bytes after them and still
// inside the 21696-byte image.
int const lookupDataMarkerOffset = 21692;
int const lookupDataSerialOffset = 10;
int const modelOffset = 19;
int const identityWidth = 9;
int const firstBlockOffset = 32;
int const blockStride = 3080;
int const blockNameOffset = 18;
int const blockNameWidth = 32;
short const firstIdentifier = 1111;

// The order must follow CIEDataIds, since an id is used directly as the index.
char const *const blockNames[KVLookupData::BlockCount]
    = { "CIEx2Deg", "CIEy2Deg", "CIEz2Deg", "CIEv2Deg", "CIEx10Deg", "CIEy10Deg", "CIEz10Deg" };

// An enum value can be cast from any int, so an id has to pass here before it is used as an index
// or an offset.
bool isBlockId(CIEDataIds id)
{
    return int(id) >= 0 && int(id) < KVLookupData::BlockCount;
}

// The id must already be checked. CIEz2Deg, for example, starts at 32 + 3080 * 2 = 6192.
int lookupDataBlockOffset(CIEDataIds id)
{
    return firstBlockOffset + blockStride * int(id);
}

QByteArray fieldBytes(ImageBuffer const &image, int offset, int width)
{
    QByteArray bytes = image.mid(offset, width);
    int const end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.left(end);
}

} // namespace

KVLookupData::KVLookupData(QByteArray const &data)
    : m_image(new ImageBuffer(ImageSize))
{
    KVLookupData::setData(data);
}

KVLookupData::~KVLookupData() = default;

void KVLookupData::makeEmpty()
{
    m_image->clear();
    // The size takes four bytes here, which is why the identifier and version sit at 6 and 8.
    m_image->setU32(0, ImageSize);
    m_image->setI16(6, 1024);
    m_image->setI16(8, 1);
    m_image->setU16(lookupDataMarkerOffset, EndMarker);
    m_empty = true;
}

bool KVLookupData::isEmpty() const
{
    return m_empty;
}
QByteArray KVLookupData::data() const
{
    return m_image->bytes();
}
bool KVLookupData::supportsDataVersion() const
{
    return true;
}
short KVLookupData::dataVersion() const
{
    return m_image->i16(8);
}
bool KVLookupData::supportsDataIdentifier() const
{
    return true;
}
short KVLookupData::dataIdentifier() const
{
    return m_image->i16(6);
}

bool KVLookupData::setData(QByteArray const &bytes)
{
    // The size is tested first, so the two reads after it stay inside the array.
    if (bytes.size() != ImageSize || dwordAt(bytes, 0) != quint32(ImageSize)
        || wordAt(bytes, lookupDataMarkerOffset) != EndMarker) {
        makeEmpty();
        return false;
    }
    m_image->assign(bytes);
    m_empty = false;
    return true;
}

void KVLookupData::setDataVersion(short version)
{
    m_image->setI16(8, version);
}
void KVLookupData::setDataIdentifier(short identifier)
{
    m_image->setI16(6, identifier);
}

void KVLookupData::setSerialNumber(QByteArray const &serialNumber)
{
    m_image->write(lookupDataSerialOffset, serialNumber, identityWidth);
}

void KVLookupData::setModel(QByteArray const &model)
{
    m_image->write(modelOffset, model, identityWidth);
}

void KVLookupData::initialize()
{
    for (int id = 0; id < BlockCount; ++id) {
        // The spectrum goes in before the name, because setSpectrum writes a newly built block
        // over the whole place and would replace a name set earlier.
        setSpectrum(CIEDataIds(id), builtInCIETable(id));
        setSpectrumName(CIEDataIds(id), QByteArray(blockNames[id]));
    }
}

bool KVLookupData::isValid() const
{
    // One usable block is enough; the empty flag plays no part.
    for (int id = 0; id < BlockCount; ++id) {
        if (CIEData(CIEDataIds(id)).isUsable())
            return true;
    }
    return false;
}

QByteArray KVLookupData::serialNumber() const
{
    return fieldBytes(*m_image, lookupDataSerialOffset, identityWidth);
}
QByteArray KVLookupData::model() const
{
    return fieldBytes(*m_image, modelOffset, identityWidth);
}

// The number in the model name, as the reference tables read it: the last run
// of digits ("KV-410" gives 410).
int KVLookupData::modelNumber() const
{
    static QRegularExpression const digits(QStringLiteral("\\d+"));
    QString last;
    auto it = digits.globalMatch(QString::fromLatin1(model()));
    while (it.hasNext())
        last = it.next().captured(0);
    // A name without digits, or with a number too large for int, gives 0.
    bool ok = false;
    int const number = last.toInt(&ok);
    return ok ? number : 0;
}

QByteArray KVLookupData::blockName(CIEDataIds id)
{
    return isBlockId(id) ? QByteArray(blockNames[id]) : QByteArray();
}

short KVLookupData::blockIdentifier(CIEDataIds id)
{
    return short(firstIdentifier + int(id));
}

// Only identifiers from 1111 to 1129 can prove a block to be another one. For CIEy2Deg, whose own
// is 1112, a block holding 1114 gives AnotherBlock and a heldPlace of 3. In the other cases
// heldPlace is left untouched and the block's content decides.
KVLookupData::BlockProof KVLookupData::prove(CIEDataIds id, KVCIEData const &block, int *heldPlace)
{
    short const held = block.identifier();
    if (held >= firstIdentifier && held < firstIdentifier + TableBlockCount
        && held != blockIdentifier(id)) {
        if (heldPlace)
            *heldPlace = held - firstIdentifier;
        return BlockProof::AnotherBlock;
    }
    return block.holdsFunction() ? BlockProof::ItsTable : BlockProof::NoFunction;
}

bool KVLookupData::compare(KVLookupData const *other) const
{
    // The serial number and model are part of the bytes, so equal tables under different serial
    // numbers compare as different.
    return other && other->m_image->bytes() == m_image->bytes();
}

void KVLookupData::setSpectrum(CIEDataIds id, Spectrane::Spectrum const &spectrum)
{
    if (!isBlockId(id))
        return;
    KVCIEData block { QByteArray() };
    block.setSpectrum(spectrum);
    block.setIdentifier(short(firstIdentifier + int(id)));
    m_image->write(lookupDataBlockOffset(id), block.data(), KVCIEData::ImageSize);
    m_empty = false;
}

Spectrane::Spectrum KVLookupData::spectrum(CIEDataIds id) const
{
    if (!isBlockId(id))
        return Spectrane::Spectrum();
    return CIEData(id).spectrum();
}

void KVLookupData::setSpectrumName(CIEDataIds id, QByteArray const &name)
{
    if (isBlockId(id))
        m_image->write(lookupDataBlockOffset(id) + blockNameOffset, name, blockNameWidth);
}

QByteArray KVLookupData::spectrumName(CIEDataIds id) const
{
    if (!isBlockId(id))
        return QByteArray();
    return fieldBytes(*m_image, lookupDataBlockOffset(id) + blockNameOffset, blockNameWidth);
}

void KVLookupData::setCIEData(CIEDataIds id, KVCIEData const &block)
{
    if (!isBlockId(id))
        return;
    m_image->write(lookupDataBlockOffset(id), block.data(), KVCIEData::ImageSize);
    // Set after the copy, which brings the block's own identifier along: a block with 1115 stored
    // at place 2 ends up with 1113.
    m_image->setI16(lookupDataBlockOffset(id) + 8, short(firstIdentifier + int(id)));
    m_empty = false;
}

// The block returned is separate from the image, so changes to it take effect here only through
// setCIEData.
KVCIEData KVLookupData::CIEData(CIEDataIds id) const
{
    if (!isBlockId(id))
        return KVCIEData(QByteArray());
    return KVCIEData(m_image->mid(lookupDataBlockOffset(id), KVCIEData::ImageSize));
}

} // namespace Tovani

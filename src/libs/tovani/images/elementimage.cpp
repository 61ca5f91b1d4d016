/*
 * Keeps the image of one optical element and its empty flag, with field positions taken from the
 * layout. Bytes from outside replace the image after the chosen checks pass; a failure puts the
 * empty image back, so earlier content is lost.
 */
#include "elementimage.h"

#include <colorimeter/iopticalelement.h>

namespace Tovani {

// `image` is declared before `m_layout` and so is initialised first; its size must come from the
// parameter.
ElementImage::ElementImage(ElementLayout const &layout)
    : image(layout.size)
    , m_layout(layout)
{
    reset();
}

void ElementImage::reset()
{
    image.clear();
    image.setU16(0, quint16(m_layout.size));
    image.setI16(6, m_layout.defaultDataVersion);
    if (m_layout.hasMarker)
        image.setU16(markerOffset(), EndMarker);
    m_empty = true;
}

bool ElementImage::take(QByteArray const &bytes, Check check)
{
    bool ok = bytes.size() == m_layout.size;
    if (ok && (check == SizeAndMarker || check == Full))
        ok = wordAt(bytes, markerOffset()) == EndMarker;
    if (ok && (check == SizeAndSizeWord || check == Full))
        ok = wordAt(bytes, 0) == quint16(m_layout.size);
    if (!ok) {
        reset();
        return false;
    }
    image.assign(bytes);
    m_empty = false;
    return true;
}

bool ElementImage::isEnabled() const
{
    return m_layout.enabledOffset >= 0 && image.u16(m_layout.enabledOffset) != 0;
}

void ElementImage::setEnabled(bool enabled)
{
    if (m_layout.enabledOffset >= 0)
        image.setU16(m_layout.enabledOffset, enabled ? 1 : 0);
}

// The setters leave the empty flag alone, so an element filled here still reports itself as empty.
void ElementImage::copyFields(Colorimeter::IOpticalElement const &other, NameCopy nameCopy)
{
    setIdentifierIndex(other.identifierIndex());
    setDataIdentifier(other.dataIdentifier());
    setDataVersion(other.dataVersion());
    setName(nameCopy == NameUpToNul ? cutAtNul(other.name()) : other.name());
    setEnabled(other.isEnabled());
}

} // namespace Tovani

#pragma once

#include "imagebuffer.h"

namespace Colorimeter {
class IOpticalElement;
}

namespace Tovani {

// Where the fields of one kind of optical element or small correction image
// lie. The header (size word, data identifier, data version, identifier index,
// name) is shared by all of them.
struct ElementLayout
{
    int size;
    int nameWidth;
    int enabledOffset; // 16-bit enabled word, or -1 when the kind has none
    qint16 defaultDataVersion;
    bool hasMarker = true;
};

class ElementImage
{
public:
    enum Check { SizeOnly, SizeAndMarker, SizeAndSizeWord, Full };

    explicit ElementImage(ElementLayout const &layout);

    ElementLayout const &layout() const { return m_layout; }
    int markerOffset() const { return m_layout.size - 2; }

    // Puts the empty image in place and sets the empty flag.
    void reset();
    // Takes the bytes when they pass the given checks, else resets.
    bool take(QByteArray const &bytes, Check check);

    QByteArray data() const { return image.bytes(); }
    bool isEmpty() const { return m_empty; }

    qint16 dataIdentifier() const { return image.i16(4); }
    void setDataIdentifier(qint16 value) { image.setI16(4, value); }
    qint16 dataVersion() const { return image.i16(6); }
    void setDataVersion(qint16 value) { image.setI16(6, value); }
    qint16 identifierIndex() const { return image.i16(8); }
    void setIdentifierIndex(qint16 value) { image.setI16(8, value); }
    QByteArray identifier() const { return identifierText(identifierIndex()); }
    void setIdentifier(QByteArray const &text) { setIdentifierIndex(identifierFromText(text)); }

    QString name() const { return cutAtNul(image.text(10, m_layout.nameWidth)); }
    void setName(QString const &name) { image.setText(10, m_layout.nameWidth, name); }

    bool isEnabled() const;
    void setEnabled(bool enabled);

    enum NameCopy { WholeName, NameUpToNul };
    // Carries the header fields, name and enabled flag of another element; the
    // image stays empty until one is accepted.
    void copyFields(Colorimeter::IOpticalElement const &other, NameCopy nameCopy);

    ImageBuffer image;

private:
    ElementLayout m_layout;
    bool m_empty = true;
};

} // namespace Tovani

/*
 * Declares an editable set of display primaries, stored as chromaticity pairs in one owned
 * ElementImage. Each primary can be read as a full colour or as separate x and y values, and set
 * in either form.
 */
#pragma once

#include <QScopedPointer>
#include <colorimeter/ireferencedata.h>

namespace Tovani {

class ElementImage;

// The 76-byte phosphor image: the chromaticities of a display's red, green
// and blue primaries. It holds no luminance.
class KVRGBPhosphor : public Colorimeter::IRGBPhosphorEditor
{
public:
    explicit KVRGBPhosphor(QByteArray const &bytes);
    // Converts from the interface. An argument of this very class selects the deleted copy
    // constructor instead, so it has to be passed as an interface reference.
    explicit KVRGBPhosphor(Colorimeter::IRGBPhosphor const &other);
    ~KVRGBPhosphor() override;

    QByteArray data() const override;
    short dataVersion() const override;
    short dataIdentifier() const override;
    bool isEmpty() const override;
    QByteArray identifier() const override;
    short identifierIndex() const override;
    QString name() const override;
    // The luminance of the returned colour is a fixed 1, not a measured or stored value.
    Spectrane::Tristimulus red() const override;
    double redCIEx() const override;
    double redCIEy() const override;
    Spectrane::Tristimulus blue() const override;
    double blueCIEx() const override;
    double blueCIEy() const override;
    Spectrane::Tristimulus green() const override;
    double greenCIEx() const override;
    double greenCIEy() const override;

    bool setData(QByteArray const &bytes) override;
    void setDataIdentifier(short value) override;
    void setDataVersion(short value) override;
    void setIdentifier(QByteArray const &identifier) override;
    void setName(QString const &name) override;
    void setIdentifierIndex(short index) override;
    void setRed(Spectrane::Tristimulus const &value) override;
    void setRed(double x, double y) override;
    void setGreen(Spectrane::Tristimulus const &value) override;
    void setGreen(double x, double y) override;
    void setBlue(Spectrane::Tristimulus const &value) override;
    void setBlue(double x, double y) override;

private:
    // The offset is the byte position of a primary's x; its y follows 4 bytes later.
    Spectrane::Tristimulus primary(int offset) const;
    void setPrimary(int offset, double x, double y);

    // Sole owner of the image, which makes the class non-copyable.
    QScopedPointer<ElementImage> m_image;
};

} // namespace Tovani

/*
 * Declares an editable reference illuminant that can be built from raw bytes or from another
 * implementation of the interface, and that keeps its state in one owned ElementImage.
 */
#pragma once

#include <QScopedPointer>
#include <colorimeter/ireferencedata.h>

namespace Tovani {

class ElementImage;

// The 68-byte reference illuminant image: a name, a short description and the
// illuminant's luminance and chromaticity.
class KVReferenceIlluminant : public Colorimeter::IReferenceIlluminantEditor
{
public:
    explicit KVReferenceIlluminant(QByteArray const &bytes);
    // Not a copy constructor. The real one is deleted through m_image, so cloning an object of
    // this class needs a reference to the interface type.
    explicit KVReferenceIlluminant(Colorimeter::IReferenceIlluminant const &other);
    ~KVReferenceIlluminant() override;

    QByteArray data() const override;
    short dataVersion() const override;
    short dataIdentifier() const override;
    bool isEmpty() const override;
    QByteArray identifier() const override;
    short identifierIndex() const override;
    QString name() const override;
    QString description() const override;
    Spectrane::Tristimulus tristimulus() const override;
    double Y() const override;
    double CIEx() const override;
    double CIEy() const override;

    bool setData(QByteArray const &bytes) override;
    void setDataIdentifier(short value) override;
    void setDataVersion(short value) override;
    void setIdentifier(QByteArray const &identifier) override;
    void setName(QString const &name) override;
    void setDescription(QString const &description) override;
    void setIdentifierIndex(short index) override;
    void setTristimulus(Spectrane::Tristimulus const &value) override;
    // Luminance comes first, then x and y. With three doubles, swapped arguments compile without
    // notice.
    void setTristimulus(double Y, double x, double y) override;

private:
    // Owned for the whole life of the object and created by both constructors.
    QScopedPointer<ElementImage> m_image;
};

} // namespace Tovani

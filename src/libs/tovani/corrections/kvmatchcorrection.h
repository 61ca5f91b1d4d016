/*
 * Declares an editable correction that owns its image through a pointer to a forward-declared
 * type. Getters and setters work on that one image, so no field is kept apart from it. Data comes
 * in as raw bytes or from another correction, and goes out through data().
 */
#pragma once

#include <QScopedPointer>
#include <colorimeter/ireferencedata.h>

namespace Tovani {

class ElementImage;

// The 72-byte match correction image: a named tristimulus correction, as kept
// in the slots of the reference data image.
class KVMatchCorrection : public Colorimeter::IMatchCorrectionEditor
{
public:
    explicit KVMatchCorrection(QByteArray const &bytes);
    explicit KVMatchCorrection(Colorimeter::IMatchCorrection const &other);
    ~KVMatchCorrection() override;

    QByteArray data() const override;
    short dataVersion() const override;
    short dataIdentifier() const override;
    bool isEmpty() const override;
    bool isEnabled() const override;
    bool isInitialized() const override;
    QByteArray identifier() const override;
    short identifierIndex() const override;
    QString name() const override;
    Spectrane::Tristimulus tristimulus() const override;

    bool setData(QByteArray const &bytes) override;
    void setDataIdentifier(short value) override;
    void setDataVersion(short value) override;
    void setEnabled(bool enabled) override;
    void setInitialized(bool initialized) override;
    void setIdentifier(QByteArray const &identifier) override;
    void setName(QString const &name) override;
    void setIdentifierIndex(short index) override;
    void setTristimulus(Spectrane::Tristimulus const &value) override;

private:
    // ElementImage is incomplete in this header, so the destructor is defined in the source file,
    // where QScopedPointer can delete the full type.
    QScopedPointer<ElementImage> m_image;
};

} // namespace Tovani

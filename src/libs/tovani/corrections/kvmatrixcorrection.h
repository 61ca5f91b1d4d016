#pragma once

#include <colorimeter/ireferencedata.h>

#include <QScopedPointer>
#include <QSharedPointer>

namespace Tovani {

class ElementImage;

// The 80-byte matrix correction image: a named, versioned 3 x 3 matrix. The
// image has no end marker; its length and size word decide.
class KVMatrixCorrection : public Colorimeter::IMatrixCorrectionEditor
{
public:
    explicit KVMatrixCorrection(QByteArray const &bytes);
    explicit KVMatrixCorrection(QSharedPointer<Spectrane::RMatrix> matrix);
    ~KVMatrixCorrection() override;

    QByteArray data() const override;
    short dataVersion() const override;
    short dataIdentifier() const override;
    bool isEmpty() const override;
    bool isEnabled() const override;
    short version() const override;
    QString name() const override;
    Spectrane::RMatrix matrix() const override;

    bool setData(QByteArray const &bytes) override;
    void setEnabled(bool enabled) override;
    void setDataIdentifier(short value) override;
    void setDataVersion(short value) override;
    void setVersion(short version) override;
    void setName(QString const &name) override;
    void setMatrix(Spectrane::RMatrix const &matrix) override;

private:
    QScopedPointer<ElementImage> m_image;
};

} // namespace Tovani

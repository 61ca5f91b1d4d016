#pragma once

#include <QScopedPointer>
#include <colorimeter/ilinearitycorrection.h>

namespace Tovani {

class ImageBuffer;

// The 18636-byte level correction image. Beyond identity, time stamp and the
// polynomial fit order its content is carried unread.
class KVLevelCorrection : public Colorimeter::ILevelCorrectionEditor
{
public:
    explicit KVLevelCorrection(QByteArray const &data);
    ~KVLevelCorrection() override;

    bool isEmpty() const override;
    QByteArray data() const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
    bool setData(QByteArray const &bytes) override;
    void resetData() override;
    void setSerialNumber(QByteArray const &serialNumber) override;
    void setModel(QByteArray const &model) override;
    void setPolynomialFitOrder(int order) override;
    QDateTime timeStamp() const override;
    void setTimeStamp(QDateTime time) override;
    int polynomialFitOrder() const override;

    static constexpr int ImageSize = 18636;

private:
    void makeEmpty();

    QScopedPointer<ImageBuffer> m_image;
    bool m_empty = true;
};

} // namespace Tovani

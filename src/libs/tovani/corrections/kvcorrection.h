#pragma once

#include <colorimeter/icolorimetercorrection.h>

namespace Tovani {

// The meter's general correction object: it holds no image, is always empty
// and refuses every image.
class KVCorrection : public Colorimeter::IColorimeterCorrectionEditor
{
public:
    KVCorrection();
    ~KVCorrection() override;

    bool isEmpty() const override;
    QByteArray data() const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
    bool setData(QByteArray const &bytes) override;
    void resetData() override;
    void setSerialNumber(QByteArray const &serialNumber) override;
    void setModel(QByteArray const &model) override;
};

} // namespace Tovani

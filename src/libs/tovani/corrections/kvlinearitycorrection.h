#pragma once

#include <colorimeter/ilinearitycorrection.h>

#include <QScopedPointer>
#include <QSharedPointer>

namespace Tovani {

class ImageBuffer;

// The 472-byte linearity correction image of one sensor with its exposure,
// temperature and level zone tables, each handed out as a live record whose
// changes reach the image.
class KVLinearityCorrection : public virtual Colorimeter::ILinearityCorrectionEditor
{
public:
    explicit KVLinearityCorrection(QByteArray const &data);
    ~KVLinearityCorrection() override;

    bool isEmpty() const override;
    QByteArray data() const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
    bool setData(QByteArray const &bytes) override;
    void resetData() override;
    void setSerialNumber(QByteArray const &serialNumber) override;
    void setModel(QByteArray const &model) override;
    void setApertureUsed(int index) override;
    void setAccessoryUsed(int index) override;
    Colorimeter::SensorId sensor() const override;
    int apertureUsed() const override;
    int accessoryUsed() const override;
    QSharedPointer<Colorimeter::ILinearityZoneCorrection> exposureLinearity() override;
    QSharedPointer<Colorimeter::ILinearityZoneCorrection> temperatureLinearity() override;
    QSharedPointer<Colorimeter::ILinearityZoneCorrection> levelLinearity() override;

    static constexpr int ImageSize = 472;

private:
    void makeEmpty();

    QScopedPointer<ImageBuffer> m_image;
    bool m_empty = true;
    QSharedPointer<Colorimeter::ILinearityZoneCorrection> m_zones[3];
};

} // namespace Tovani

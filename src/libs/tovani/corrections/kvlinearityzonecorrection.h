#pragma once

#include <QScopedPointer>
#include <colorimeter/ilinearitycorrection.h>

namespace Tovani {

class ImageBuffer;

// One 108-byte linearity zone table: a zone count, ten zone values and ten
// zone factors. Only its length decides whether bytes are accepted.
class KVLinearityZoneCorrection : public virtual Colorimeter::ILinearityZoneCorrectionEditor
{
public:
    KVLinearityZoneCorrection(int type, QByteArray const &data);
    ~KVLinearityZoneCorrection() override;

    int type() const override;
    QByteArray data() const override;
    bool isEmpty() const override;
    short zoneCount() const override;
    int maximumZones() const override;
    double zone(int index) const override;
    double factor(int index) const override;
    bool setData(QByteArray const &bytes) override;
    void setZoneCount(short count) override;
    void setZone(int index, double value) override;
    void setFactor(int index, double value) override;

    static constexpr int ImageSize = 108;
    static constexpr int MaximumZones = 10;

private:
    QScopedPointer<ImageBuffer> m_image;
    bool m_empty = true;
    int m_type;
};

} // namespace Tovani

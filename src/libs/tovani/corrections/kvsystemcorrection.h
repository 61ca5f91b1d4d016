/*
 * Declares an in-place editor for the system correction image, together with the table sizes that
 * its offsets rely on. The object owns both the buffer and a list of view objects, one per
 * emulation block, that refer to parts of that buffer. A successful setData creates or refreshes
 * the views, while a failed one removes them, so callers should fetch them again after a failure.
 */
#pragma once

#include <colorimeter/isystemcorrection.h>

#include <QList>
#include <QScopedPointer>

namespace Tovani {

class ImageBuffer;

// Forward declared, as this header handles just pointers to it.
class KVMeterEmulationCorrection;

// The meter's 1024-byte system (head) correction: identity, linearity zone
// limits, range factors and dark offset limits per range and filter slot,
// photometric, chromaticity and overall factors, a time stamp and eight meter
// emulation blocks, each reachable through a view that writes into the image.
class KVSystemCorrection : public Colorimeter::ISystemCorrectionEditor
{
public:
    explicit KVSystemCorrection(QByteArray const &bytes);
    ~KVSystemCorrection() override;

    // A copy would share the raw view pointers and delete them twice, and the copied views would
    // still refer to the first object's buffer.
    KVSystemCorrection(KVSystemCorrection const &) = delete;
    KVSystemCorrection &operator=(KVSystemCorrection const &) = delete;

    bool isEmpty() const override;
    QByteArray data() const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
    // Returns false for bytes that are not a valid image and leaves the object empty, not with its
    // former content.
    bool setData(QByteArray const &bytes) override;
    void resetData() override;
    void setSerialNumber(QByteArray const &serialNumber) override;
    void setModel(QByteArray const &model) override;
    void setModelNumber(int number) override;
    void setSubModelNumber(int number) override;
    void setTimeStamp(QDateTime const &time) override;
    void setOverallFactor(float value) override;
    void setPhotometricFactor(float value) override;
    void setChromaticityFactor(Colorimeter::FilterType filter, float value) override;
    void setChromaticityFactor(Spectrane::XYZ const &value) override;
    // Out-of-range indices are ignored without any report, as in the other indexed setters.
    void setRangeFactor(short range, Colorimeter::FilterType filter, short channel,
                        float value) override;
    void setMinimumOffset(short range, Colorimeter::FilterType filter,
                          unsigned short value) override;
    void setMaximumOffset(short range, Colorimeter::FilterType filter,
                          unsigned short value) override;
    void setLinearityZone(Colorimeter::LinearityType type, int zone, double value) override;
    int modelNumber() const override;
    int subModelNumber() const override;
    QDateTime timeStamp() const override;
    bool isOverallFactorAvailable() const override;
    float overallFactor() const override;
    bool isPhotometricFactorAvailable() const override;
    float photometricFactor() const override;
    bool isChromaticityFactorAvailable() const override;
    float chromaticityFactor(Colorimeter::FilterType filter) const override;
    Spectrane::XYZ chromaticityFactor() const override;
    short maximumRanges() const override;
    short rangeChannelCount() const override;
    float rangeFactor(short range, Colorimeter::FilterType filter, short channel) const override;
    short offsetCount() const override;
    unsigned short minimumOffset(short range, Colorimeter::FilterType filter) const override;
    unsigned short maximumOffset(short range, Colorimeter::FilterType filter) const override;
    int meterEmulationCount() const override;
    int maximumMeterEmulationCount() const override;
    QString meterEmulationDescription(Colorimeter::MeterEmulation emulation) const override;
    // Not const, because the returned view can change the image. The caller must not delete it.
    Colorimeter::IMeterEmulationCorrection *meterEmulation(int index) override;
    int maximumLinearityZones(Colorimeter::LinearityType type) const override;
    double linearityZone(Colorimeter::LinearityType type, int zone) const override;
    short maximumSensors() const override;

    static constexpr int ImageSize = 1024;
    // These counts fix the spacing of the image: 4 ranges, 2 channels and 4-byte floats give the
    // 32 bytes of factors that open each filter group. A larger count would make tables overlap
    // the fields behind them.
    static constexpr int MaximumRanges = 4;
    static constexpr int RangeChannels = 2;
    static constexpr int FilterSlots = 3;
    // Larger than FilterSlots, so filter values 3 and 4 have a chromaticity factor but no range
    // factors or offset limits.
    static constexpr int ChromaticitySlots = 5;
    static constexpr int LinearityZones = 5;
    static constexpr int MeterEmulations = 8;

private:
    // Also called when setData rejects its input, not just during construction.
    void makeEmpty();
    void deleteViews();
    // This and the next two helpers return -1 for an index out of range, which callers must test
    // before using the offset.
    int rangeOffset(short range, Colorimeter::FilterType filter, short channel) const;
    int offsetLimitOffset(short range, Colorimeter::FilterType filter, int base) const;
    int zoneOffset(Colorimeter::LinearityType type, int zone) const;

    // The views point into this buffer, which never moves or is shared.
    QScopedPointer<ImageBuffer> m_image;
    // Owning raw pointers, which QList does not delete by itself; deleteViews does. Holds either
    // no view or one per emulation block, in block order.
    QList<KVMeterEmulationCorrection *> m_views;
    // Tells an accepted image from the default one, which has valid size and marker fields as
    // well.
    bool m_empty = true;
};

} // namespace Tovani

/*
 * Gives typed access to one correction image through the colorimeter library's editor interface.
 * The object owns the image buffer, and its accessors translate between arguments and byte offsets
 * within it. Load an image with the constructor or setData(), edit it with the setters, then fetch
 * the result with data(). Setters return nothing, so a value they ignore shows only when it is
 * read back.
 */
#pragma once

#include <QScopedPointer>
#include <colorimeter/ichromaticitycorrection.h>

namespace Tovani {

// A forward declaration is enough here because the destructor is defined in the source file, where
// the type is complete, as QScopedPointer needs for deleting it.
class ImageBuffer;

// The meter's 3072-byte chromaticity correction: overall factors per sensor,
// neutral-density factors, factors of twenty internal accessories and a
// linearity block per sensor. Storing an overall factor or a time stamp
// emits changed(0).
class KVChromaticityCorrection : public Colorimeter::IChromaticityCorrectionEditor
{
    Q_OBJECT

public:
    // Bytes that are not a valid image still give a usable object, filled with defaults; isEmpty()
    // tells the two cases apart.
    explicit KVChromaticityCorrection(QByteArray const &bytes);
    ~KVChromaticityCorrection() override;

    bool isEmpty() const override;
    // Returns the whole image, also when isEmpty() is true: it then holds the defaults and is not
    // an empty array.
    QByteArray data() const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
    // False means the bytes were refused and the previous content was replaced by defaults.
    bool setData(QByteArray const &bytes) override;
    void resetData() override;
    void setSerialNumber(QByteArray const &serialNumber) override;
    void setModel(QByteArray const &model) override;

    bool isOverallFactorAvailable() const override;
    float overallFactor(Colorimeter::SensorId sensor = Colorimeter::SensorId(0)) const override;
    // Values that are not above zero are ignored.
    void setOverallFactor(float value,
                          Colorimeter::SensorId sensor = Colorimeter::SensorId(0)) override;
    bool isNDFilterFactorAvailable() const override;
    float NDFilterFactor(Colorimeter::FilterType filter) const override;
    void setNDFilterFactor(Colorimeter::FilterType filter, float value) override;
    Spectrane::Tristimulus NDFilterFactor() const override;
    // X, Y and Z go to filters 1, 0 and 2.
    void setNDFilterFactor(Spectrane::Tristimulus const &value) override;
    short maximumNDFilters() const override;
    bool isInternalAccessoryPhotometricFactorAvailable() const override;
    double internalAccessoryPhotometricFactor(short accessory) const override;
    void setInternalAccessoryPhotometricFactor(short accessory, double value) override;
    bool isInternalAccessoryChromaticityFactorAvailable() const override;
    float internalAccessoryChromaticityFactor(short accessory,
                                              Colorimeter::FilterType filter) const override;
    void setInternalAccessoryChromaticityFactor(short accessory, Colorimeter::FilterType filter,
                                                float value) override;
    Spectrane::Tristimulus internalAccessoryChromaticityFactor(short accessory) const override;
    // Covers filters 0 to 2 of the accessory; the other two are reached only through the setter
    // that takes a filter.
    void setInternalAccessoryChromaticityFactor(short accessory,
                                                Spectrane::Tristimulus const &value) override;
    short maximumInternalAccessories() const override;
    // This index and the accessory's are kept per sensor, in that sensor's linearity block.
    int apertureUsedForLinearity(Colorimeter::SensorId sensor
                                 = Colorimeter::SensorId(0)) const override;
    void setApertureUsedForLinearity(int index,
                                     Colorimeter::SensorId sensor
                                     = Colorimeter::SensorId(0)) override;
    int accessoryUsedForLinearity(Colorimeter::SensorId sensor
                                  = Colorimeter::SensorId(0)) const override;
    void setAccessoryUsedForLinearity(int index,
                                      Colorimeter::SensorId sensor
                                      = Colorimeter::SensorId(0)) override;
    short maximumLinearityZones(Colorimeter::LinearityType type,
                                Colorimeter::SensorId sensor
                                = Colorimeter::SensorId(0)) const override;
    short linearityZoneCount(Colorimeter::LinearityType type,
                             Colorimeter::SensorId sensor
                             = Colorimeter::SensorId(0)) const override;
    // Does not clear or fill zones when the count changes.
    void setLinearityZoneCount(Colorimeter::LinearityType type, short count,
                               Colorimeter::SensorId sensor = Colorimeter::SensorId(0)) override;
    double linearityZone(Colorimeter::LinearityType type, int zone,
                         Colorimeter::SensorId sensor = Colorimeter::SensorId(0)) const override;
    void setLinearityZone(Colorimeter::LinearityType type, int zone, double value,
                          Colorimeter::SensorId sensor = Colorimeter::SensorId(0)) override;
    double linearityFactor(Colorimeter::LinearityType type, int zone,
                           Colorimeter::SensorId sensor = Colorimeter::SensorId(0)) const override;
    void setLinearityFactor(Colorimeter::LinearityType type, int zone, double value,
                            Colorimeter::SensorId sensor = Colorimeter::SensorId(0)) override;
    QDateTime timeStamp() const override;
    void setTimeStamp(QDateTime time) override;

    static constexpr int ImageSize = 3072;
    // Tied to the image layout: a twenty-first entry would start at 32 + 36 * 20 = 752, inside the
    // first linearity block.
    static constexpr int MaximumInternalAccessories = 20;
    static constexpr int MaximumNDFilters = 8;
    // Also fixes the table layout, since the factors start right after ten zone values.
    static constexpr int MaximumLinearityZones = 10;

private:
    void makeEmpty();
    // Offset of a zone table field of a sensor's linearity block, or -1 when
    // the type or the zone lies outside the tables.
    int zoneFieldOffset(Colorimeter::LinearityType type, int zone, Colorimeter::SensorId sensor,
                        int fieldOffset) const;
    // Expects an offset already checked by the caller, so a -1 from zoneFieldOffset() must not get
    // here.
    void storeFuzzy(int offset, float value);

    QScopedPointer<ImageBuffer> m_image;
    // True while the buffer holds defaults and not an accepted image; setters do not change it.
    bool m_empty = true;
};

} // namespace Tovani

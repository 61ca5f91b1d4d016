/*
 * Declares a meter reading that answers the spectral and temporal interfaces from one stored
 * record. Callers set a record first, through a constructor, a setter or deserialization, and
 * then, if hasExtendedData() is true, the temporal block that belongs to it. The variant and
 * stream operators carry both parts in the same map form as serialize().
 */
#pragma once

#include <colorimeter/ireadings.h>
#include <colorimeter/readings.h>

#include <QScopedPointer>

class QDataStream;
class QVariant;

namespace Tovani {

namespace Internal {
// Forward declaration only, which keeps the image handling and the derived caches out of this
// header.
class KVReadingPrivate;
}

// One reading of the maker's meters, kept as the 5120-byte measurement record
// (a 1280-byte colour record is expanded into that layout) with the extended
// temporal block that flicker and temporal records bring along.
class KVReading : public Colorimeter::ColorimeterReading,
                  public virtual Colorimeter::ISpectralReading,
                  public virtual Colorimeter::ITemporalReading
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::ISpectralReading Colorimeter::ITemporalReading)

public:
    static constexpr int RecordSize = 5120;
    static constexpr int ColorRecordSize = 1280;
    // 8 bytes before the samples, 4096 samples of 2 bytes, and 110 bytes after them: 8 + 8192 +
    // 110 = 8310.
    static constexpr int Temporal4KSize = 8310;
    // The same frame around 6144 samples: 8 + 12288 + 110 = 12406.
    static constexpr int Temporal6KSize = 12406;
    // Extended blocks a reading keeps: the first one of a temporal record.
    static constexpr int StoredExtendedBlocks = 1;

    KVReading();
    explicit KVReading(QByteArray const &record);
    // Copies are independent: the record and a matching temporal block are taken over as bytes and
    // the series is built anew.
    KVReading(KVReading const &other);
    ~KVReading() override;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    // Loads through the same checks as the setters and reports no failure; a record that is
    // refused leaves the earlier content in place.
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
    int type() const override { return 150; }
    QSharedPointer<Meter::IReading> clone() const override;
    QDateTime timeStamp() const override;
    bool isEmpty() const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;

    QString aperture() const override;
    QString bandwidth() const override;
    QStringList accessories() const override;
    QStringList filters() const override;
    Spectrane::PhotometricType accessoryPhotometricMode() const override;
    Spectrane::RadiometricType accessoryRadiometricMode() const override;
    Colorimeter::RangeMode rangeMode() const override;
    QString range() const override;
    QString speed() const override;
    Colorimeter::NDFilterMode NDFilterMode() const override;
    QString NDFilter() const override;
    Colorimeter::ExposureMode exposureMode() const override;
    double exposureTime(int slot) const override;
    double exposureFrames(int slot) const override;
    short energyMode() const override;
    Colorimeter::TriggerMode triggerMode() const override;
    Colorimeter::SyncMode syncMode() const override;
    double syncFrequency() const override;
    Colorimeter::ViewShutterMode viewShutterMode() const override;
    Colorimeter::AverageMode averageMode() const override;
    short averageCount() const override;
    double maximumFlickerSearchFrequency() const override;
    double temperature(int index) override;
    Colorimeter::MeterEmulation meterEmulation() const override;
    QString meterEmulationDescription() const override;
    int maximumPixelData() const override;
    // Returns a copy of the cached values, empty for readings that are not of the spectral result
    // kind.
    QVector<int> pixels(Colorimeter::PixelDataType type) const override;
    int firstPixelIndex() const override;
    int lastPixelIndex() const override;
    int tristimulusPixels(Colorimeter::FilterType filter, short channel,
                          Colorimeter::PixelDataType type) const override;
    bool isCustomPixelRangeEnabled() const override;
    int customPixelRangeStartIndex() const override;
    int customPixelRangeEndIndex() const override;
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType type) const override;
    Spectrane::Tristimulus
    tristimulusChannel(short channel, Spectrane::ColorMatchingFunctionType type) const override;
    int peakRawPixel(Colorimeter::PixelDataType type, int *index) const override;
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction> cmf) const override;
    QSharedPointer<Spectrane::Spectrum> spectrum() const override;
    QSharedPointer<Spectrane::Temporal> temporal() const override;

    // Returns the 5120-byte form even if the reading was set from a 1280-byte colour record.
    QByteArray data() const;
    // 0 means no extended data, 1 the 4096-sample block and 2 the 6144-sample block.
    int extendedDatatType() const;
    QByteArray extendedData(int index) const;
    bool setExtendedData(int index, QByteArray const &block);
    int extendedDataCount() const;
    bool hasExtendedData() const;
    int temporalMaximumCount() const;
    int temporalMinimumCount() const;

    // The record setters return false and keep the current reading if the image is refused. On
    // success the results derived from the earlier record are gone.
    bool setMeasurementRecord(QByteArray const &record);
    bool setColorRecord(QByteArray const &record);
    // The block setters check the size only, not the record's extended type; setExtendedData()
    // picks the right one by that type.
    bool setTemporal4K(QByteArray const &block);
    bool setTemporal6K(QByteArray const &block);

private:
    // Assignment is ruled out; use the copy constructor or clone() to duplicate a reading.
    KVReading &operator=(KVReading const &) = delete;

    QScopedPointer<Internal::KVReadingPrivate> d;
};

QVariant &operator<<(QVariant &variant, KVReading const &reading);
// Keys missing from the map are skipped, so the matching part of the reading stays as it was.
QVariant const &operator>>(QVariant const &variant, KVReading &reading);
QDataStream &operator<<(QDataStream &stream, KVReading const &reading);
// On malformed input the stream status is set to an error and the reading keeps its content, so
// check the status after reading.
QDataStream &operator>>(QDataStream &stream, KVReading &reading);

} // namespace Tovani

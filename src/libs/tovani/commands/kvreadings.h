#pragma once

#include <meter/ireading.h>

#include <QByteArray>
#include <QCoreApplication>

#include <mutex>

namespace Tovani {

class KVExchange;
class KVSession;
class KVSetup;

// Measuring with one of the maker's meters and the download of its
// readings: the measure commands, synchronous or polled, the measurement
// status, the colour or spectral record with its temporal extensions, and
// the last reading.
class KVReadings
{
    Q_DECLARE_TR_FUNCTIONS(Tovani::KVReadings)

public:
    KVReadings(KVExchange &exchange, KVSession &session);
    ~KVReadings();

    // The reading of the last measurement; null before the first one and
    // after one that failed.
    Meter::IReadingPtr lastReading() const;

    // What the meter object's measure() does, for it and its calibrations:
    // refused while another operation holds the meter ("Meter is busy") or
    // while it is not open; an asynchronous measurement when the head says
    // it can take one; over the pixels range[0] to range[1] when `range` is
    // given.
    bool guardedMeasure(short const *range = nullptr);
    // Whether the meter's head announces asynchronous measuring.
    bool supportsAsyncMeasure();

    bool measure(bool keepOptions);
    bool measure(short start, short end);
    bool measureAsync();
    bool measureAsync(short start, short end);
    bool getStatus();
    bool abortMeasure(short *status);
    bool downloadColorMeasurement();
    bool downloadMeasurement();
    bool download4KTemporal(short index, QByteArray &block);
    bool download6KTemporal(short index, QByteArray &block);
    void logMeasurementStatus(long long code);
    bool setMeasurementTransferIndex(short index);
    bool setLastMeasurementHeadIndex();
    bool setApertureToPosition();
    bool forceStandardMeasurementSetup(KVSetup *setup);
    bool uploadMeasurement();
    // The read wait of the measure command, from the configuration's longest
    // exposure and the setup's exposure multiplier.
    int measureReadWait() const;

private:
    bool takeMeasurement(bool force);
    // The asynchronous measurement, over the custom pixel range
    // {start, end} when `range` is given.
    bool measureAsynchronously(short const *range);
    bool downloadRecord(bool abortable = false);
    bool downloadSpectralRecord(bool abortable);
    bool abortRequested(bool abortable) const;
    bool downloadTemporal(short code, int size, short index, QByteArray &block, bool abortable,
                          bool *aborted);
    void setLastReading(Meter::IReadingPtr reading);

    KVExchange &m_exchange;
    KVSession &m_session;
    mutable std::mutex m_readingLock; // guards m_lastReading
    Meter::IReadingPtr m_lastReading;
};

} // namespace Tovani

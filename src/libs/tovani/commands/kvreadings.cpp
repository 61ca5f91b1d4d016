/*
 * Takes measurements and fetches their results. A synchronous measurement sends the setup, starts
 * and waits for the one reply; an asynchronous one starts and then polls the status until the
 * meter is done, fails or is aborted. Both end in downloadRecord(), which picks the colour or the
 * spectral record. The session's setup is shared by all paths and has to reach the meter before
 * the start, so each path uploads it first. The last reading is cleared at the start and replaced
 * after the download, behind a lock, so that other threads can ask for it.
 */
#include "kvreadings.h"

#include "internal/commandwords.h"
#include "kvcommandcodes.h"
#include "kvexchange.h"
#include "kvsession.h"

#include <tovani/images/imagebuffer.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvidentification.h>
#include <tovani/records/kvreading.h>
#include <tovani/records/kvsetup.h>

#include <colorimeter/icolorimeter.h>
#include <meter/binarymessage.h>
#include <meter/busyhelper.h>

#include <cmath>

namespace Tovani {

using Internal::commandWord;

namespace {

// One status code of a measurement, with the severity and the text it is reported with. A null
// text marks the code whose wording is supplied in logMeasurementStatus().
struct MeasurementCode
{
    int code;
    Meter::MeterStatus::Type type;
    char const *text;
};

// The severity only steers the report. In a synchronous measurement the sign decides: -335 is
// reported as a warning and still ends it, while 102 is reported and the record is fetched.
// QT_TRANSLATE_NOOP only marks the texts for extraction; tr() translates them when they are
// reported, so the context has to stay the name of this class.
constexpr MeasurementCode MeasurementCodes[] = {
    { -336, Meter::MeterStatus::Warning,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Incorrect calibration matrix selection") },
    { -335, Meter::MeterStatus::Warning,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "CMF tables are not initialized") },
    { -334, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "CIE tables are not initialized") },
    { -333, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Matrix index is not valid") },
    { -332, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Matrix version mismatch") },
    { -331, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Hardware malfunction") },
    { -318, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Measurement was aborted") },
    { -312, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Measurement is taking too long") },
    { -307, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Light over range") },
    { -306, Meter::MeterStatus::Error, nullptr }, // "Light overload", not translated
    { -305, Meter::MeterStatus::Error, QT_TRANSLATE_NOOP("Tovani::KVReadings", "Weak light") },
    { -304, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Light under range") },
    { -303, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Variable light levels") },
    { -302, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Unable to sync to light source") },
    { -301, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Unable to sync due to invalid sync frequency") },
    { 100, Meter::MeterStatus::Warning,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Light intensity too low for automatic sync") },
    { 101, Meter::MeterStatus::Warning,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Cannot sync to constant light source") },
    { 102, Meter::MeterStatus::Warning,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Cannot find sync, max limit selected") },
    { 103, Meter::MeterStatus::Warning,
      QT_TRANSLATE_NOOP("Tovani::KVReadings", "Sync level too low for reliable sync") },
};

// Status polls that may fail one after the other before a measurement is
// given up; each poll already makes its own attempts.
constexpr int MaximumFailedPolls = 3;

} // namespace

KVReadings::KVReadings(KVExchange &exchange, KVSession &session)
    : m_exchange(exchange)
    , m_session(session)
{ }

KVReadings::~KVReadings() = default;

// The pointer is copied under the lock, so the caller's reading stays alive when a new measurement
// replaces the stored one.
Meter::IReadingPtr KVReadings::lastReading() const
{
    std::lock_guard<std::mutex> guard(m_readingLock);
    return m_lastReading;
}

void KVReadings::setLastReading(Meter::IReadingPtr reading)
{
    // The old reading is let go outside the lock: its last owner may be here.
    std::unique_lock<std::mutex> guard(m_readingLock);
    // After the swap the by-value parameter owns the old reading, which is released when the
    // function returns.
    m_lastReading.swap(reading);
    guard.unlock();
}

// A missing identification counts as no support, which sends guardedMeasure() down the synchronous
// path.
bool KVReadings::supportsAsyncMeasure()
{
    KVIdentification *record = m_session.idData();
    return record && record->supportsAsyncMeasurement();
}

// `range` is null or points to two values, the first and the last pixel. The connection is
// verified before the choice between the two ways of measuring, because that choice rests on the
// identification record.
bool KVReadings::guardedMeasure(short const *range)
{
    Meter::BusyHelper guard(m_exchange.meter());
    if (m_exchange.refuseWhenBusy(guard) || !m_session.verifyConnect())
        return false;
    bool const async = supportsAsyncMeasure();
    if (range)
        return async ? measureAsync(range[0], range[1]) : measure(range[0], range[1]);
    return async ? measureAsync() : measure(false);
}

// The wait for the synchronous reply grows with the longest exposure and the number of averages.
// An exposure of 2.0 with an average of 3 gives 2.0 * 1000 * 6 = 12000, plus 6000 and 7000, so
// 25000 in all.
int KVReadings::measureReadWait() const
{
    double const exposure = m_session.config()->maximumExposureTime(0, Colorimeter::PrimarySensor);
    int const average = m_session.setup()->average();
    double const first = exposure * 1000.0 * (2.0 * average);
    // Converting a double that does not fit into qint32 is undefined, so a NaN, an infinity or a
    // value from 2.0e9 up counts as 0. With an average of 1 the wait is then 2000 + 7000 = 9000.
    qint32 const truncated = std::isfinite(first) && std::fabs(first) < 2.0e9 ? qint32(first) : 0;
    return truncated + 2000 * average + 7000;
}

// Switches off the three options that a standard measurement does without, and tells whether one
// of them was on. measure() passes that on as `force` for the upload. The options stay off in the
// session's setup afterwards.
bool KVReadings::forceStandardMeasurementSetup(KVSetup *setup)
{
    if (!setup)
        return false;
    bool any = false;
    if (setup->isCustomPixelRangeEnabled()) {
        setup->setCustomPixelRangeEnabled(false);
        any = true;
    }
    if (setup->isIgnoreOverload()) {
        setup->setIgnoreOverloadEnabled(false);
        any = true;
    }
    if (setup->isIgnoreWeakSignal()) {
        setup->setIgnoreWeakSignalEnabled(false);
        any = true;
    }
    return any;
}

// The common core of the synchronous measurements: upload, start, judge the reply word, download.
// Callers put their changes into the session's setup before they call it.
bool KVReadings::takeMeasurement(bool force)
{
    if (!m_session.uploadSetup(m_session.setup(), true, force))
        return false;
    QByteArray reply;
    if (!m_exchange.command(KVCommandCode::Measure, QByteArray(), 2, measureReadWait(), &reply))
        return false;
    // Zero and positive codes go on to the download; a negative one ends the measurement after it
    // has been reported.
    qint16 const code = Internal::replyWord(reply);
    logMeasurementStatus(code);
    if (code < 0)
        return false;
    return downloadRecord();
}

// With `keepOptions` the setup is sent as it stands; otherwise the special options are cleared
// first. The result is kept in a variable so that completeMeasure() follows startMeasure() on
// failure too.
bool KVReadings::measure(bool keepOptions)
{
    Meter::BusyHelper guard(m_exchange.meter());
    if (m_exchange.meter())
        m_exchange.meter()->startMeasure();
    // Cleared before the start, so that a failed measurement does not leave the previous reading
    // looking like its result.
    setLastReading(Meter::IReadingPtr());
    bool const force = keepOptions ? false : forceStandardMeasurementSetup(m_session.setup());
    bool const result = takeMeasurement(force);
    if (m_exchange.meter())
        m_exchange.meter()->completeMeasure();
    return result;
}

// The range stays switched on in the session's setup after the measurement. A later measure(false)
// switches it off again, while measure(true) keeps to it.
bool KVReadings::measure(short start, short end)
{
    Meter::BusyHelper guard(m_exchange.meter());
    if (m_exchange.meter())
        m_exchange.meter()->startMeasure();
    setLastReading(Meter::IReadingPtr());
    m_session.setup()->setCustomPixelRangeEnabled(true);
    m_session.setup()->setCustomPixelRangeIndex(start, end);
    bool const result = takeMeasurement(true);
    if (m_exchange.meter())
        m_exchange.meter()->completeMeasure();
    return result;
}

bool KVReadings::measureAsync()
{
    return measureAsynchronously(nullptr);
}

// The pixel range is applied as the synchronous measure(start, end) applies
// it: switched on in the own setup and the whole setup sent before the start.
// The asynchronous measure() sends the setup as it stands, so the range the
// setup had before comes back afterwards (and goes to the meter with the next
// upload); otherwise every later measurement would keep to this range.
bool KVReadings::measureAsync(short start, short end)
{
    // Saved before the measurement, which overwrites these three values in the same setup record.
    bool const enabled = m_session.setup()->isCustomPixelRangeEnabled();
    int const first = m_session.setup()->customPixelRangeStartIndex();
    int const last = m_session.setup()->customPixelRangeEndIndex();
    short const range[2] = { start, end };
    bool const result = measureAsynchronously(range);
    // A setup record that is empty by now has nothing to restore and is left alone.
    if (!m_session.setup()->isEmpty()) {
        m_session.setup()->setCustomPixelRangeIndex(first, last);
        m_session.setup()->setCustomPixelRangeEnabled(enabled);
    }
    return result;
}

// Without a range the setup goes out unforced and unchanged; with one, the range is switched on
// and the upload is forced. The method blocks until the measurement has ended: asynchronous is
// only the exchange with the meter, which can be polled and aborted meanwhile.
bool KVReadings::measureAsynchronously(short const *range)
{
    Meter::BusyHelper guard(m_exchange.meter());
    if (m_exchange.meter())
        m_exchange.meter()->startMeasure();
    setLastReading(Meter::IReadingPtr());
    bool sent = false;
    if (range) {
        m_session.setup()->setCustomPixelRangeEnabled(true);
        m_session.setup()->setCustomPixelRangeIndex(range[0], range[1]);
        sent = m_session.uploadSetup(m_session.setup(), true, true);
    } else {
        sent = m_session.uploadSetup(nullptr, true, false);
    }
    // The start is sent only after the setup got through, so the meter does not measure with
    // settings other than those asked for.
    bool result = sent
        && m_exchange.command(KVCommandCode::StartAsynchronousMeasurement, QByteArray(), 2, 2000,
                              nullptr);
    if (result) {
        // Raising the flag allows an abort. Whoever wants one lowers it, and the loop below takes
        // the lowered flag as the request.
        if (m_exchange.meter())
            m_exchange.meter()->setCanAbort(true);
        bool aborted = false;
        // Only 0 leads to the download below. A positive code such as 102 is reported and ends
        // this path without a reading, unlike in takeMeasurement().
        qint16 code = 0;
        int failedPolls = 0;
        // Each round looks for an abort first and then asks for the status. A dword other than 0
        // at offset 8 means another round; once it is 0, the word at offset 24 is the result code
        // and the loop ends.
        forever
        {
            if (m_exchange.meter() && !m_exchange.meter()->canAbort()) {
                // The abort is reported with -106 only when the meter answered the command, but
                // the loop ends either way.
                if (abortMeasure(nullptr))
                    m_exchange.report(Meter::MeterStatus::Error, -106,
                                      QStringLiteral("Measurement aborted."));
                aborted = true;
                break;
            }
            QByteArray status;
            if (!m_exchange.command(KVCommandCode::ReadMeasurementStatus, QByteArray(),
                                    KVStatus::ImageSize, 3000, &status)) {
                // Each failed poll has been reported. A link that is gone
                // (or a meter that stopped answering) will not bring the
                // status back; polling it on would only spin.
                if (!m_exchange.channel() || !m_exchange.channel()->isValid()
                    || ++failedPolls >= MaximumFailedPolls) {
                    // Reached at once when the channel is gone, otherwise at the third failure in
                    // a row, since a poll that succeeds resets the count. Marking it as aborted
                    // keeps the download from being tried.
                    aborted = true;
                    break;
                }
                // Goes back through the abort test, so a request is noticed between failed polls
                // too.
                continue;
            }
            failedPolls = 0;
            if (dwordAt(status, 8) != 0)
                continue;
            code = qint16(wordAt(status, 24));
            logMeasurementStatus(code);
            break;
        }
        // The record download can still be aborted: the flag drops after it.
        result = !aborted && code == 0 && downloadRecord(true);
        if (m_exchange.meter())
            m_exchange.meter()->setCanAbort(false);
    }
    if (m_exchange.meter())
        m_exchange.meter()->completeMeasure();
    return result;
}

// Only the types 100 and 101 in photometric mode deliver a colour record; other combinations are
// read as spectral. The colour record is a single command, so the abort is tested before it and
// not during it.
bool KVReadings::downloadRecord(bool abortable)
{
    if (abortRequested(abortable))
        return m_exchange.report(Meter::MeterStatus::Error, -106,
                                 QStringLiteral("Measurement aborted."));
    short const type = m_session.config()->meterType();
    if ((type == 100 || type == 101)
        && m_session.setup()->colorimeterMode() == Colorimeter::PhotometricMode)
        return downloadColorMeasurement();
    return downloadSpectralRecord(abortable);
}

// The flag reads the other way round: canAbort() is true while the measurement may go on, and
// false once an abort was requested. Without a meter object there is no flag, and so no request.
bool KVReadings::abortRequested(bool abortable) const
{
    return abortable && m_exchange.meter() && !m_exchange.meter()->canAbort();
}

// The status itself is discarded; the result only says whether the meter answered.
bool KVReadings::getStatus()
{
    QByteArray status;
    return m_exchange.command(KVCommandCode::ReadMeasurementStatus, QByteArray(),
                              KVStatus::ImageSize, 3000, &status);
}

// True means that the meter answered, not that the word it sent is a good one; that word goes to
// `status` for the caller to judge. On failure `status` is left untouched.
bool KVReadings::abortMeasure(short *status)
{
    QByteArray reply;
    if (!m_exchange.command(KVCommandCode::AbortMeasurement, QByteArray(), 2, 1000, &reply))
        return false;
    if (status)
        *status = Internal::replyWord(reply);
    return true;
}

bool KVReadings::downloadColorMeasurement()
{
    QByteArray record;
    if (!m_exchange.command(KVCommandCode::ReadColourMeasurement, QByteArray(),
                            KVReading::ColorRecordSize, 10000, &record))
        return false;
    // Replaced only after a successful read: on a failure the reading held before stays, whereas
    // the spectral download clears it.
    setLastReading(Meter::IReadingPtr(new KVReading(record)));
    return true;
}

// Reads the spectral record whatever the meter type and mode are, without the choice that
// downloadRecord() makes.
bool KVReadings::downloadMeasurement()
{
    return downloadSpectralRecord(false);
}

// The record announces its extended blocks (up to 65535 of them) and their
// kind; only the blocks the reading keeps are fetched, and only of the two
// temporal kinds. The first block that cannot be fetched ends the download
// (it has been reported); the reading is kept without it. An abort requested
// meanwhile ends the download after the attempt under way.
bool KVReadings::downloadSpectralRecord(bool abortable)
{
    QByteArray record;
    bool const done = m_exchange.command(KVCommandCode::ReadSpectralMeasurement, QByteArray(),
                                         KVReading::RecordSize, 5000, &record);
    // Cleared whether or not the record arrived, so that the old reading is gone while the blocks
    // are still being fetched.
    setLastReading(Meter::IReadingPtr());
    if (!done)
        return false;
    auto *reading = new KVReading(record);
    // Owns the reading from here on, on the early returns too; the raw pointer only gives access
    // to the KVReading methods and must not be deleted.
    Meter::IReadingPtr const pointer(reading);
    int const type = reading->extendedDatatType();
    short const code = type == 1 ? KVCommandCode::ReadTemporalExtension4K
        : type == 2              ? KVCommandCode::ReadTemporalExtension6K
                                 : 0;
    int const size = type == 1 ? KVReading::Temporal4KSize : KVReading::Temporal6KSize;
    // A kind other than 1 or 2 gives code 0 and so no blocks, whatever count was announced. For
    // the two known kinds the count is capped at what the reading stores.
    int const blocks
        = code ? qMin(reading->extendedDataCount(), KVReading::StoredExtendedBlocks) : 0;
    for (int i = 0; i < blocks; ++i) {
        QByteArray block;
        bool aborted = false;
        if (!downloadTemporal(code, size, short(i), block, abortable, &aborted)) {
            // An abort discards the whole reading, leaving none set. A failed block keeps the
            // record and the blocks before it, though the result is false as well.
            if (aborted) {
                m_exchange.report(Meter::MeterStatus::Error, -106,
                                  QStringLiteral("Measurement aborted."));
                return false;
            }
            setLastReading(pointer);
            return false;
        }
        reading->setExtendedData(i, block);
    }
    // Published only when the blocks are in, so that another thread does not get a reading that is
    // still being filled.
    setLastReading(pointer);
    return true;
}

// One extended block, with the three attempts of every command. When the
// download can be aborted, each attempt is a run of its own and an abort
// requested before the next one ends the download (`aborted` is set); the
// failure of the last attempt is reported as executeMessage does.
bool KVReadings::downloadTemporal(short code, int size, short index, QByteArray &block,
                                  bool abortable, bool *aborted)
{
    // `aborted` is not touched on this path and may be null. A caller that passes `abortable` has
    // to give a valid pointer.
    if (!abortable) {
        QByteArray reply;
        if (!m_exchange.command(code, commandWord(index), size, 5000, &reply))
            return false;
        block = reply;
        return true;
    }
    QByteArray payload = commandWord(index);
    Meter::BinaryMessage message(code, payload.data(), payload.size(), nullptr, size, 5000, 10);
    Meter::BusyHelper guard(m_exchange.meter());
    Meter::IChannel::ChannelPtr const channel = m_exchange.channel();
    if (!channel)
        return m_exchange.executeMessage(message, 3);
    // A meter let go meanwhile ends the attempts early, without setting `aborted`.
    for (short attempt = 0; attempt < 3 && !m_exchange.isDropped(); ++attempt) {
        if (abortRequested(abortable)) {
            *aborted = true;
            return false;
        }
        // One attempt per run: with all three in a single run, an abort would have to wait for the
        // last of them.
        if (message.run(channel, 1)) {
            block = message.readBuffer().left(size);
            return true;
        }
    }
    // Reached when the attempts are used up or the meter was let go. An abort has returned before
    // this and is reported by downloadSpectralRecord().
    if (message.status().isError() && m_exchange.meter())
        m_exchange.meter()->setStatus(Meter::MeterStatus::Error, message.status().code(),
                                      message.status().toString(), message.status().timeStamp());
    return false;
}

// This and the 6K variant fetch a single block by its index for a caller of their own; `block` is
// changed only on success.
bool KVReadings::download4KTemporal(short index, QByteArray &block)
{
    return downloadTemporal(KVCommandCode::ReadTemporalExtension4K, KVReading::Temporal4KSize,
                            index, block, false, nullptr);
}

bool KVReadings::download6KTemporal(short index, QByteArray &block)
{
    return downloadTemporal(KVCommandCode::ReadTemporalExtension6K, KVReading::Temporal6KSize,
                            index, block, false, nullptr);
}

// Zero is silent. A listed code is reported with its own severity and text; others go by their
// sign, so -400 becomes an unknown error and 105 an unknown warning.
void KVReadings::logMeasurementStatus(long long code)
{
    if (code == 0)
        return;
    for (MeasurementCode const &known : MeasurementCodes) {
        if (known.code != code)
            continue;
        // The code with the null text (-306) gets its wording here, untranslated.
        m_exchange.report(known.type, code,
                          known.text ? tr(known.text) : QStringLiteral("Light overload"));
        return;
    }
    if (code < 0)
        m_exchange.report(Meter::MeterStatus::Error, code,
                          tr("An unknown error (%1) has occurred").arg(code));
    else
        m_exchange.report(Meter::MeterStatus::Warning, code,
                          tr("An unknown warning (%1) has occurred").arg(code));
}

bool KVReadings::setMeasurementTransferIndex(short index)
{
    return m_exchange.command(KVCommandCode::SelectMeasurementTransferIndex, commandWord(index), 0,
                              500, nullptr);
}
bool KVReadings::setLastMeasurementHeadIndex()
{
    return m_exchange.command(KVCommandCode::SelectLastMeasurementHeadIndex, commandWord(0), 0, 500,
                              nullptr);
}

// Uses the aperture in the host's setup as it stands, even when that setup has not been uploaded
// yet. The two bytes of the answer are not looked at.
bool KVReadings::setApertureToPosition()
{
    return m_exchange.command(KVCommandCode::MoveApertureToPosition,
                              commandWord(m_session.setup()->apertureId()), 2, 10000, nullptr);
}

bool KVReadings::uploadMeasurement()
{
    Meter::BusyHelper guard(m_exchange.meter());
    return false;
}

} // namespace Tovani

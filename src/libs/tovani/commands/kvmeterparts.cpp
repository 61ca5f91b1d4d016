/*
 * Puts the parts that drive one meter together, and opens and closes the meter through them.
 * Opening goes from the channel over an optional start sequence to the identification, the
 * structure check, the configuration and the setup; the first step that fails skips the rest and
 * closes the meter again. Closing sends the setup and a closing command while the link still
 * works, and only then drops the records and the channel. The remaining methods map an image kind
 * to the part that keeps its record, to put bytes in, to read them afresh or to hand them out.
 */
#include "kvmeterparts.h"

#include "internal/commandwords.h"
#include "kvcommandcodes.h"

#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/records/kvsetup.h>

#include <colorimeter/icolorimeter.h>
#include <meter/asciimessage.h>
#include <meter/binarymessage.h>
#include <meter/busyhelper.h>

namespace Tovani {

// The parts keep references to one another, which holds because they are members of one object:
// they are destroyed in reverse order, so the exchange goes last.
KVMeterParts::KVMeterParts(Colorimeter::IColorimeter *meter)
    : m_exchange(meter)
    , m_session(m_exchange)
    , m_transfers(m_exchange, m_session)
    , m_records(m_exchange, m_session, m_transfers)
    , m_elements(m_exchange, m_session, m_transfers)
    , m_colourTables(m_exchange, m_session, m_transfers)
    , m_readings(m_exchange, m_session)
    , m_factory(m_exchange)
{ }

KVMeterParts::~KVMeterParts()
{
    // Whoever lets the meter go last (a window, a registry, a program that
    // ends) is not kept waiting by a meter that does not answer.
    m_exchange.dropLink();
    // close() is not called here, so setup edits that were not sent stay unsent. Whoever wants
    // them in the meter calls close() first.
    cleanUp();
}

bool KVMeterParts::open()
{
    Meter::BusyHelper guard(meter());
    m_exchange.startLink();
    Meter::IChannel::ChannelPtr const channel = m_exchange.channel();
    if (!channel)
        return m_exchange.report(Meter::MeterStatus::Error, -1,
                                 Meter::IMessage::tr("Communication channel is not available"));
    // Whoever answers an opening is read afresh.
    m_session.expectOnReconnect(nullptr);
    // A channel that is open already is taken as it is; open() is tried only on a closed one.
    if (!channel->isOpen() && !channel->open()) {
        // Named with the meter and the channel: "No such port" alone said
        // neither which port nor which meter.
        QString reason = channel->lastError();
        if (reason.isEmpty())
            reason = Meter::IMessage::tr("Communication channel is not open");
        QByteArray const model = meter() ? meter()->model() : QByteArray();
        m_exchange.report(Meter::MeterStatus::Error, -1,
                          Meter::IMessage::tr("%1 could not be reached on %2: %3")
                              .arg(model.isEmpty() ? Meter::IMessage::tr("The meter")
                                                   : QString::fromLatin1(model),
                                   channel->channelName(), reason));
        // close() is not needed on this path: with a channel that is not open it would do no more
        // than reset the flags.
        m_exchange.setOpen(false);
        return false;
    }
    bool ok = true;
    // The start sequence must be answered before anything else is sent. When it fails, `ok` turns
    // false and none of the reads below is tried.
    if (channel->requiresInitialization()) {
        Meter::IMessage::wait(500);
        Meter::AsciiMessage start;
        start.setAsciiWrite(QByteArray("{1\r"));
        start.setReadMode(0);
        start.setReadCount(1);
        ok = m_exchange.executeMessage(start, 3);
        if (ok)
            Meter::IMessage::wait(200);
    }
    // The && chain fixes the order and stops at the first failure, so the setup is not asked for
    // when, say, the structure check fails.
    ok = ok && m_session.getHeadIDBuffer() && m_session.verifyStructures()
        && m_transfers.downloadConfig(nullptr) && m_session.downloadSetup(nullptr);
    if (ok) {
        // The record just read: the meter is not open yet, so nothing is
        // fetched here.
        m_session.expectOnReconnect(m_session.idData());
        m_exchange.setOpen(true);
        return true;
    }
    // close() goes by the state of the channel and not by this flag, so a meter that failed half
    // way through the opening is still sent the closing exchange.
    m_exchange.setOpen(false);
    close();
    return false;
}

// The results of the sends are not looked at, and the return value is true even when the meter did
// not answer. Without an open channel only the two flags are reset.
bool KVMeterParts::close()
{
    Meter::BusyHelper guard(meter());
    // The meter is being closed: a link that fails now is no news.
    m_exchange.setClosing(true);
    Meter::IChannel::ChannelPtr const channel = m_exchange.channel();
    if (channel && channel->isOpen()) {
        // A meter let go meanwhile is sent nothing more.
        bool const valid = channel->isValid() && !m_exchange.isDropped();
        if (valid) {
            // The abort flag is up while an asynchronous measurement runs, and that measurement is
            // stopped before the setup is sent.
            if (meter() && meter()->canAbort())
                m_readings.abortMeasure(nullptr);
            m_session.uploadSetup(nullptr, false, false);
            // Asked after the upload, so that a store which the upload leaves pending is made as
            // well.
            if (m_session.isSetupFlashPending())
                m_transfers.writeSetupToFlash(nullptr);
            QByteArray closing = Internal::commandWord(0x00AA);
            Meter::BinaryMessage message(KVCommandCode::Closing, closing.data(), closing.size(),
                                         nullptr, 2, 1000, 10);
            // Held like any exchange, so that a meter let go meanwhile cuts
            // it short or sends it no more.
            KVExchange::Hold const hold(m_exchange);
            if (!m_exchange.isDropped())
                message.run(channel, 1);
        }
        // The records go only after the sends, as the setup to upload is one of them.
        cleanUp();
        m_session.expectOnReconnect(nullptr);
        channel->close();
        // `valid` was taken before the sends, and the meter may have been let go since; the pause
        // is then skipped.
        if (valid && !m_exchange.isDropped())
            Meter::IMessage::wait(500);
    }
    m_exchange.setOpen(false);
    // Lowered last, so that the whole closing, the channel's included, runs under the flag and a
    // later opening starts without it.
    m_exchange.setClosing(false);
    return true;
}

// The last reading is not among what is cleared: the readings part keeps it after the meter is
// closed.
void KVMeterParts::cleanUp()
{
    m_session.cleanUp();
    m_colourTables.clear();
    m_elements.clear();
    m_records.clear();
}

// `index` counts only for the element corrections and the spectral-match slots; the head,
// chromaticity, reference and setup records exist once and ignore it. Nothing is returned, so a
// caller does not learn here whether a record took the image.
void KVMeterParts::takeHeldImage(HeldImage kind, short index, QByteArray const &image)
{
    switch (kind) {
    case HeldImage::Head:
        m_records.takeHeadImage(image);
        break;
    case HeldImage::Chromaticity:
        m_records.takeChromaticityImage(image);
        break;
    case HeldImage::Wavelength:
        m_elements.storeWavelengthCorrection(index, image);
        break;
    case HeldImage::Accessory:
        m_elements.storeAccessoryCorrection(index, image);
        break;
    case HeldImage::Aperture:
        m_elements.storeApertureCorrection(index, image);
        break;
    case HeldImage::Reference:
        m_records.takeReferenceImage(image);
        break;
    case HeldImage::Setup:
        m_session.takeSetupImage(image);
        break;
    case HeldImage::SpectralMatch:
        m_elements.takeMatchImage(index, image);
        break;
    }
}

// Most kinds have a download of their own that refreshes the record. The spectral-match slots and
// the setup are read as a bare image first and put into the record only when that read succeeded,
// which is what leaves the record alone on a failure.
bool KVMeterParts::takeHeldImageAfresh(HeldImage kind, short index)
{
    Meter::BusyHelper guard(meter());
    switch (kind) {
    case HeldImage::Head:
        return m_records.downloadHeadCorrection(nullptr);
    case HeldImage::Chromaticity:
        return m_records.downloadChromaticityCorrection();
    case HeldImage::Wavelength:
        return m_elements.downloadWavelengthCorrection(index);
    case HeldImage::Accessory:
        return m_elements.downloadAccessoryCorrection(index);
    case HeldImage::Aperture:
        return m_elements.downloadApertureCorrection(index);
    case HeldImage::Reference:
        return m_records.downloadReferenceData();
    case HeldImage::SpectralMatch:
    case HeldImage::Setup: {
        QByteArray image;
        if (!m_transfers.readHeldImage(kind, index, image))
            return false;
        takeHeldImage(kind, index, image);
        return true;
    }
    }
    // Each kind returns from inside the switch, so this is reached only with a value outside the
    // enum.
    return false;
}

QByteArray KVMeterParts::heldRecordImage(HeldImage kind, short index)
{
    // A missing record and an empty one both give an empty array, so the caller cannot tell them
    // apart. The generic parameter lets one lambda serve the different record types.
    auto const bytesOf = [](auto const &record) {
        return record && !record->isEmpty() ? record->data() : QByteArray();
    };
    switch (kind) {
    case HeldImage::Head:
        return bytesOf(m_records.headCorrection());
    case HeldImage::Chromaticity:
        return bytesOf(m_records.chromaticityCorrection());
    case HeldImage::Wavelength:
        return bytesOf(m_elements.wavelengthCorrection(index));
    case HeldImage::Accessory:
        return bytesOf(m_elements.accessoryCorrection(index));
    case HeldImage::Aperture:
        return bytesOf(m_elements.apertureCorrection(index));
    case HeldImage::Reference:
        return bytesOf(m_records.referenceData());
    case HeldImage::SpectralMatch:
        return bytesOf(m_elements.matchCorrection(index));
    case HeldImage::Setup:
        return m_session.setup()->data();
    }
    return QByteArray();
}

} // namespace Tovani

#pragma once

#include "kvcolourtables.h"
#include "kvcorrectionrecords.h"
#include "kvelementcorrections.h"
#include "kvexchange.h"
#include "kvfactorycommands.h"
#include "kvimagetransfers.h"
#include "kvreadings.h"
#include "kvsession.h"

#include <QObject>

namespace Colorimeter {
class IColorimeter;
}

namespace Tovani {

// The driver of one of the maker's meters, in its parts, over the meter
// object they serve: what the meter object owns, and what it hands to those
// that work on several parts at once (its calibrations and their commit,
// its backups, its upgrades). Each part talks to the meter through the
// exchange; opening and closing the meter take them all.
class KVMeterParts : public QObject
{
    Q_OBJECT

public:
    // `meter` receives the parts' status reports and lends them its busy
    // mark, its channel and its abort flag; null for parts made without
    // one.
    explicit KVMeterParts(Colorimeter::IColorimeter *meter);
    // Lets the meter go first, without a word to it.
    ~KVMeterParts() override;

    Colorimeter::IColorimeter *meter() const { return m_exchange.meter(); }
    KVExchange &exchange() { return m_exchange; }
    KVSession &session() { return m_session; }
    KVImageTransfers &transfers() { return m_transfers; }
    KVCorrectionRecords &records() { return m_records; }
    KVElementCorrections &elements() { return m_elements; }
    KVColourTables &colourTables() { return m_colourTables; }
    KVReadings &readings() { return m_readings; }
    KVFactoryCommands &factory() { return m_factory; }

    // Opens the channel, reads the identification, checks the structure
    // table and reads the configuration and the setup; a failure closes
    // the meter again.
    bool open();
    // Sends back what the host changed (the setup, stored in flash), tells
    // the meter the host is done, drops every record and closes the channel.
    bool close();
    // Every record dropped: the session's and the images' the other parts
    // keep.
    void cleanUp();

    // The host's record of an image takes `image`, as read from the meter
    // (a spectral-match slot's record is an empty one when its record
    // refuses it). The setup record keeps its edits not sent yet (the
    // bytes in which it differs from what was exchanged) over the image.
    using HeldImage = KVImageTransfers::HeldImage;
    void takeHeldImage(HeldImage kind, short index, QByteArray const &image);
    // The host's record of a correction image takes what the meter holds
    // now (the same record, so that every holder of it sees the change):
    // what an editor or a calibration reads before it starts from the
    // record, as another program may have written the meter since the
    // record was read. False when the meter did not hand it out; the record
    // then keeps what it held.
    bool takeHeldImageAfresh(HeldImage kind, short index);
    // The bytes of the host's record of an image, as it holds them now
    // (read from the meter at its first use); empty without one.
    QByteArray heldRecordImage(HeldImage kind, short index);

private:
    // Declared in the order they are built: each part works with those
    // above it.
    KVExchange m_exchange;
    KVSession m_session;
    KVImageTransfers m_transfers;
    KVCorrectionRecords m_records;
    KVElementCorrections m_elements;
    KVColourTables m_colourTables;
    KVReadings m_readings;
    KVFactoryCommands m_factory;
};

} // namespace Tovani

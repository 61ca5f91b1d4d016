#include "kvcolourtables.h"

#include "internal/imagefamilies.h"
#include "kvexchange.h"
#include "kvimagetransfers.h"
#include "kvsession.h"

#include <tovani/images/imagebuffer.h>
#include <tovani/records/kvciedata.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvlookupdata.h>

#include <colorimeter/icolorimeter.h>
#include <meter/busyhelper.h>

#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/spectra/interpolation.h>

#include <QRandomGenerator>
#include <QThread>

namespace Tovani {

namespace Families = Internal::ImageFamilies;

namespace {

constexpr short FirstCIEIdentifier = 1111;
constexpr short FirstUserFunctionIdentifier = 1118;

} // namespace

KVColourTables::KVColourTables(KVExchange &exchange, KVSession &session,
                               KVImageTransfers &transfers)
    : m_exchange(exchange)
    , m_session(session)
    , m_transfers(transfers)
{ }

KVColourTables::~KVColourTables() = default;

// A block the record refuses is reported; the result is still the exchange's.
bool KVColourTables::downloadCIEData(short id, KVCIEData &block)
{
    return m_transfers.downloadImage(
        Families::ColourTables, id, true, true, [this, id, &block](QByteArray const &image) {
            if (!block.setData(image))
                m_exchange.report(Meter::MeterStatus::Error, -103,
                                  QStringLiteral("Error reading reference table %1.").arg(id + 1));
            return true;
        });
}

bool KVColourTables::downloadCIEData(short id)
{
    if (!m_transfers.firmwareAllows(Families::ColourTables.minimumMinor) || !cachedLookupData
        || id < 0 || id >= Families::LookupBlocks)
        return false;
    KVCIEData block { QByteArray() };
    if (!downloadCIEData(id, block))
        return false;
    cachedLookupData->setCIEData(CIEDataIds(id), block);
    return true;
}

KVColourTables::BlockRead KVColourTables::downloadLookupBlock(short id, KVCIEData &block,
                                                              QString *problem)
{
    // The index selected is this read's until the table is read: another
    // thread of this program waits (another program's requests cannot be
    // held off, and are found in the reply).
    KVExchange::Hold const hold(m_exchange);
    if (!m_transfers.selectIndex(Families::ColourTables, id)) {
        *problem
            = QStringLiteral("it could not be selected (%1)").arg(m_exchange.lastExchangeFailure());
        return BlockRead::Failed;
    }
    short word = 0;
    if (!m_transfers.flash(Families::ColourTables.reload, &word)) {
        *problem
            = QStringLiteral("it could not be loaded (%1)").arg(m_exchange.lastExchangeFailure());
        return BlockRead::Failed;
    }
    if (word == -1) {
        *problem = QStringLiteral("the meter holds no such table");
        return BlockRead::Absent;
    }
    if (word == 0) {
        m_exchange.report(Meter::MeterStatus::Error, Families::ColourTables.reload.failureCode,
                          QString::fromLatin1(Families::ColourTables.reload.failureText));
        *problem = QStringLiteral("the meter could not load it from its memory");
        return BlockRead::Failed;
    }
    QByteArray image;
    if (!m_exchange.command(Families::ColourTables.read, QByteArray(), Families::ColourTables.size,
                            Families::ImageWait, &image)) {
        *problem = QStringLiteral("the reply did not come whole (%1)")
                       .arg(m_exchange.lastExchangeFailure());
        return BlockRead::Failed;
    }
    if (!block.setData(image)) {
        m_exchange.report(Meter::MeterStatus::Error, -103,
                          QStringLiteral("Error reading reference table %1.").arg(id + 1));
        *problem = QStringLiteral(
            "the reply is not a table (its length, size word or end marker is wrong)");
        return BlockRead::Failed;
    }
    // A reply with another block, or an empty one (a user function's slot
    // that holds none), answered another request: another program's on the
    // same meter chose its block in between.
    int held = 0;
    switch (KVLookupData::prove(CIEDataIds(id), block, &held)) {
    case KVLookupData::BlockProof::AnotherBlock:
        *problem = QStringLiteral("the reply holds table %1 instead").arg(held + 1);
        return BlockRead::AnotherBlock;
    case KVLookupData::BlockProof::NoFunction:
        *problem = QStringLiteral("the reply holds no function (an empty table)");
        return BlockRead::AnotherBlock;
    case KVLookupData::BlockProof::ItsTable:
        break;
    }
    return BlockRead::Whole;
}

KVColourTables::BlockRead KVColourTables::downloadProvedLookupBlock(short id, KVCIEData &block,
                                                                    QString *problem)
{
    // Two whole reads in a row that agree prove the table; four whole reads
    // of which no two in a row agree (a table that changes as it is read)
    // do not. A reply that answered another program's request (another
    // block, an empty one) is no read of this table: while a second program
    // reads the same meter's table, most replies can be its, so the table
    // is read again, up to a bound that leaves such a program many turns,
    // before the backup gives up on it. Each read again waits a while of
    // its own first: two programs that read in step (each choosing its
    // table just after the other) would otherwise spoil each other's reads
    // in the same way every time.
    constexpr int WholeReads = 4;
    constexpr int SpoiledReads = 60;
    QByteArray previous;
    int whole = 0;
    int spoiled = 0;
    while (whole < WholeReads && spoiled < SpoiledReads) {
        KVCIEData candidate { QByteArray() };
        BlockRead const got = downloadLookupBlock(id, candidate, problem);
        if (got == BlockRead::Absent || got == BlockRead::Failed)
            return got;
        if (got != BlockRead::Whole) {
            ++spoiled;
            QThread::msleep(QRandomGenerator::global()->bounded(5u, 40u));
            continue;
        }
        ++whole;
        if (!previous.isEmpty() && candidate.data() == previous) {
            block = candidate;
            return BlockRead::Whole;
        }
        previous = candidate.data();
        *problem = QStringLiteral("%1 reads of it did not agree twice in a row, so what it holds "
                                  "could not be proved")
                       .arg(WholeReads);
    }
    return BlockRead::AnotherBlock;
}

bool KVColourTables::downloadLookupData()
{
    Meter::BusyHelper guard(m_exchange.meter());
    m_lookupDataProblems.clear();
    if (!m_transfers.firmwareAllows(Families::ColourTables.minimumMinor) || !cachedLookupData)
        return false;
    int absent = 0;
    for (short id = 0; id < Families::LookupBlocks; ++id) {
        KVCIEData block { QByteArray() };
        QString problem;
        BlockRead const read = downloadProvedLookupBlock(id, block, &problem);
        if (read == BlockRead::Whole) {
            cachedLookupData->setCIEData(CIEDataIds(id), block);
            continue;
        }
        absent += read == BlockRead::Absent ? 1 : 0;
        m_lookupDataProblems << QStringLiteral("table %1 (%2): %3")
                                    .arg(id + 1)
                                    .arg(QString::fromLatin1(
                                        KVLookupData::blockName(CIEDataIds(id))))
                                    .arg(problem);
    }
    // A meter that holds none of the tables has no lookup data to miss.
    if (absent == Families::LookupBlocks)
        m_lookupDataProblems.clear();
    return m_lookupDataProblems.isEmpty() && absent < Families::LookupBlocks;
}

// An empty block is refused before anything is sent.
bool KVColourTables::uploadCIEData(short id, KVCIEData &block)
{
    if (!m_transfers.firmwareAllows(Families::ColourTables.minimumMinor))
        return false;
    Meter::BusyHelper guard(m_exchange.meter());
    if (block.isEmpty())
        return m_exchange.report(Meter::MeterStatus::Error, -104,
                                 QStringLiteral("Invalid reference table %1.").arg(id + 1));
    QByteArray const image = block.data();
    return m_transfers.uploadImage(Families::ColourTables, id, &image);
}

bool KVColourTables::uploadCIEData(short id)
{
    if (!cachedLookupData || id < 0 || id >= Families::LookupBlocks)
        return false;
    KVCIEData block = cachedLookupData->CIEData(CIEDataIds(id));
    return uploadCIEData(id, block);
}

bool KVColourTables::uploadLookupData()
{
    return uploadLookupData(cachedLookupData.data());
}

bool KVColourTables::uploadLookupData(KVLookupData *record)
{
    if (!record || !m_transfers.firmwareAllows(Families::ColourTables.minimumMinor))
        return false;
    Meter::BusyHelper guard(m_exchange.meter());
    bool any = false;
    for (short id = 0; id < Families::LookupBlocks; ++id) {
        KVCIEData block = record->CIEData(CIEDataIds(id));
        any = uploadCIEData(id, block) || any;
    }
    return any;
}

KVLookupData *KVColourTables::lookupData()
{
    if (cachedLookupData || !m_session.isOpen())
        return cachedLookupData.data();
    Meter::BusyHelper guard(m_exchange.meter());
    if (!m_session.checkVersion(1, 11))
        return nullptr;
    cachedLookupData.reset(new KVLookupData(QByteArray()));
    cachedLookupData->setSerialNumber(m_session.config()->serialNumber());
    cachedLookupData->setModel(m_session.config()->model());
    downloadLookupData();
    return cachedLookupData.data();
}

KVLookupData *KVColourTables::lookupDataReadNow()
{
    bool const cached = bool(cachedLookupData);
    KVLookupData *record = lookupData();
    // Read at its first use just now, or read again.
    if (record && cached)
        downloadLookupData();
    return record;
}

QSharedPointer<Spectrane::ColorMatchingFunction>
KVColourTables::userColorMatchingFunction(short index)
{
    if (quint16(index) >= quint16(maxUserColorMatchingFunctions()))
        return {};
    auto const cached = userCmfCache.constFind(index);
    if (cached != userCmfCache.constEnd())
        return *cached;
    QSharedPointer<Spectrane::ColorMatchingFunction> const function
        = downloadUserColorMatchingFunction(index);
    if (function)
        userCmfCache.insert(index, function);
    return function;
}

QSharedPointer<Spectrane::ColorMatchingFunction>
KVColourTables::downloadUserColorMatchingFunction(short index)
{
    if (quint16(index) >= quint16(maxUserColorMatchingFunctions()))
        return {};
    KVCIEData x { QByteArray() };
    KVCIEData y { QByteArray() };
    KVCIEData z { QByteArray() };
    short const first = short(3 * index + Families::ImageTransferUserFunctionBlock);
    if (!downloadCIEData(first, x) || !downloadCIEData(short(first + 1), y)
        || !downloadCIEData(short(first + 2), z))
        return {};
    return QSharedPointer<Spectrane::ColorMatchingFunction>(new Spectrane::ColorMatchingFunction(
        textOfBytes(y.spectrumName()), x.spectrum(), y.spectrum(), z.spectrum()));
}

QString KVColourTables::userColorMatchingFunctionName(short index)
{
    if (quint16(index) >= quint16(maxUserColorMatchingFunctions()))
        return QString();
    KVCIEData block { QByteArray() };
    if (!downloadCIEData(short(3 * index + Families::ImageTransferUserFunctionBlock + 1), block))
        return QString();
    return textOfBytes(block.spectrumName());
}

// The function is stored on the meter's grid, 380 to 780 nm in 1 nm steps.
// The spectrum goes first: writing it clears the name field.
void KVColourTables::uploadUserColorMatchingFunction(
    short index, Spectrane::ColorMatchingFunction const &function)
{
    if (quint16(index) >= quint16(maxUserColorMatchingFunctions()))
        return;
    Spectrane::Spectrum const curves[3] = { function.X(), function.Y(), function.Z() };
    QByteArray const name = function.name().toLatin1();
    for (short c = 0; c < 3; ++c) {
        KVCIEData block { QByteArray() };
        block.setSpectrum(Spectrane::Interpolation::linear(curves[c], 380.0, 780.0, 1.0));
        block.setIdentifier(short(FirstUserFunctionIdentifier + 3 * index + c));
        block.setSpectrumName(name);
        uploadCIEData(short(3 * index + Families::ImageTransferUserFunctionBlock + c), block);
    }
    dropUserColorMatchingFunction(index);
}

QList<Spectrane::ColorMatchingFunction> KVColourTables::userColorMatchingFunctions()
{
    QList<Spectrane::ColorMatchingFunction> functions;
    for (short n = 0; n < maxUserColorMatchingFunctions(); ++n) {
        if (auto function = userColorMatchingFunction(n))
            functions.append(*function);
    }
    return functions;
}

QSharedPointer<Colorimeter::ICIEData> KVColourTables::referenceCIEData(short index)
{
    if (index < 0 || index >= ReferenceCIEDataBlocks)
        return {};
    QSharedPointer<KVCIEData> block(new KVCIEData(QByteArray()));
    downloadCIEData(index, *block);
    return block;
}

void KVColourTables::uploadReferenceCIEData(short index, QSharedPointer<Colorimeter::ICIEData> data)
{
    if (index < 0 || index >= ReferenceCIEDataBlocks)
        return;
    KVCIEData block { QByteArray() };
    if (auto const *given = dynamic_cast<KVCIEData const *>(data.data()))
        block = *given;
    block.setIdentifier(short(FirstCIEIdentifier + index));
    uploadCIEData(index, block);
}

void KVColourTables::dropUserColorMatchingFunction(short index)
{
    userCmfCache.remove(index);
}

void KVColourTables::clear()
{
    cachedLookupData.reset();
    m_lookupDataProblems.clear();
    userCmfCache.clear();
}

} // namespace Tovani

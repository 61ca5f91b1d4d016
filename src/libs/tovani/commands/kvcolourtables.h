#pragma once

#include <QList>
#include <QMap>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Colorimeter {
class ICIEData;
}

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Tovani {

class KVCIEData;
class KVExchange;
class KVImageTransfers;
class KVLookupData;
class KVSession;

// The meter's colour tables (CIE data blocks, firmware 1.11 or later): the
// seven blocks of the lookup data, proved as they are read, and the user
// colour-matching functions, three blocks each.
class KVColourTables
{
public:
    KVColourTables(KVExchange &exchange, KVSession &session, KVImageTransfers &transfers);
    ~KVColourTables();

    bool downloadCIEData(short id, KVCIEData &block);
    // Into the lookup data record.
    bool downloadCIEData(short id);
    // An empty block is refused before anything is sent.
    bool uploadCIEData(short id, KVCIEData &block);
    // The lookup data record's block.
    bool uploadCIEData(short id);

    // The lookup data record, read at its first use while the meter is
    // open.
    KVLookupData *lookupData();
    // The lookup data read afresh from the meter (downloadLookupData()),
    // not the record read at its first use: what a backup holds. Null
    // where lookupData() gives none.
    KVLookupData *lookupDataReadNow();
    // Reads the seven blocks of the lookup data into its record. Each block
    // is checked as it comes (the meter's reload word, the reply's length
    // and signature, the image's size and end marker, that the block is
    // the one asked for and that it holds a function) and proved: read again
    // until two reads in a row agree byte for byte, a few times at most
    // (another program's reads on the meter choose other blocks in between,
    // and a reply can hold one of them). A block that fails a check or
    // cannot be proved is left out of the record and named in
    // lookupDataProblems().
    bool downloadLookupData();
    // One line for each lookup block the last read could not take, naming
    // the block and why; empty when every block came whole.
    QStringList lookupDataProblems() const { return m_lookupDataProblems; }
    bool uploadLookupData();
    bool uploadLookupData(KVLookupData *record);
    // How a lookup block's read ended.
    enum class BlockRead { Whole, Absent, AnotherBlock, Failed };
    // Reads lookup block `id` as downloadLookupBlock() does, and again until
    // two whole reads in a row agree (a reply that answered another
    // program's request between them is read again, within a bound, and
    // counts for neither); what a read that was not whole said, or that no
    // two agreed, in `problem`.
    BlockRead downloadProvedLookupBlock(short id, KVCIEData &block, QString *problem);
    // Reads lookup block `id` into `block` with every check of
    // downloadLookupData(); the reason of any other end than Whole in
    // `problem`.
    BlockRead downloadLookupBlock(short id, KVCIEData &block, QString *problem);

    int maxUserColorMatchingFunctions() const { return 3; }
    // Read at its first use while the meter is open; null when its blocks
    // could not be read.
    QSharedPointer<Spectrane::ColorMatchingFunction> userColorMatchingFunction(short index);
    // Read afresh from the meter, not the one read at its first use.
    QSharedPointer<Spectrane::ColorMatchingFunction> downloadUserColorMatchingFunction(short index);
    // The name its blocks hold, read afresh; empty when it could not be read.
    QString userColorMatchingFunctionName(short index);
    // Writes its three blocks; it is read again at its next use.
    void uploadUserColorMatchingFunction(short index,
                                         Spectrane::ColorMatchingFunction const &function);
    // Those of the user functions that could be read, in their order.
    QList<Spectrane::ColorMatchingFunction> userColorMatchingFunctions();
    // User functions are written block by block through the meter object's
    // colour-table uploads; this part offers no shortcut for them.
    bool setUserColorMatchingFunction(short, QSharedPointer<Spectrane::ColorMatchingFunction> &)
    {
        return false;
    }
    // A user function just written is read again on its next use.
    void dropUserColorMatchingFunction(short index);

    // The reference CIE data blocks, 0 to 18: read afresh (an empty block
    // where it could not be), and written with the block's own identifier.
    static constexpr short ReferenceCIEDataBlocks = 19;
    QSharedPointer<Colorimeter::ICIEData> referenceCIEData(short index);
    void uploadReferenceCIEData(short index, QSharedPointer<Colorimeter::ICIEData> data);

    // Every record dropped: at the close.
    void clear();

private:
    KVExchange &m_exchange;
    KVSession &m_session;
    KVImageTransfers &m_transfers;
    QScopedPointer<KVLookupData> cachedLookupData;
    QStringList m_lookupDataProblems;
    QMap<short, QSharedPointer<Spectrane::ColorMatchingFunction>> userCmfCache;
};

} // namespace Tovani

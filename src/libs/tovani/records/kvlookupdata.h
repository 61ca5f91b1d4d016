#pragma once

#include "kvciedata.h"

#include <QScopedPointer>
#include <colorimeter/icolorimeterconfiguration.h>

namespace Tovani {

class ImageBuffer;

// The blocks of the meter's CIE table that the lookup image holds.
enum CIEDataIds : int {
    CIEx2Deg = 0,
    CIEy2Deg = 1,
    CIEz2Deg = 2,
    CIEv2Deg = 3,
    CIEx10Deg = 4,
    CIEy10Deg = 5,
    CIEz10Deg = 6
};

// The meter's 21696-byte lookup tables: the first seven CIE data blocks of its
// table with the meter's serial number and model. Its size word is 32 bits.
class KVLookupData : public Colorimeter::IColorimeterLookupDataEditor
{
public:
    explicit KVLookupData(QByteArray const &data);
    ~KVLookupData() override;

    bool isEmpty() const override;
    QByteArray data() const override;
    bool supportsDataVersion() const override;
    short dataVersion() const override;
    bool supportsDataIdentifier() const override;
    short dataIdentifier() const override;
    bool setData(QByteArray const &bytes) override;
    void setDataVersion(short version) override;
    void setDataIdentifier(short identifier) override;
    void setSerialNumber(QByteArray const &serialNumber) override;
    void setModel(QByteArray const &model) override;
    void initialize() override;
    bool isValid() const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
    int modelNumber() const override;

    bool compare(KVLookupData const *other) const;
    void setSpectrum(CIEDataIds id, Spectrane::Spectrum const &spectrum);
    Spectrane::Spectrum spectrum(CIEDataIds id) const;
    void setSpectrumName(CIEDataIds id, QByteArray const &name);
    QByteArray spectrumName(CIEDataIds id) const;
    void setCIEData(CIEDataIds id, KVCIEData const &block);
    KVCIEData CIEData(CIEDataIds id) const;

    // The name and the identifier the blocks of a lookup image carry
    // ("CIEx2Deg", 1111 for the first).
    static QByteArray blockName(CIEDataIds id);
    static short blockIdentifier(CIEDataIds id);

    // What a block read from, or to be written into, the place `id` holds:
    // the table its place names, another block of the meter's table (its
    // identifier that of another place: a reply to another program's
    // request, or an archive that holds it), or no function (an empty
    // block). A block whose identifier lies outside the meter's table is
    // taken as it is. A backup keeps, and a restore writes, only the first.
    enum class BlockProof { ItsTable, AnotherBlock, NoFunction };
    // `heldPlace`, when given, gets the place (0 for the first table) of
    // the block held instead.
    static BlockProof prove(CIEDataIds id, KVCIEData const &block, int *heldPlace = nullptr);

    static constexpr int ImageSize = 21696;
    static constexpr int BlockCount = 7;
    // The blocks of the meter's table: the lookup data's, the user
    // functions' and the reference ones, numbered from blockIdentifier(0).
    static constexpr int TableBlockCount = 19;

private:
    void makeEmpty();

    QScopedPointer<ImageBuffer> m_image;
    bool m_empty = true;
};

} // namespace Tovani

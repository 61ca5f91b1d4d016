#pragma once

#include <QByteArray>
#include <QList>
#include <QSharedPointer>

#include <functional>

namespace Spectrane {
class MatchCorrection;
class RMatrix;
class SpectralMatchCorrection;
} // namespace Spectrane

namespace Tovani {

class EditedImages;
class KVMeterParts;

// The corrections the meter's editors read and change: the matrix
// corrections of an accessory, the user match corrections of the reference
// data and the three spectral-match slots. What they show comes from the
// driver's records; an edit is made on a copy of the record's image and
// written through the editors' one check (EditedImages), so that the record
// changes only once the meter holds the edit.
class EditedCorrections
{
public:
    // Writes `after` in place of `before`, the image of the kind
    // (KVImageTransfers::HeldImage) and index; `upload`, when given, in
    // place of the kind's own. True when the meter took it.
    using Write = std::function<bool(int kind, short index, QByteArray const &before,
                                     QByteArray const &after,
                                     std::function<bool(QByteArray const &)> upload)>;

    // `meterType` gives the type of the open meter, -1 when it is closed.
    EditedCorrections(KVMeterParts &parts, EditedImages &edits, Write write,
                      std::function<short()> meterType);

    QList<QSharedPointer<Spectrane::RMatrix>> matrixCorrections(short accessory) const;
    // Written only into a meter that still holds what the editor started
    // from.
    void setMatrixCorrections(short accessory,
                              QList<QSharedPointer<Spectrane::RMatrix>> const &matrices);
    short matrixCorrectionCount(short accessory) const;
    QSharedPointer<Spectrane::RMatrix> matrixCorrection(short accessory, short index) const;
    void setMatrixCorrection(short accessory, short index, Spectrane::RMatrix const &matrix);

    // The spectroradiometers (type 102) count their spectral-match slots,
    // the colorimeters (101) the user list of the reference data.
    short matchCorrectionCount(short accessory) const;
    short maximumMatchCorrectionCount() const;
    QList<QSharedPointer<Spectrane::MatchCorrection>> matchCorrections() const;
    void setMatchCorrections(QList<QSharedPointer<Spectrane::MatchCorrection>> const &list);
    QSharedPointer<Spectrane::MatchCorrection> matchCorrection(short index) const;
    void setMatchCorrection(short index, Spectrane::MatchCorrection const &correction);

    // Firmware 1.40 or later; the slots are written together.
    QList<QSharedPointer<Spectrane::SpectralMatchCorrection>> spectralMatchCorrections() const;
    void setSpectralMatchCorrections(
        QList<QSharedPointer<Spectrane::SpectralMatchCorrection>> const &list);
    QSharedPointer<Spectrane::SpectralMatchCorrection> spectralMatchCorrection(short index) const;

private:
    // Writes the image `edit` makes of the record's, when it differs.
    template<typename Record>
    void writeChange(Record &record, int kind, short index,
                     std::function<void()> const &edit) const;

    KVMeterParts &m_parts;
    EditedImages &m_edits;
    Write const m_write;
    std::function<short()> const m_meterType;
};

} // namespace Tovani

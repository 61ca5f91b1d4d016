#pragma once

#include <QDir>
#include <QVector>
#include <QWeakPointer>

namespace Meter {
class IMeterCorrectionFactors;
}

namespace Tovani {

class KVArchive;

namespace Internal {

// The zones of one linearity block (exposure or temperature) of the primary
// sensor of an archive's chromaticity calibration image, shared by the two
// linearity correction-factor sets.
class LinearityFactors
{
public:
    LinearityFactors(QSharedPointer<KVArchive> const &archive, int linearityType);

    int zoneCount() const { return zones.size(); }
    double zone(int index) const;
    double factor(int index) const;
    // True when the value changed the factor.
    bool setFactor(int index, double value);
    bool load();
    enum SaveResult { Failed, Unchanged, Saved };
    SaveResult save(QDir const &folder, Meter::IMeterCorrectionFactors &set);

private:
    QWeakPointer<KVArchive> archive;
    int type;
    QVector<double> zones;
    QVector<double> factors;
};

} // namespace Internal
} // namespace Tovani

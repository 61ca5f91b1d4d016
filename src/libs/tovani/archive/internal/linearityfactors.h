#pragma once

#include "correctionfactorsupport.h"

#include <meter/correctionsaveoutcome.h>

#include <QDir>
#include <QVector>
#include <QWeakPointer>

namespace Tovani {

class KVArchive;

namespace Internal {

// The zones of one linearity block (exposure or temperature) of the primary
// sensor of an archive's chromaticity calibration image, shared by the two
// linearity correction-factor sets.
class LinearityFactors
{
public:
    // With `overall`, the primary sensor's overall factor too.
    LinearityFactors(QSharedPointer<KVArchive> const &archive, int linearityType,
                     bool overall = false);

    int zoneCount() const { return zones.size(); }
    double zone(int index) const;
    double factor(int index) const;
    // True when the value changed the factor.
    bool setFactor(int index, double value);
    // Whether the image gave an overall factor to the set.
    bool hasOverall() const { return !overallFactor.isEmpty(); }
    double overall() const { return hasOverall() ? overallFactor.first() : 1.0; }
    bool setOverall(double value);
    bool load();
    bool readAfresh() const;
    // Nothing to save succeeds.
    Meter::CorrectionSaveOutcome save(QDir const &folder);

private:
    QWeakPointer<KVArchive> archive;
    int type;
    QVector<double> zones;
    QVector<double> factors;
    bool withOverall;
    // Empty, or the overall factor as the only entry.
    QVector<double> overallFactor;
    // What the factors were read from.
    SetStart start;
};

} // namespace Internal
} // namespace Tovani

/*
 * Separates reading reference data from editing it. Entries are grouped by kind, and each kind has
 * a user list, a factory list, a maximum for each list and one default index. The editor adds
 * setters for the lists and the defaults but not for the maximums, which stay read-only. Storage
 * and the encoding behind data() are left to the implementing class.
 */
#pragma once

#include <colorimeter/ireferencedata.h>
#include <meter/imeterreferencedata.h>

#include <QList>
#include <QSharedPointer>

namespace Colorimeter {

// The user's and the factory's match corrections, calibration sources,
// reference illuminants and display phosphors, each with a default entry.
class IColorimeterReferenceData : public virtual Meter::IMeterReferenceData
{
public:
    // One index serves the whole group although user and factory entries are separate lists, so
    // its numbering has to be taken from the implementing class.
    virtual short defaultMatchCorrection() const = 0;
    virtual short maximumUserMatchCorrections() const = 0;
    virtual short maximumFactoryMatchCorrections() const = 0;
    virtual QList<QSharedPointer<Spectrane::MatchCorrection>> userMatchCorrections() const = 0;
    virtual QList<QSharedPointer<Spectrane::MatchCorrection>> factoryMatchCorrections() const = 0;
    virtual short defaultCalibrationSource() const = 0;
    virtual short maximumUserCalibrationSources() const = 0;
    virtual short maximumFactoryCalibrationSources() const = 0;
    // Calibration sources are handed out as IMatchCorrection, while the match corrections above
    // use Spectrane::MatchCorrection; pointers from the two groups are not interchangeable.
    virtual QList<QSharedPointer<IMatchCorrection>> userCalibrationSources() const = 0;
    virtual QList<QSharedPointer<IMatchCorrection>> factoryCalibrationSources() const = 0;
    virtual short defaultIlluminant() const = 0;
    virtual short maximumUserIlluminants() const = 0;
    virtual QList<QSharedPointer<IReferenceIlluminant>> userIlluminants() const = 0;
    virtual short maximumFactoryIlluminants() const = 0;
    virtual QList<QSharedPointer<IReferenceIlluminant>> factoryIlluminants() const = 0;
    virtual short defaultPhosphor() const = 0;
    virtual short maximumUserPhosphors() const = 0;
    virtual QList<QSharedPointer<IRGBPhosphor>> userPhosphors() const = 0;
    virtual short maximumFactoryPhosphors() const = 0;
    virtual QList<QSharedPointer<IRGBPhosphor>> factoryPhosphors() const = 0;
};

class IColorimeterReferenceDataEditor : public Meter::IMeterReferenceDataEditor,
                                        public IColorimeterReferenceData
{
public:
    // Restated as pure, like the three below, so a concrete editor must supply its own version
    // even where a base offers one.
    bool isEmpty() const override = 0;
    QByteArray data() const override = 0;
    short dataVersion() const override = 0;
    short dataIdentifier() const override = 0;

    // Const like the other default setters, whereas the list setters are not; an override has to
    // match this exactly.
    virtual void setDefaultMatchCorrection(short index) const = 0;
    // Returns nothing, so a list longer than maximumUserMatchCorrections() cannot be reported
    // back. Compare the sizes before calling.
    virtual void
    setUserMatchCorrections(QList<QSharedPointer<Spectrane::MatchCorrection>> const &corrections)
        = 0;
    virtual void setUserMatchCorrections(short index, Spectrane::MatchCorrection const &correction)
        = 0;
    virtual void
    setFactoryMatchCorrections(QList<QSharedPointer<Spectrane::MatchCorrection>> const &corrections)
        = 0;
    virtual void setFactoryMatchCorrections(short index,
                                            Spectrane::MatchCorrection const &correction)
        = 0;
    virtual void setDefaultCalibrationSource(short index) const = 0;
    virtual void setUserCalibrationSources(QList<QSharedPointer<IMatchCorrection>> const &sources)
        = 0;
    virtual void
    setFactoryCalibrationSources(QList<QSharedPointer<IMatchCorrection>> const &sources)
        = 0;
    virtual void setDefaultIlluminant(short index) const = 0;
    virtual void setUserIlluminants(QList<QSharedPointer<IReferenceIlluminant>> const &illuminants)
        = 0;
    virtual void
    setFactoryIlluminants(QList<QSharedPointer<IReferenceIlluminant>> const &illuminants)
        = 0;
    virtual void setDefaultPhosphor(short index) const = 0;
    virtual void setUserPhosphors(QList<QSharedPointer<IRGBPhosphor>> const &phosphors) = 0;
    virtual void setFactoryPhosphors(QList<QSharedPointer<IRGBPhosphor>> const &phosphors) = 0;
};

} // namespace Colorimeter

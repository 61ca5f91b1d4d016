/*
 * Declares an editor for one reference image whose state sits behind a private implementation
 * class. Callers load bytes through the constructor or setData, read or replace the tables as
 * lists of shared pointers, and take the bytes back with data. Each kind of entry pairs a user
 * list with a factory list, each with its own maximum, and has one default index for the kind.
 */
#pragma once

#include <colorimeter/icolorimeterreferencedata.h>

#include <QScopedPointer>

namespace Tovani {

namespace Internal {
// Declared but not defined here, so the implementation's members can change without recompiling
// the users of this header.
class KVReferenceDataPrivate;
}

// The meter's 6144-byte reference tables: user and factory match corrections
// (which are also the calibration sources), reference illuminants and RGB
// phosphors, each kind with a default index. The lists are views of the image
// rebuilt when an image is accepted.
class KVReferenceData : public Colorimeter::IColorimeterReferenceDataEditor
{
public:
    explicit KVReferenceData(QByteArray const &data);
    // Has to be defined where KVReferenceDataPrivate is complete, because QScopedPointer deletes
    // the object there.
    ~KVReferenceData() override;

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
    // Const although it sets a value: code holding just a const reference can call it.
    // QScopedPointer does not pass constness on to its object, so the compiler gives no warning of
    // changes made through d.
    void setDefaultMatchCorrection(short index) const override;
    void
    setUserMatchCorrections(QList<QSharedPointer<Spectrane::MatchCorrection>> const &list) override;
    // Both overloads have to be declared here, since overriding one alone would hide the other
    // from callers that use this class directly.
    void setUserMatchCorrections(short index,
                                 Spectrane::MatchCorrection const &correction) override;
    void setFactoryMatchCorrections(
        QList<QSharedPointer<Spectrane::MatchCorrection>> const &list) override;
    void setFactoryMatchCorrections(short index,
                                    Spectrane::MatchCorrection const &correction) override;
    void setDefaultCalibrationSource(short index) const override;
    // Takes interface pointers where setUserMatchCorrections takes Spectrane::MatchCorrection, so
    // a list of one type cannot be passed as the other without converting its elements.
    void setUserCalibrationSources(
        QList<QSharedPointer<Colorimeter::IMatchCorrection>> const &list) override;
    void setFactoryCalibrationSources(
        QList<QSharedPointer<Colorimeter::IMatchCorrection>> const &list) override;
    void setDefaultIlluminant(short index) const override;
    void setUserIlluminants(
        QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> const &list) override;
    void setFactoryIlluminants(
        QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> const &list) override;
    void setDefaultPhosphor(short index) const override;
    void setUserPhosphors(QList<QSharedPointer<Colorimeter::IRGBPhosphor>> const &list) override;
    void setFactoryPhosphors(QList<QSharedPointer<Colorimeter::IRGBPhosphor>> const &list) override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
    int modelNumber() const override;
    short maximumUserMatchCorrections() const override;
    // Returned by value: adding or removing entries changes just the caller's list, but the
    // elements are shared, non-const objects.
    QList<QSharedPointer<Spectrane::MatchCorrection>> userMatchCorrections() const override;
    short maximumFactoryMatchCorrections() const override;
    QList<QSharedPointer<Spectrane::MatchCorrection>> factoryMatchCorrections() const override;
    short defaultMatchCorrection() const override;
    short maximumUserCalibrationSources() const override;
    QList<QSharedPointer<Colorimeter::IMatchCorrection>> userCalibrationSources() const override;
    short maximumFactoryCalibrationSources() const override;
    QList<QSharedPointer<Colorimeter::IMatchCorrection>> factoryCalibrationSources() const override;
    short defaultCalibrationSource() const override;
    short maximumUserIlluminants() const override;
    QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> userIlluminants() const override;
    short maximumFactoryIlluminants() const override;
    QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> factoryIlluminants() const override;
    short defaultIlluminant() const override;
    short maximumUserPhosphors() const override;
    QList<QSharedPointer<Colorimeter::IRGBPhosphor>> userPhosphors() const override;
    short maximumFactoryPhosphors() const override;
    QList<QSharedPointer<Colorimeter::IRGBPhosphor>> factoryPhosphors() const override;
    short defaultPhosphor() const override;

    // A compile-time constant, usable to size a read buffer before an object exists.
    static constexpr int ImageSize = 6144;

private:
    // Sole owner of the state, which also makes the class non-copyable.
    QScopedPointer<Internal::KVReferenceDataPrivate> d;
};

} // namespace Tovani

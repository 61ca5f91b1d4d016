#pragma once

#include <colorimeter/icalibrationprocess.h>

#include <QList>
#include <QScopedPointer>

namespace Tovani {

class KVMeterParts;

namespace Internal {
class KVCalibrationBundlePrivate;
} // namespace Internal

// The calibration processes of one of the maker's meters: built when the
// meter opens, dropped when it closes or when the driver's parts go.
class KVCalibrationBundle : public Colorimeter::IColorimeterCalibrationBundle
{
public:
    KVCalibrationBundle();
    ~KVCalibrationBundle() override;

    static QList<QByteArray> supportedModels();

    // Attaches the driver's parts of the meter (null detaches); processes
    // built for an earlier one are dropped.
    void setMeter(KVMeterParts *meter);
    KVMeterParts *meter() const;

    QString user() const override;
    void setUser(QString const &user) override;
    int calibrationProcessCount() const override;
    QList<QSharedPointer<Meter::ICalibrationProcess>> calibrationProcessList() const override;
    QSharedPointer<Meter::ICalibrationProcess> calibrationProcess(int type) const override;
    int correctionFactorsCount() const override;
    QList<QSharedPointer<Meter::IMeterCorrectionFactors>> correctionFactorsList() const override;
    QSharedPointer<Meter::IMeterCorrectionFactors> correctionFactors(int type) const override;
    QSharedPointer<Colorimeter::IWavelengthConfiguration> wavelengthConfiguration() const override;
    QSharedPointer<Colorimeter::IWavelengthCalibration> wavelengthCalibration() const override;
    QSharedPointer<Colorimeter::IAbsoluteCalibration> absoluteCalibration() const override;
    QSharedPointer<Colorimeter::IRadiometricCalibration> radiometricCalibration() const override;
    QSharedPointer<Colorimeter::IExposureLinearityCalibration>
    exposureLinearityCalibration() const override;
    QSharedPointer<Colorimeter::IRangeCalibration> rangeCalibration() const override;
    QSharedPointer<Colorimeter::IDarkCalibration> darkCalibration() const override;
    QSharedPointer<Colorimeter::IStraylightCalibration> straylightCalibration() const override;
    QSharedPointer<Colorimeter::IResponsivityCalibration> responsivityCalibration() const override;
    QSharedPointer<Colorimeter::IOffsetCalibration> offsetCalibration() const override;
    Colorimeter::CalibrationVerbosity verbosity() const override;
    // Called by the meter after a successful open and close: the processes
    // of the meter's type are built anew, or dropped.
    void onOpened() override;
    void onClosed() override;
    void setVerbosityLevel(Colorimeter::CalibrationVerbosity verbosity) override;
    // True for a meter of one of the supported models, open or not.
    bool isFactoryCalibrationSupported() const override;

    // True between onOpened() and onClosed() while the parts are attached.
    bool isOpenedForCalibration() const;

private:
    void empty();

    KVCalibrationBundle(KVCalibrationBundle const &) = delete;
    KVCalibrationBundle &operator=(KVCalibrationBundle const &) = delete;

    QScopedPointer<Internal::KVCalibrationBundlePrivate> d;
};

} // namespace Tovani

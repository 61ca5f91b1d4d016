#pragma once

#include <lamp/icalibration.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

namespace AMPERON {

namespace Internal {
class OLLampPrivate;
}

class OLCalibration;

// The colour-temperature calibration of an open OL-400: six levels, each a
// colour temperature with the target current that gives it, and the two
// luminance units from one reference measurement. Works on its own copy;
// nothing reaches the lamp before calibrate().
class OLChromaticityCalibration : public Lamp::IChromaticityCalibration
{
    Q_OBJECT
    Q_INTERFACES(Lamp::IChromaticityCalibration)
    Q_INTERFACES(Lamp::ICalibrationProcess)

public:
    OLChromaticityCalibration(OLCalibration *holder, Internal::OLLampPrivate *link);
    ~OLChromaticityCalibration() override;

    bool isCalibrationSupported() const override;
    QString logFileName() const override;
    bool log(QIODevice &device) override;
    int errorCode() override;
    QString errorDescription() override;
    bool initialize() override;
    bool calibrate() override;

    double defaultReferenceColorTemperature() const override;
    double referenceColorTemperature() const override;
    bool setReferenceColorTemperature(double kelvin) const override;
    double referenceTargetCurrent() const override;
    void setReferenceTargetCurrent(double amperes) const override;
    double referenceLuminance() const override;
    void setReferenceLuminance(double luminance) const override;
    QSharedPointer<Spectrane::Spectrum> referenceSpectrum() const override;
    void setReferenceSpectrum(QSharedPointer<Spectrane::Spectrum> const &spectrum) const override;
    double referenceMonitorReading() const override;
    void setReferenceMonitorReading(double reading) const override;
    int maximumUserCalibrations() const override;
    QString userCalibrationName(int index) const override;
    void setUserCalibrationName(int index, QString const &name) override;
    double userCalibrationFactor(int index) const override;
    void setUserCalibrationFactor(int index, double factor) override;
    int maximumColorTemperatureLevels() const override;
    double colorTemperatureAmperes(int level) const override;
    void setColorTemperatureAmperes(int level, double amperes) override;
    double colorTemperatureKelvin(int level) const override;
    void setColorTemperatureKelvin(int level, double kelvin) override;

    // The reference colour temperatures the level table can hold: from the
    // first level's 2000 K up to, not including, 3200 K.
    static double minimumReferenceColorTemperature();
    static double maximumReferenceColorTemperature();

private:
    void rebuildLevels() const;

    OLCalibration *m_holder;
    Internal::OLLampPrivate *m_link;
    QStringList m_names;
    QVector<float> m_factors;
    // The user units as the lamp held them when the calibration started:
    // a unit the calibration did not change is not written.
    QStringList m_readNames;
    QVector<float> m_readFactors;
    mutable QVector<float> m_levelAmperes;
    mutable QVector<float> m_levelKelvin;
    mutable double m_referenceTargetCurrent = 0.0;
    mutable double m_referenceMonitorReading = 0.0;
    mutable double m_referenceLuminance = 0.0;
    mutable double m_referenceColorTemperature = 2856.0;
    QString m_errorDescription;
};

// The calibration holder of an OL lamp: offers the chromaticity
// calibration while a supported model is open.
class OLCalibration : public Lamp::ICalibration
{
public:
    OLCalibration();
    ~OLCalibration() override;

    bool isCalibrationSupported() const override;
    QList<QSharedPointer<Lamp::ICalibrationProcess>> calibrationProcessList() const override;
    QSharedPointer<Lamp::ICalibrationProcess> calibrationProcess(int key) const override;
    QSharedPointer<Lamp::IChromaticityCalibration> chromaticityCalibration() override;

    virtual void onOpened();
    virtual void onClosed();

    void setLamp(Internal::OLLampPrivate *link);
    static QList<QByteArray> supportedModels();

private:
    Internal::OLLampPrivate *m_link = nullptr;
    mutable QMap<int, QSharedPointer<Lamp::ICalibrationProcess>> m_processes;
};

} // namespace AMPERON

#define AMPERON_OLCalibration_iid "OLCalibration"
Q_DECLARE_INTERFACE(AMPERON::OLCalibration, AMPERON_OLCalibration_iid)

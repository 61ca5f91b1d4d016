/*
 * Gives a colour-temperature search a calibration made of public fields: a test can set the
 * levels' kelvin and the reference values before a run and read what was stored afterwards. The
 * overridden getters and setters go straight to those fields, with no lamp behind them. The
 * remaining calls have fixed answers, and names and factors of user calibrations are accepted but
 * not kept.
 */
#pragma once

#include "followingmeter.h"

#include <amperon/ollamp.h>
#include <amperon/simulator/simulatedlamp.h>
#include <colorimeter/virtualcolorimeter.h>
#include <lamp/icalibration.h>

#include <QSemaphore>

#include <atomic>
#include <functional>

// A chromaticity calibration with exact level temperatures that records
// what the search stores.
class ScriptedCalibration : public Lamp::IChromaticityCalibration
{
public:
    // Runs index for index with `amperes`; both need as many entries as
    // maximumColorTemperatureLevels() reports, 6. Level 4 holds 2856 K, equal to the default
    // reference.
    QVector<double> kelvin { 2000, 2200, 2400, 2600, 2856, 3000 };
    QVector<double> amperes = QVector<double>(6, 0.0);
    // Mutable because the interface declares the reference setters const, yet they have to store
    // here.
    mutable double reference = 2856;
    mutable double referenceTarget = 0;
    mutable double luminance = 0;
    // Starts below zero, so a stored reading of 0 can be told from none stored.
    mutable double monitor = -1;
    mutable bool spectrum = false;

    bool isCalibrationSupported() const override { return true; }
    QString logFileName() const override { return {}; }
    bool log(QIODevice &) override { return false; }
    int errorCode() override { return -1; }
    QString errorDescription() override { return {}; }
    bool initialize() override { return true; }
    bool calibrate() override { return true; }
    double defaultReferenceColorTemperature() const override { return 2856; }
    double referenceColorTemperature() const override { return reference; }
    bool setReferenceColorTemperature(double k) const override
    {
        reference = k;
        return true;
    }
    double referenceTargetCurrent() const override { return referenceTarget; }
    void setReferenceTargetCurrent(double a) const override { referenceTarget = a; }
    double referenceLuminance() const override { return luminance; }
    void setReferenceLuminance(double l) const override { luminance = l; }
    QSharedPointer<Spectrane::Spectrum> referenceSpectrum() const override { return {}; }
    void setReferenceSpectrum(QSharedPointer<Spectrane::Spectrum> const &s) const override
    {
        // Keeps only whether a spectrum was handed over; referenceSpectrum() returns null even
        // afterwards.
        spectrum = !s.isNull();
    }
    double referenceMonitorReading() const override { return monitor; }
    void setReferenceMonitorReading(double m) const override { monitor = m; }
    int maximumUserCalibrations() const override { return 4; }
    QString userCalibrationName(int) const override { return {}; }
    void setUserCalibrationName(int, QString const &) override { }
    double userCalibrationFactor(int) const override { return 1; }
    void setUserCalibrationFactor(int, double) override { }
    int maximumColorTemperatureLevels() const override { return 6; }
    // An index outside 0 to 5 reads as 0 here, while the setters index directly and need an
    // existing level.
    double colorTemperatureAmperes(int i) const override { return amperes.value(i); }
    void setColorTemperatureAmperes(int i, double a) override { amperes[i] = a; }
    double colorTemperatureKelvin(int i) const override { return kelvin.value(i); }
    void setColorTemperatureKelvin(int i, double k) override { kelvin[i] = k; }
};

#pragma once

#include "referencecalibrationeditor.h"

#include <QVector>

#include <atomic>

namespace Colorimeter {
class ExposureLinearityCalibrationStep;
class IExposureLinearityCalibration;
} // namespace Colorimeter

namespace Calibrator {

// The exposure linearity calibration (process type 7): the measured zones
// of the meter one after the other, each captured at its exposure time
// against a typed reference value; the table shows every zone's old and
// new normalized factor.
class ExposureLinearityCalibrationEditor : public ReferenceCalibrationEditor
{
    Q_OBJECT

public:
    ExposureLinearityCalibrationEditor(Application::IApplication *application, QWidget *parent);
    ~ExposureLinearityCalibrationEditor() override;

    int captureHint() const override;
    // The editor's page sequence: zone after zone on each step's capture
    // page, each once its reading and reference value are valid; no light
    // source to choose.
    static CalibrationStepMachine::Rules const &stepRules();
    QSharedPointer<Colorimeter::IExposureLinearityCalibration> linearityCalibration() const;

    // Zone position to the process's zone index (-1 outside).
    int actualZoneIndex(int position) const;
    int actualZoneIndex() const;
    int currentZoneCount() const;

    double getUnitFactor(int id) const;
    QString getUnitDescription(int id) const;
    double getCurrentUnitFactor() const;
    QString getCurrentUnitDescription() const;

protected slots:
    virtual void currentZoneChanging();
    virtual void currentZoneChanged();
    void currentStepChanging() override;
    void currentStepChanged() override;

private slots:
    void updateReading(int index) override;
    void updateReading() { updateReading(0); }
    void updateCorrectionFactor(int index);
    void updateCorrectionFactor() { updateCorrectionFactor(0); }

protected:
    QSharedPointer<Colorimeter::ICalibrationProcess>
    processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const override;
    void processTaken() override;
    void finishUpdate() override;
    bool remembersLampData() const override { return false; }
    bool hasReferenceTarget() const override;
    double storedUnitFactor() const override;
    void storeUnit(double factor, QString const &units) override;
    void storeReferenceValue(double value) override;
    double storedReferenceValue() const override;
    QString unitsGroup() const override;
    void unitsApplied() override { updateSuggestedReference(); }
    bool stepFact(CalibrationStepMachine::Fact fact) override;
    int currentZone() const override { return m_currentZoneIndex.load(); }
    int zoneCount() const override { return currentZoneCount(); }
    void moveToStep(int step, int zone) override;
    void refreshInformationPage() override;
    void refreshCapturePage() override { refreshReferencePage(m_currentZoneIndex.load()); }
    void updateTitle() override;

private:
    QSharedPointer<Colorimeter::ExposureLinearityCalibrationStep> linearityStep() const;
    void updateSuggestedReference();
    void initializeFactorTable();
    void writeFactorRow(int row);

    // Read by the capture thread through captureHint().
    std::atomic<int> m_currentZoneIndex { -1 };
    QVector<int> m_actualZoneIndexes;
};

} // namespace Calibrator

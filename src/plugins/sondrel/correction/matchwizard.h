#pragma once

#include "matchdatatype.h"

#include <meter/imeter.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/corrections/matchcorrection.h>

#include <QPointer>
#include <QWizard>
#include <QWizardPage>

namespace Utils {
class TypedFieldValidator;
}

namespace Application {
class IApplication;
class DeviceJobs;
} // namespace Application

namespace Colorimeter {
class IColorimeter;
}

namespace Sondrel {

class Ui_MatchInfoPage;
class Ui_MatchMeasurementPage;
class Ui_MatchFinalPage;
class Ui_MatchReferencePage;

// The wizard that makes a match correction: the user names it, captures a
// reading of a calibration source standard with the meter and types the
// standard's certified value; each factor is reference over measurement.
//
// A meter handed over as a shared pointer stays alive while a capture runs
// on it, even when its owner lets go meanwhile; one handed over as a plain
// pointer is watched, so a deleted meter is seen as gone. While a capture
// runs the wizard cannot be finished or cancelled and the application's
// closing lock is held.
class MatchWizard : public QWizard
{
    Q_OBJECT

public:
    explicit MatchWizard(QWidget *parent = nullptr);
    ~MatchWizard() override;

    Colorimeter::IColorimeter *measurementMeter() const;
    void setMeasurementMeter(Colorimeter::IColorimeter *meter);
    void setMeasurementMeterShared(Meter::MeterPtr meter);
    Meter::MeterPtr measurementMeterShared() const;

    // The application whose closing lock a capture holds; none by default.
    void setApplication(Application::IApplication *application);
    Application::IApplication *application() const;

    // A new correction named by the field "Name": for X, Y and Z the
    // reference over the measurement, 1 where either is 0. Never null.
    Spectrane::MatchCorrectionPtr match() const;

    void beginCapture();
    void endCapture();
    bool isCapturing() const;

    void accept() override;
    void done(int result) override;

private:
    QPointer<Colorimeter::IColorimeter> m_measurementMeter;
    Meter::MeterPtr m_measurementShared;
    QPointer<Application::IApplication> m_application;
    int m_captures = 0;
};

// First page: the correction's name and what to set up.
class MatchInfoPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit MatchInfoPage(QWidget *parent = nullptr);
    ~MatchInfoPage() override;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

private slots:
    void nameChanged(QString const &text);

private:
    Ui_MatchInfoPage *form;
};

// Second and last page: the measurement, the reference and the factors.
class MatchMeasurementPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit MatchMeasurementPage(QWidget *parent = nullptr);
    ~MatchMeasurementPage() override;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

    Spectrane::Tristimulus reference() const;
    Spectrane::Tristimulus measurement() const;
    Colorimeter::IColorimeter *measurementMeter() const;
    MatchDataType matchType() const { return type; }

public slots:
    void setMatchType(MatchDataType type);

protected slots:
    void matchTypeChanged(int type);

private slots:
    void measurementChanged();
    void referenceChanged();
    void captureMeasurement();
    void captureReference();

private:
    void updateMeasurement();
    void updateReference();
    void updateFactors();

    Ui_MatchMeasurementPage *form;
    MatchDataType type = MatchXYZ;
    Spectrane::Tristimulus measured;
    // The captures, off the window's thread.
    Application::DeviceJobs *jobs;
    Spectrane::Tristimulus referenceValue;
    Utils::TypedFieldValidator *luminanceLimits;
    Utils::TypedFieldValidator *chromaticityLimits;
};

// A page the wizard registers but no page leads to: the factors as a
// static form.
class MatchFinalPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit MatchFinalPage(QWidget *parent = nullptr);
    ~MatchFinalPage() override;

    void initializePage() override;
    int nextId() const override;

private:
    Ui_MatchFinalPage *form;
};

// An empty page, not created by the wizard.
class MatchReferencePage : public QWizardPage
{
    Q_OBJECT

public:
    explicit MatchReferencePage(QWidget *parent = nullptr);
    ~MatchReferencePage() override;

private:
    Ui_MatchReferencePage *form;
};

} // namespace Sondrel

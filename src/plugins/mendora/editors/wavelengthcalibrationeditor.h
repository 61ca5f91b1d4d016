#pragma once

#include "calibrationstepmachine.h"
#include "ui_wavelengthcalibrationform.h"

#include <mendora/base/icalibrationeditor.h>

#include <colorimeter/colorimeterenums.h>

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QStackedWidget;
class QTableWidget;
class QTextEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Colorimeter {
class IColorimeterCalibrationBundle;
class IWavelengthCalibration;
class WavelengthCalibrationStep;
} // namespace Colorimeter

namespace Calibrator {

class CalibrationEditorControls;

// The pages of the wavelength editor, from its designer file: the title
// and warning strips, the step selection, the source frequency with the
// instructions, and the capture page with the band table and the
// measurement warning.
class WavelengthCalibrationForm : public ::Ui::WavelengthCalibrationForm
{
public:
    void setupUi(QWidget *form);
};

// The wavelength calibration against a helium source: the source
// frequency, the steps of every aperture and bandwidth, the band table of
// each capture with its grating warning, copy of the table, and the finish
// that calibrates (or verifies) and appends the report.
class WavelengthCalibrationEditor : public ICalibrationEditor
{
    Q_OBJECT

public:
    WavelengthCalibrationEditor(Application::IApplication *application, QWidget *parent);
    ~WavelengthCalibrationEditor() override;

    QSharedPointer<Colorimeter::ICalibrationProcess> process() const override;
    bool calibrationSupported() override;
    bool canCapture() const override;
    void meterChanged(bool attached) override;
    void setProcess(QSharedPointer<Colorimeter::IColorimeterCalibrationBundle> const &bundle);

    // The band table as text: a header line (the corner left empty), then
    // one line per row led by its title; hidden rows and columns left out.
    QString allText(QLatin1Char const &separator, bool headers) const;
    // The selected cells of the band table, row by row.
    QString selectedText(QLatin1Char const &separator, bool headers) const;

    // The measurement warning for a step whose band readings are all valid
    // and whose grating model has as many centre wavelengths as sensor
    // elements; empty for error 0 (the warning is hidden).
    static QString gratingWarningText(int gratingError, QVector<float> const &centres,
                                      double nominalStart, double nominalEnd);
    static QString measurementRequestText();
    // The aperture and bandwidth a wavelength step calibrates, as the title
    // names them ("1 deg Aperture, 5 nm Bandwidth"); empty for another step.
    static QString stepElementsText(Meter::CalibrationStepPtr const &step);
    // What a band's cells show for a value that was not measured.
    static QString notMeasuredText();
    // The editor's page sequence: no way back from the first step's
    // instructions, Next from a capture page to the next step's
    // instructions once the step is measured.
    static CalibrationStepMachine::Rules const &stepRules();

    CalibrationStepMachine::Page state() const { return m_machine->page(); }
    WavelengthCalibrationForm *form() const { return m_ui; }
    CalibrationEditorControls *controls() const { return m_controls; }

public slots:
    void copy();
    void reset() override;
    void finish() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void onModeChanged() override;

protected slots:
    void updateMeter();
    void updateSetup();
    void updateState(Calibrator::ICalibrationEditor::ActionState action) override;
    void currentStepChanging() override;
    void currentStepChanged() override;
    virtual void setInstructions(Colorimeter::ColorimeterType type);

private slots:
    void initializeBands();
    void updateBand() { }
    void updateReading(int index);
    void updateReading() { updateReading(0); }
    void syncFrequencyChanged(int index);
    void captureFailureChanged();

private:
    void updateTitle();
    CalibrationStepMachine::Situation stepSituation();
    void updateWarning();
    double chosenSyncFrequency() const;
    // Every band measured, the capture not failed, the meter there and, in
    // calibrate mode, the grating fitted: a step to go on from.
    bool isStepUsable();
    // Whether a capture of the step was made: band readings or a failure.
    bool wasCaptured(Colorimeter::WavelengthCalibrationStep const &step) const;

    WavelengthCalibrationForm *m_ui;
    CalibrationEditorControls *m_controls;
    std::unique_ptr<CalibrationStepMachine> m_machine;
    QMap<int, QString> m_columnTitles;
    QSharedPointer<Colorimeter::IWavelengthCalibration> m_process;
};

} // namespace Calibrator

#pragma once

#include "calibrationstepmachine.h"
#include "ui_sensorcalibrationform.h"

#include <mendora/base/icalibrationeditor.h>

#include <colorimeter/checkverdict.h>
#include <colorimeter/colorimeterenums.h>

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTextEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Colorimeter {
class IColorimeterCalibrationBundle;
}

namespace Calibrator {

class CalibrationEditorControls;

// The page skeleton shared by the sensor calibration editors, from its
// designer file: the title strip, the step selection, instructions and
// capture pages in one stack. The capture page's left column
// (`resultColumn`) is left to each editor.
class SensorCalibrationForm : public ::Ui::SensorCalibrationForm
{
public:
    void setupUi(QWidget *form, QString const &title);
};

// What the sensor calibration editors share: the state machine over the
// pages, the step handling, the live reading table, the setup description,
// the meter binding and the finish path. Each editor fills in its process,
// step type, title, instructions and result widgets.
class SensorCalibrationEditor : public ICalibrationEditor
{
    Q_OBJECT

public:
    SensorCalibrationEditor(Application::IApplication *application, QWidget *parent,
                            Colorimeter::CalibrationType type, QString const &title);
    ~SensorCalibrationEditor() override;

    QSharedPointer<Colorimeter::ICalibrationProcess> process() const override;
    bool calibrationSupported() override;
    bool canCapture() const override;
    int captureHint() const override;
    bool supportsLightSource() override;
    void lampDataChanged(bool) override;
    void meterChanged(bool attached) override;

    CalibrationStepMachine::Page state() const { return m_machine->page(); }
    SensorCalibrationForm *form() const { return m_ui; }
    CalibrationEditorControls *controls() const { return m_controls; }

    // The rich-text page of the instructions around an editor's body.
    static QString instructionsPage(QString const &body);
    // The family's page sequence: Next on an information page opens the
    // first step's capture page, the capture page leads nowhere but to
    // Finish.
    static CalibrationStepMachine::Rules const &stepRules();

protected slots:
    virtual void updateMeter();
    void reset() override;
    void updateState(Calibrator::ICalibrationEditor::ActionState action) override;
    void currentStepChanging() override;
    void currentStepChanged() override;
    virtual void setInstructions(Colorimeter::ColorimeterType type);

private slots:
    void updateReading(int index);
    void updateReading() { updateReading(0); }
    void captureFailureChanged() { updateState(NoAction); }

protected:
    // The editor's hooks.
    virtual QSharedPointer<Colorimeter::ICalibrationProcess>
    processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const = 0;
    // Takes the bundle's process (null bundle: none).
    virtual void setProcess(Colorimeter::IColorimeterCalibrationBundle *bundle);
    virtual bool isMemberStep(Meter::ICalibrationStep *step) const = 0;
    virtual QString instructionBody() const = 0;
    virtual void initializeResult() = 0;
    virtual void updateResult(int index) = 0;
    // The finish flag with a valid reading on the last selected step.
    virtual bool canFinishStep() { return true; }
    // The verdict of a check that writes nothing into the meter, once its
    // step was captured; false for the other editors. Such a check is also
    // finished when its capture failed: its report says it failed and why.
    virtual bool checkVerdict(Colorimeter::CheckVerdict &verdict);
    // The label of the check's verdict, for the editor's result column.
    QLabel *verdictLabel();
    // Moves what the designer form of the editor's results holds (its
    // widget's layout: widgets, layouts and spacers, each with its stretch)
    // in its order to the end of the capture page's left column.
    void placeResults(QWidget *results);
    // placeResults() of a form of rows under a bold heading, the rows in
    // a larger pixel size (which a designer font cannot hold), with the
    // check's verdict below them and above the form's closing space.
    void placeVerdictRows(QWidget *results, QLabel *heading, QList<QLabel *> const &rows);
    // Whether a capture of the step was made: a reading or a failure.
    static bool wasCaptured(Meter::ICalibrationStep const &step);
    // checkVerdict() of an editor whose steps are `Step`s, judged by `judge`.
    template<typename Step>
    bool capturedVerdict(Colorimeter::CheckVerdict &verdict,
                         Colorimeter::CheckVerdict (*judge)(Step const &))
    {
        auto const step = currentStep();
        auto const *check = dynamic_cast<Step const *>(step.data());
        if (!check || !wasCaptured(*check))
            return false;
        verdict = judge(*check);
        return true;
    }
    // Starts the process's finish, which calibrates (as the mode asks) and
    // logs: the editor is done when it succeeds, and shows the error box
    // when it fails.
    virtual void calibrateAndLog();
    // The reading table's rows; the dark editor adds its "Range" row.
    virtual bool showsRangeRow() const { return false; }
    // Unbinding drops the process (all but the dark editor).
    virtual bool dropsProcessOnDetach() const { return true; }

    void updateTitle();
    void initializeReadingTable();
    void updateSetup();
    // The measurement line of the capture page: why the step cannot be used
    // (a failed capture, the meter away), or the request for a capture.
    void updateMeasurementMessage();
    // The verdict label: the check's verdict, and its reason when the
    // measurement line does not already say it.
    void updateVerdict();
    CalibrationStepMachine::Situation stepSituation();

    QSharedPointer<Colorimeter::ICalibrationProcess> m_process;
    QString m_title;

public slots:
    void finish() override;

private:
    SensorCalibrationForm *m_ui;
    CalibrationEditorControls *m_controls;
    std::unique_ptr<CalibrationStepMachine> m_machine;
    QMap<int, QString> m_readingRows;
    QLabel *m_labelVerdict = nullptr;
};

} // namespace Calibrator

#pragma once

#include "calibrationstepmachine.h"
#include "ui_referencecalibrationform.h"

#include <mendora/base/icalibrationeditor.h>

#include <colorimeter/colorimeterenums.h>
#include <colorimeter/spectranetypes.h>

#include <QLocale>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QButtonGroup;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTextEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Colorimeter {
class IColorimeterCalibrationBundle;
class IColorimeterReading;
} // namespace Colorimeter

namespace Calibrator {

class CalibrationEditorControls;
class ReadingSignalStrengthWidget;

// The pages of the four reference calibration editors: the pages they
// share from referencecalibrationform.ui, and the capture page of the
// form's kind from its own designer file (rangecapturepage.ui,
// radiometriccapturepage.ui, absolutecapturepage.ui,
// exposurelinearitycapturepage.ui). The capture page's widgets a kind lacks
// stay null.
class ReferenceCalibrationForm : public ::Ui::ReferenceCalibrationForm
{
public:
    enum Kind { Range, Radiometric, Absolute, ExposureLinearity };

    Kind kind = Range;
    QHBoxLayout *measurementRow = nullptr;
    QLabel *labelMeasurementIcon = nullptr;
    QLabel *labelMeasurementMessage = nullptr;
    QLabel *labelRange = nullptr;
    // The exposure linearity form's exposure, in the range's place.
    QLabel *labelExposure = nullptr;
    QLabel *labelLuminance = nullptr;
    ReadingSignalStrengthWidget *widgetSignalStrength = nullptr;
    // The range form's factor table.
    QTableWidget *tableWidgetFactors = nullptr;
    // The exposure linearity form's zone factor table, or the reading
    // table of the radiometric and absolute forms, in the place of the
    // range form's factor table. The range and exposure linearity forms
    // read into `tableWidgetReading`.
    QTableWidget *tableWidgetStatus = nullptr;
    QLineEdit *lineEditOverall = nullptr;
    QLineEdit *lineEditPhotopic = nullptr;
    QLineEdit *lineEditRed = nullptr;
    QLineEdit *lineEditBlue = nullptr;
    QGroupBox *groupBoxSetup = nullptr;
    QFormLayout *formLayoutSetup = nullptr;
    QSpinBox *spinBoxReading = nullptr;
    QTableWidget *tableWidgetReading = nullptr;
    QToolButton *toolButtonCapture = nullptr;
    QLabel *labelPhotometricType = nullptr;
    QLabel *labelFactorIcon = nullptr;
    QLabel *labelFactorMessage = nullptr;
    QLabel *labelMeasuredValue = nullptr;
    QLineEdit *lineEditCorrection = nullptr;
    QRadioButton *radioButtonUnits1 = nullptr;
    QRadioButton *radioButtonUnits2 = nullptr;
    QButtonGroup *buttonGroupUnits = nullptr;

    void setupUi(QWidget *form, Kind formKind);
    QTableWidget *readingTable() const;

private:
    void takeCapturePage();
};

// What the range, radiometric, absolute and exposure linearity editors
// share: following the meter and its process, the step selection, the
// reference light source per step, the instructions and set-up, the
// reading table, the reference value with its units, and finishing.
class ReferenceCalibrationEditor : public ICalibrationEditor
{
    Q_OBJECT

public:
    ReferenceCalibrationEditor(Application::IApplication *application, QWidget *parent,
                               Colorimeter::CalibrationType type,
                               ReferenceCalibrationForm::Kind kind, QString const &title,
                               CalibrationStepMachine::Rules const &stepRules);
    ~ReferenceCalibrationEditor() override;

    QSharedPointer<Colorimeter::ICalibrationProcess> process() const override;
    bool calibrationSupported() override;
    bool canCapture() const override;
    bool supportsLightSource() override;
    void lampDataChanged(bool) override;
    void meterChanged(bool attached) override;

    CalibrationStepMachine::Page state() const { return m_machine->page(); }
    ReferenceCalibrationForm *form() const { return m_ui; }
    CalibrationEditorControls *controls() const { return m_controls; }

    // The factor of the checked unit (1 when none or no number), and its text.
    double conversionFactor() const;
    QString conversionUnits() const;

    // The locale in which reference values are typed, read and shown: the
    // program's, without digit grouping.
    static QLocale referenceLocale();
    // What the message beside the reference says while no value is taken.
    static QString referencePrompt(ReferenceCalibrationForm::Kind kind);
    // Why the typed reference is refused, as typed or once converted into
    // the meter's own unit; empty when it is taken.
    QString referenceRefusal(QString const &typed) const;
    // A suggested reference: 3 decimals below 1, 2 below 10, 1 below 100,
    // none from 100 on; empty for not-a-number.
    static QString formatReference(double value);
    // ceil(100 × counts / fullScale) kept within 0..100 (0 when the full
    // scale is not positive or the quotient is no number).
    static int signalPercent(double counts, double fullScale);
    // floor(scale × low / M) and ceil(scale × high / M), each within 0..100.
    static int bandLow(double low, double fullScale, double scale);
    static int bandHigh(double high, double fullScale, double scale);
    // The rich-text instructions that every reference editor shows.
    static QString instructionsText();

public slots:
    void finish() override;

protected slots:
    virtual void updateMeter();
    void reset() override;
    void updateState(Calibrator::ICalibrationEditor::ActionState action) override;
    void selectLightSource();
    void clearLightSource();
    void selectAllLightSources();
    void clearAllLightSources();
    void setCorrectedValue(double value);
    void correctedValueChanged();
    virtual void setInstructions(Colorimeter::ColorimeterType type);

private slots:
    void unitsChanged(int);
    void captureFailureChanged() { updateState(NoAction); }

protected:
    // The process of the editor's type in the bundle (may be null).
    virtual QSharedPointer<Colorimeter::ICalibrationProcess>
    processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const = 0;
    // Replaces the held process; the range editor also follows its set-up.
    virtual void setHeldProcess(QSharedPointer<Colorimeter::ICalibrationProcess> const &process);
    // What the editor rebuilds from a new process (zones, band).
    virtual void processTaken() { }
    // The refresh that closes updateMeter().
    virtual void finishUpdate() = 0;
    // Whether each step's process initialisation runs in updateMeter().
    virtual bool initializesEveryStep() const { return false; }
    // Whether a chosen light source is remembered for its radiometric type.
    virtual bool remembersLampData() const { return true; }

    // The reference value of the current step (or zone): whether there is
    // one to set, and its accessors.
    virtual bool hasReferenceTarget() const { return false; }
    virtual double storedUnitFactor() const { return 0.0; }
    virtual void storeUnit(double factor, QString const &units)
    {
        Q_UNUSED(factor)
        Q_UNUSED(units)
    }
    virtual void storeReferenceValue(double value) { Q_UNUSED(value) }
    virtual double storedReferenceValue() const { return 0.0; }
    virtual QString unitsGroup() const { return QString(); }
    virtual void unitsApplied() { }

    // What the editor knows of its current step (or zone) for the page
    // sequence: its kind, its reading and its reference value (the frame
    // answers for the capture's use and the light source). By default from
    // the member step, its first reading and its reference.
    virtual bool stepFact(CalibrationStepMachine::Fact fact);
    // The current step when it is of the editor's kind, else null.
    virtual Meter::ICalibrationStep *memberStep() const { return nullptr; }
    // Whether the member step's reference value is valid.
    virtual bool memberReferenceValid() const { return false; }
    // The zone of the current step that the capture page shows, and how
    // many there are (none but in the exposure linearity editor).
    virtual int currentZone() const { return -1; }
    virtual int zoneCount() const { return 0; }
    // Makes another step (or zone) current; the title follows.
    virtual void moveToStep(int step, int zone);
    // The widgets of the page now shown, after each run of the sequence.
    virtual void refreshInformationPage() { refreshInformation(); }
    virtual void refreshCapturePage();
    virtual void updateTitle() = 0;

    void updateSetup();
    // Step group A of the units for a radiometric type.
    void setupUnits(Spectrane::RadiometricType radiometricType);
    // Fills the empty reference entry from the stored value; whether the
    // stored value is positive.
    void refillReference();
    void clearReferenceEntry();
    // The reading table's nine rows; the header hidden on request.
    void initializeReadingRows(bool hideHeader);
    // Rows 0..8 from a reading.
    void fillReadingRows(Colorimeter::IColorimeterReading const &reading);
    // The warning beside the reading: shown on request with the request for
    // a capture, and always, with the reason, while the step's capture
    // failed or the meter is away.
    void showReadingWarning(bool show);
    // On the capture page: a step whose capture failed, or whose meter went
    // away, is not usable (neither Next nor Finish opens), and the page
    // says why. False then.
    bool guardCapture(Meter::CalibrationStepPtr const &step);
    // The information page for a step: its light source, or the warning
    // that it has none.
    void refreshInformation();
    // The capture page of an editor with a reference value: the stored
    // value back in its empty entry, the reading at `readingIndex` in the
    // table, and the reference's warning while the value is not valid.
    void refreshReferencePage(int readingIndex);
    // Whether the current step holds a tristimulus reading (`shown`, taken
    // from the step) for the reading table.
    bool showsTristimulus(QSharedPointer<Meter::IReading> const &shown);
    // The reading table from the current step's reading at an index.
    virtual void updateReading(int index) = 0;
    // Title: text, meter part; the background painted.
    QString baseTitle() const;
    // Fills the first setup of a step that became current: instructions,
    // the remembered light source.
    void prepareStep(QSharedPointer<Colorimeter::ICalibrationStep> const &step, bool remember);

    QSharedPointer<Colorimeter::ICalibrationProcess> m_process;
    QString m_title;

private:
    void checkReference();
    void connectForm(ReferenceCalibrationForm::Kind kind);
    CalibrationStepMachine::Situation stepSituation();
    void runLampDialog(bool all);
    // Whether a capture activity runs (its end refreshes the state).
    bool captureRunning() const;
    // Why the current step's capture cannot be used; empty when it can.
    QString captureProblem();

    ReferenceCalibrationForm *m_ui;
    std::unique_ptr<CalibrationStepMachine> m_machine;
    CalibrationEditorControls *m_controls = nullptr;
    QMap<int, QString> m_readingRows;
    // The capture request the form shows when nothing is wrong.
    QString m_measurementRequest;
};

} // namespace Calibrator

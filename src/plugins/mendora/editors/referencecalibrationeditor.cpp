#include "referencecalibrationeditor.h"
#include "calibrationreadingtext.h"

#include <mendora/base/calibrationeditorcontrols.h>
#include <mendora/base/readingsignalstrengthwidget.h>
#include <mendora/sidebar/selectlampdatadialog.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>
#include <colorimeter/lampdata.h>
#include <corvane/activitymanager.h>
#include <corvane/iapplication.h>
#include <meter/imeter.h>
#include <meter/valuecheck.h>
#include <spectrane/colorimetry/photometricquantity.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <utils/widgets/ellipsislabel.h>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalMapper>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace Calibrator {

namespace {

QString referenceEditorAsciiField(QByteArray const &bytes)
{
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

QLabel *referenceEditorBoldLabel(QString const &text, QWidget *parent, int pointSize = 0)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(75);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

QPixmap referenceEditorIcon(QString const &path, int side)
{
    QPixmap const pixmap(path);
    return pixmap.isNull() || side <= 0
        ? pixmap
        : pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QLabel *referenceEditorPlainLabel(QString const &text, QWidget *parent)
{
    // Names of meters, ranges, elements and light sources come from
    // outside: plain text, shortened (whole in the tool tip) where one is
    // longer than the editor is wide.
    return new Utils::EllipsisLabel(text, parent);
}

QLineEdit *referenceEditorReadOnlyField(QWidget *parent, char const *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

void ReferenceCalibrationForm::setupUi(QWidget *form, Kind formKind)
{
    kind = formKind;
    static char const *const objectNames[]
        = { "Calibrator__RangeCalibrationEditor", "Calibrator__RadiometricCalibrationEditor",
            "Calibrator__AbsoluteCalibrationEditor",
            "Calibrator__ExposureLinearityCalibrationEditor" };
    static char const *const titles[]
        = { "Range Calibration", "Radiometric Calibration", "Absolute Calibration",
            "Exposure Linearity Calibration" };
    if (form->objectName().isEmpty())
        form->setObjectName(QLatin1String(objectNames[kind]));
    form->setWindowTitle(QStringLiteral("Form"));

    mainLayout = new QVBoxLayout(form);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setContentsMargins(0, 0, 0, 0);
    widgetTitle = new QWidget(form);
    widgetTitle->setObjectName(QStringLiteral("widgetTitle"));
    auto *titleLayout = new QHBoxLayout(widgetTitle);
    labelTitle = referenceEditorPlainLabel(QLatin1String(titles[kind]), widgetTitle);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    labelTitle->setStyleSheet(QStringLiteral("color:white"));
    titleLayout->addWidget(labelTitle);
    mainLayout->addWidget(widgetTitle);

    stackedWidget = new QStackedWidget(form);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    mainLayout->addWidget(stackedWidget);

    buildSelectStepsPage();
    buildInformationPage();
    buildCapturePage(form);

    pageCorrect = new QWidget;
    pageCorrect->setObjectName(QStringLiteral("pageCorrect"));
    new QVBoxLayout(pageCorrect);
    stackedWidget->addWidget(pageCorrect);
    stackedWidget->setCurrentIndex(2);
}

// The choice of steps: every step a check box, with "Select All".
void ReferenceCalibrationForm::buildSelectStepsPage()
{
    bool const range = kind == Range;
    pageSelectSteps = new QWidget;
    pageSelectSteps->setObjectName(QStringLiteral("pageSelectSteps"));
    auto *selectLayout = new QVBoxLayout(pageSelectSteps);
    auto *selectRow = new QHBoxLayout;
    label = new QLabel(
        range ? QStringLiteral("Select only the ranges that require calibration")
              : QStringLiteral("Select only the optical accessories that require calibration"),
        pageSelectSteps);
    label->setObjectName(QStringLiteral("label"));
    selectRow->addWidget(label);
    selectRow->addStretch();
    checkBoxSelectAll = new QCheckBox(QStringLiteral("Select All"), pageSelectSteps);
    checkBoxSelectAll->setObjectName(QStringLiteral("checkBoxSelectAll"));
    selectRow->addWidget(checkBoxSelectAll);
    selectLayout->addLayout(selectRow);
    stepsSelectionLayout = new QVBoxLayout;
    stepsSelectionLayout->setObjectName(QStringLiteral("stepsSelectionLayout"));
    selectLayout->addLayout(stepsSelectionLayout);
    selectLayout->addStretch();
    stackedWidget->addWidget(pageSelectSteps);
}

// The light source of the current step and the instructions.
void ReferenceCalibrationForm::buildInformationPage()
{
    bool const linearity = kind == ExposureLinearity;
    pageInformation = new QWidget;
    pageInformation->setObjectName(QStringLiteral("pageInformation"));
    auto *informationLayout = new QVBoxLayout(pageInformation);
    widgetWarning = new QWidget(pageInformation);
    widgetWarning->setObjectName(QStringLiteral("widgetWarning"));
    auto *warningLayout = new QHBoxLayout(widgetWarning);
    warningLayout->setContentsMargins(0, 0, -1, -1);
    labelWarningIcon = new QLabel(widgetWarning);
    labelWarningIcon->setObjectName(QStringLiteral("labelWarningIcon"));
    labelWarningIcon->setMaximumSize(32, 32);
    labelWarningIcon->setPixmap(
        referenceEditorIcon(QStringLiteral(":/calibrator/images/warning.png"), 32));
    labelWarningIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    warningLayout->addWidget(labelWarningIcon);
    labelLightSourceMessage = new QLabel(
        linearity ? QStringLiteral(
            "The linearity of this instrument is very stable and normally recalibration is not "
            "necessary.  \nRefer to the User Manual if you are not sure about this step.")
                  : QStringLiteral("A reference light source is required to proceed."),
        widgetWarning);
    labelLightSourceMessage->setObjectName(QStringLiteral("labelLightSourceMessage"));
    labelLightSourceMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    warningLayout->addWidget(labelLightSourceMessage, 1);
    informationLayout->addWidget(widgetWarning);

    groupBoxLightSource = new QGroupBox(QStringLiteral("Light Source"), pageInformation);
    groupBoxLightSource->setObjectName(QStringLiteral("groupBoxLightSource"));
    groupBoxLightSource->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *lightLayout = new QVBoxLayout(groupBoxLightSource);
    auto *lightForm = new QFormLayout;
    labelLightSource = new QLabel(QStringLiteral("Current light source:"), groupBoxLightSource);
    labelLightSource->setObjectName(QStringLiteral("labelLightSource"));
    labelLightSourceName
        = referenceEditorPlainLabel(QStringLiteral("None selected"), groupBoxLightSource);
    labelLightSourceName->setObjectName(QStringLiteral("labelLightSourceName"));
    lightForm->addRow(labelLightSource, labelLightSourceName);
    lightLayout->addLayout(lightForm);
    auto *lightButtons = new QHBoxLayout;
    lightButtons->addStretch();
    pushButtonSelectLightSource = new QPushButton(QStringLiteral("Select"), groupBoxLightSource);
    pushButtonSelectLightSource->setObjectName(QStringLiteral("pushButtonSelectLightSource"));
    lightButtons->addWidget(pushButtonSelectLightSource);
    pushButtonClearLightSource = new QPushButton(QStringLiteral("Clear"), groupBoxLightSource);
    pushButtonClearLightSource->setObjectName(QStringLiteral("pushButtonClearLightSource"));
    lightButtons->addWidget(pushButtonClearLightSource);
    lightLayout->addLayout(lightButtons);
    informationLayout->addWidget(groupBoxLightSource);

    groupBoxInformation = new QGroupBox(QStringLiteral("Instructions"), pageInformation);
    groupBoxInformation->setObjectName(QStringLiteral("groupBoxInformation"));
    groupBoxInformation->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    auto *instructionsLayout = new QHBoxLayout(groupBoxInformation);
    labelIcon = new QLabel(groupBoxInformation);
    labelIcon->setObjectName(QStringLiteral("labelIcon"));
    labelIcon->setMaximumSize(96, 96);
    labelIcon->setPixmap(
        referenceEditorIcon(QStringLiteral(":/calibrator/images/information.png"), 96));
    labelIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    instructionsLayout->addWidget(labelIcon, 0, Qt::AlignTop);
    textEditInstructions = new QTextEdit(groupBoxInformation);
    textEditInstructions->setObjectName(QStringLiteral("textEditInstructions"));
    textEditInstructions->setReadOnly(true);
    textEditInstructions->setFrameShape(QFrame::NoFrame);
    textEditInstructions->setFrameShadow(QFrame::Plain);
    textEditInstructions->setAutoFillBackground(false);
    textEditInstructions->setStyleSheet(QStringLiteral("background:transparent"));
    instructionsLayout->addWidget(textEditInstructions, 1);
    informationLayout->addWidget(groupBoxInformation, 1);
    informationLayout->addStretch();
    stackedWidget->addWidget(pageInformation);
}

// The capture page: the measurement and the meter side by side, the
// capture button, and under them the reference value where there is one.
void ReferenceCalibrationForm::buildCapturePage(QWidget *form)
{
    pageCapture = new QWidget;
    pageCapture->setObjectName(QStringLiteral("pageCapture"));
    auto *captureLayout = new QVBoxLayout(pageCapture);
    auto *captureRow = new QHBoxLayout;
    buildMeasurementColumn(captureRow);
    buildMeterColumn(captureRow);
    toolButtonCapture = new QToolButton(pageCapture);
    toolButtonCapture->setObjectName(QStringLiteral("toolButtonCapture"));
    toolButtonCapture->setText(QStringLiteral("Measure"));
    toolButtonCapture->setIcon(
        QIcon(QStringLiteral(":/calibrator/images/capture_light_64x64.png")));
    toolButtonCapture->setIconSize(QSize(64, 64));
    toolButtonCapture->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    captureRow->addWidget(toolButtonCapture, 0, Qt::AlignTop);
    captureLayout->addLayout(captureRow, 1);

    if (kind != Radiometric)
        buildReferenceEntry(form, captureLayout);
    stackedWidget->addWidget(pageCapture);
}

// What was measured: the message, the range or exposure with the signal
// strength and correction factors, and the reading table where it sits in
// this column (radiometric and absolute).
void ReferenceCalibrationForm::buildMeasurementColumn(QHBoxLayout *captureRow)
{
    bool const range = kind == Range;
    bool const linearity = kind == ExposureLinearity;
    auto *measurementColumn = new QVBoxLayout;
    auto *measurementRow = new QHBoxLayout;
    labelMeasurement = referenceEditorBoldLabel(
        range ? QStringLiteral("Information:") : QStringLiteral("Measurement:"), pageCapture);
    labelMeasurement->setObjectName(QStringLiteral("labelMeasurement"));
    measurementRow->addWidget(labelMeasurement);
    labelMeasurementIcon = new QLabel(pageCapture);
    labelMeasurementIcon->setObjectName(QStringLiteral("labelMeasurementIcon"));
    labelMeasurementIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    labelMeasurementIcon->setPixmap(
        QPixmap(QStringLiteral(":/calibrator/images/warning_14x14.png")));
    measurementRow->addWidget(labelMeasurementIcon);
    labelMeasurementMessage = new QLabel(
        range || linearity
            ? QStringLiteral("Adjust the calibration standard then measure until the indicator is "
                             "in the ideal range.\nA valid measurement is required to proceed.")
            : QStringLiteral(
                "Click on capture to make a measurement.\nA valid measurement is required to "
                "proceed."),
        pageCapture);
    labelMeasurementMessage->setObjectName(QStringLiteral("labelMeasurementMessage"));
    // The reason a capture failed comes from the instrument: never markup.
    labelMeasurementMessage->setTextFormat(Qt::PlainText);
    // A long reason wraps in the room there is: it never widens the
    // editor (and the window) nor moves the buttons at its foot.
    labelMeasurementMessage->setWordWrap(true);
    measurementRow->addWidget(labelMeasurementMessage, 1);
    measurementRow->addStretch();
    measurementColumn->addLayout(measurementRow);
    if (range) {
        labelRange = referenceEditorBoldLabel(QStringLiteral("Range: A"), pageCapture, 16);
        labelRange->setTextFormat(Qt::PlainText);
        labelRange->setObjectName(QStringLiteral("labelRange"));
        measurementColumn->addWidget(labelRange);
    }
    if (linearity) {
        labelExposure
            = referenceEditorBoldLabel(QStringLiteral("Exposure: 100ms"), pageCapture, 16);
        labelExposure->setObjectName(QStringLiteral("labelExposure"));
        measurementColumn->addWidget(labelExposure);
    }
    if (range || linearity)
        buildSignalStrength(measurementColumn);
    if (range)
        buildRangeFactors(measurementColumn);
    if (linearity) {
        tableWidgetStatus = new QTableWidget(10, 3, pageCapture);
        tableWidgetStatus->setObjectName(QStringLiteral("tableWidgetStatus"));
        tableWidgetStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tableWidgetStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
        tableWidgetStatus->setHorizontalHeaderLabels(
            { QStringLiteral("Exposure"), QStringLiteral("Virtual"), QStringLiteral("Factor") });
        measurementColumn->addWidget(tableWidgetStatus, 1);
    }
    QTableWidget *reading = new QTableWidget(8, 1, pageCapture);
    reading->setEditTriggers(QAbstractItemView::NoEditTriggers);
    reading->setSelectionBehavior(QAbstractItemView::SelectRows);
    reading->setHorizontalHeaderLabels({ QStringLiteral("Reading") });
    if (range || linearity) {
        reading->setObjectName(QStringLiteral("tableWidgetReading"));
        tableWidgetReading = reading;
    } else {
        reading->setObjectName(QStringLiteral("tableWidgetStatus"));
        tableWidgetStatus = reading;
        measurementColumn->addWidget(reading, 1);
    }
    captureRow->addLayout(measurementColumn, 1);
}

// The approximate luminance, the signal strength of the reading against
// its ideal band, and the title of the correction factors under them.
void ReferenceCalibrationForm::buildSignalStrength(QVBoxLayout *column)
{
    labelLuminance
        = referenceEditorBoldLabel(QStringLiteral("Aprroximate Luminance: 100fL"), pageCapture, 16);
    labelLuminance->setObjectName(QStringLiteral("labelLuminance"));
    // "Suggested Luminance: ..." with a long value and unit wraps rather
    // than widening the editor past a small screen.
    labelLuminance->setWordWrap(true);
    column->addWidget(labelLuminance);
    auto *line = new QFrame(pageCapture);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    labelSignalStrength = referenceEditorBoldLabel(QStringLiteral("Signal strength:"), pageCapture);
    column->addWidget(labelSignalStrength);
    widgetSignalStrength = new ReadingSignalStrengthWidget(pageCapture);
    widgetSignalStrength->setObjectName(QStringLiteral("widgetSignalStrength"));
    column->addWidget(widgetSignalStrength);
    labelCorrectionFactors
        = referenceEditorBoldLabel(QStringLiteral("Correction factors:"), pageCapture);
    column->addWidget(labelCorrectionFactors);
}

// The range form's correction factors: per range and channel, and the
// overall and chromaticity factors.
void ReferenceCalibrationForm::buildRangeFactors(QVBoxLayout *column)
{
    tableWidgetFactors = new QTableWidget(4, 6, pageCapture);
    tableWidgetFactors->setObjectName(QStringLiteral("tableWidgetFactors"));
    tableWidgetFactors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidgetFactors->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidgetFactors->setHorizontalHeaderLabels(
        { QStringLiteral("Photopic (A)"), QStringLiteral("Photopic (B)"), QStringLiteral("Red (A)"),
          QStringLiteral("Red (B)"), QStringLiteral("Blue (A)"), QStringLiteral("Blue (B)") });
    tableWidgetFactors->setVerticalHeaderLabels(
        { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") });
    column->addWidget(tableWidgetFactors, 1);
    widgetChromaticityFactors = new QWidget(pageCapture);
    widgetChromaticityFactors->setObjectName(QStringLiteral("widgetChromaticityFactors"));
    auto *factorsForm = new QFormLayout(widgetChromaticityFactors);
    lineEditOverall = referenceEditorReadOnlyField(widgetChromaticityFactors, "lineEditOverall");
    factorsForm->addRow(QStringLiteral("Overall:"), lineEditOverall);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Photopic"), widgetChromaticityFactors), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Red"), widgetChromaticityFactors), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Blue"), widgetChromaticityFactors), 0, 2);
    lineEditPhotopic = referenceEditorReadOnlyField(widgetChromaticityFactors, "lineEditPhotopic");
    lineEditRed = referenceEditorReadOnlyField(widgetChromaticityFactors, "lineEditRed");
    lineEditBlue = referenceEditorReadOnlyField(widgetChromaticityFactors, "lineEditBlue");
    grid->addWidget(lineEditPhotopic, 1, 0);
    grid->addWidget(lineEditRed, 1, 1);
    grid->addWidget(lineEditBlue, 1, 2);
    factorsForm->addRow(QStringLiteral("Chromaticity:"), grid);
    column->addWidget(widgetChromaticityFactors);
}

// The meter's set-up and, for the range and exposure linearity forms, the
// reading table under it.
void ReferenceCalibrationForm::buildMeterColumn(QHBoxLayout *captureRow)
{
    bool const range = kind == Range;
    bool const linearity = kind == ExposureLinearity;
    auto *meterColumn = new QVBoxLayout;
    groupBoxSetup = new QGroupBox(pageCapture);
    groupBoxSetup->setObjectName(QStringLiteral("groupBoxSetup"));
    groupBoxSetup->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    auto *setupLayout = new QVBoxLayout(groupBoxSetup);
    labelSetup = referenceEditorBoldLabel(QStringLiteral("Setup:"), groupBoxSetup);
    labelSetup->setObjectName(QStringLiteral("labelSetup"));
    setupLayout->addWidget(labelSetup);
    formLayoutSetup = new QFormLayout;
    formLayoutSetup->setObjectName(QStringLiteral("formLayoutSetup"));
    setupLayout->addLayout(formLayoutSetup);
    setupLayout->addStretch();
    meterColumn->addWidget(groupBoxSetup);
    if (range || linearity) {
        widgetReading = new QWidget(pageCapture);
        widgetReading->setObjectName(QStringLiteral("widgetReading"));
        auto *readingLayout = new QVBoxLayout(widgetReading);
        readingLayout->setContentsMargins(0, 0, 0, 0);
        auto *readingRow = new QHBoxLayout;
        readingRow->addWidget(referenceEditorBoldLabel(QStringLiteral("Reading:"), widgetReading));
        readingRow->addStretch();
        if (range) {
            spinBoxReading = new QSpinBox(widgetReading);
            spinBoxReading->setObjectName(QStringLiteral("spinBoxReading"));
            readingRow->addWidget(spinBoxReading);
        }
        readingLayout->addLayout(readingRow);
        tableWidgetReading->setParent(widgetReading);
        readingLayout->addWidget(tableWidgetReading, 1);
        meterColumn->addWidget(widgetReading, 1);
    }
    captureRow->addLayout(meterColumn, 1);
}

// The measured value and the typed reference with its two units; the
// units' button group belongs to the editor widget.
void ReferenceCalibrationForm::buildReferenceEntry(QWidget *form, QVBoxLayout *captureLayout)
{
    bool const linearity = kind == ExposureLinearity;
    widgetCorrected = new QWidget(pageCapture);
    widgetCorrected->setObjectName(QStringLiteral("widgetCorrected"));
    widgetCorrected->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *correctedLayout = new QVBoxLayout(widgetCorrected);
    auto *line = new QFrame(widgetCorrected);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    correctedLayout->addWidget(line);
    auto *typeRow = new QHBoxLayout;
    labelPhotometricType = referenceEditorBoldLabel(QStringLiteral("Luminance"), widgetCorrected);
    labelPhotometricType->setObjectName(QStringLiteral("labelPhotometricType"));
    typeRow->addWidget(labelPhotometricType);
    labelFactorIcon = new QLabel(widgetCorrected);
    labelFactorIcon->setObjectName(QStringLiteral("labelFactorIcon"));
    labelFactorIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    labelFactorIcon->setPixmap(QPixmap(QStringLiteral(":/calibrator/images/warning_14x14.png")));
    typeRow->addWidget(labelFactorIcon);
    labelFactorMessage
        = new QLabel(ReferenceCalibrationEditor::referencePrompt(kind), widgetCorrected);
    labelFactorMessage->setObjectName(QStringLiteral("labelFactorMessage"));
    // The row's room, whatever the message says: a reason moves and widens
    // nothing; one longer than the room is said whole in its tool tip.
    labelFactorMessage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    labelFactorMessage->setToolTip(labelFactorMessage->text());
    typeRow->addWidget(labelFactorMessage, 1);
    typeRow->addStretch();
    correctedLayout->addLayout(typeRow);
    auto *valueForm = new QFormLayout;
    labelMeasured = new QLabel(QStringLiteral("Measured:"), widgetCorrected);
    labelMeasured->setObjectName(QStringLiteral("labelMeasured"));
    labelMeasuredValue = new QLabel(QStringLiteral("0.00"), widgetCorrected);
    labelMeasuredValue->setObjectName(QStringLiteral("labelMeasuredValue"));
    valueForm->addRow(labelMeasured, labelMeasuredValue);
    labelReference = new QLabel(QStringLiteral("Reference:"), widgetCorrected);
    labelReference->setObjectName(linearity ? QStringLiteral("labelCorrected")
                                            : QStringLiteral("labelReference"));
    auto *entryRow = new QHBoxLayout;
    lineEditCorrection = new QLineEdit(widgetCorrected);
    lineEditCorrection->setObjectName(QStringLiteral("lineEditCorrection"));
    entryRow->addWidget(lineEditCorrection);
    radioButtonUnits1 = new QRadioButton(QStringLiteral("cd/m2(nits)"), widgetCorrected);
    radioButtonUnits1->setObjectName(QStringLiteral("radioButtonUnits1"));
    entryRow->addWidget(radioButtonUnits1);
    auto *separator = new QFrame(widgetCorrected);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    entryRow->addWidget(separator);
    radioButtonUnits2 = new QRadioButton(QStringLiteral("fL"), widgetCorrected);
    radioButtonUnits2->setObjectName(QStringLiteral("radioButtonUnits2"));
    entryRow->addWidget(radioButtonUnits2);
    entryRow->addStretch();
    valueForm->addRow(labelReference, entryRow);
    correctedLayout->addLayout(valueForm);
    buttonGroupUnits = new QButtonGroup(form);
    buttonGroupUnits->setObjectName(QStringLiteral("buttonGroupUnits"));
    buttonGroupUnits->addButton(radioButtonUnits1);
    buttonGroupUnits->addButton(radioButtonUnits2);
    captureLayout->addWidget(widgetCorrected);
}

QTableWidget *ReferenceCalibrationForm::readingTable() const
{
    return tableWidgetReading ? tableWidgetReading : tableWidgetStatus;
}

ReferenceCalibrationEditor::ReferenceCalibrationEditor(
    Application::IApplication *application, QWidget *parent, Colorimeter::CalibrationType type,
    ReferenceCalibrationForm::Kind kind, QString const &title,
    CalibrationStepMachine::Rules const &stepRules)
    : ICalibrationEditor(application, parent, type)
    , m_title(title)
    , m_ui(new ReferenceCalibrationForm)
{
    m_ui->setupUi(this, kind);
    m_machine = std::make_unique<CalibrationStepMachine>(stepRules, m_ui->stackedWidget);
    m_ui->toolButtonCapture->hide();
    if (m_ui->spinBoxReading)
        m_ui->spinBoxReading->setRange(0, 0);
    // A reading number typed beyond the readings stays as typed, refused.
    if (m_ui->spinBoxReading)
        Utils::TypedField::check(m_ui->spinBoxReading);
    m_signalMapper = new QSignalMapper(this);
    m_ui->stackedWidget->setCurrentIndex(0);
    m_controls = new CalibrationEditorControls(this);
    m_controls->setCalibrationEditor(this);
    m_controls->setSupportSkip(false);
    m_ui->stackedWidget->setCurrentIndex(0);
    if (captureAction())
        m_ui->toolButtonCapture->setDefaultAction(captureAction());
    QFont warningFont = m_ui->widgetWarning->font();
    warningFont.setPixelSize(22);
    warningFont.setWeight(75);
    m_ui->widgetWarning->setFont(warningFont);
    QPalette warningPalette = m_ui->widgetWarning->palette();
    warningPalette.setBrush(QPalette::WindowText, QBrush(QColor(QStringLiteral("#797c7c"))));
    m_ui->widgetWarning->setPalette(warningPalette);
    QFont titleFont;
    titleFont.setPixelSize(16);
    titleFont.setWeight(75);
    m_ui->labelTitle->setFont(titleFont);
    if (m_ui->buttonGroupUnits) {
        m_ui->buttonGroupUnits->setExclusive(true);
        m_ui->buttonGroupUnits->setId(m_ui->radioButtonUnits1, 0);
        m_ui->buttonGroupUnits->setId(m_ui->radioButtonUnits2, 1);
        // Kept as typed and checked whole (1e39 stays 1e39, never 139); the
        // message beside the entry says why a text is refused.
        ReferenceCalibrationForm::Kind const kind = m_ui->kind;
        auto *rule = Utils::TypedFieldValidator::custom(
            [kind](QString const &typed) {
                if (typed.trimmed().isEmpty())
                    return referencePrompt(kind);
                return Meter::ValueCheck::text(typed, Meter::ValueCheck::PositiveFloat).refusal();
            },
            this);
        Utils::TypedField::check(m_ui->lineEditCorrection, rule, m_ui->labelFactorMessage);
    }
    m_ui->mainLayout->addWidget(m_controls);
    if (Application::ActivityManager *activities
        = application ? application->activityManager() : nullptr)
        connect(activities, &Application::ActivityManager::stateChanged, this,
                [this](Application::Activity::ActivityState state) {
                    if (state == Application::Activity::Finished)
                        updateState(NoAction);
                });
    connect(m_ui->checkBoxSelectAll, &QCheckBox::toggled, this,
            &ReferenceCalibrationEditor::setSelectAll);
    connect(m_signalMapper, &QSignalMapper::mappedInt, this,
            &ReferenceCalibrationEditor::stepCheckboxToggled);
    if (kind == ReferenceCalibrationForm::Range) {
        connect(m_ui->pushButtonSelectLightSource, &QPushButton::clicked, this,
                &ReferenceCalibrationEditor::selectAllLightSources);
        connect(m_ui->pushButtonClearLightSource, &QPushButton::clicked, this,
                &ReferenceCalibrationEditor::clearAllLightSources);
    } else {
        connect(m_ui->pushButtonSelectLightSource, &QPushButton::clicked, this,
                &ReferenceCalibrationEditor::selectLightSource);
        connect(m_ui->pushButtonClearLightSource, &QPushButton::clicked, this,
                &ReferenceCalibrationEditor::clearLightSource);
    }
    if (m_ui->lineEditCorrection) {
        connect(m_ui->lineEditCorrection, &QLineEdit::textEdited, this,
                &ReferenceCalibrationEditor::correctedValueChanged);
        connect(m_ui->buttonGroupUnits, &QButtonGroup::idClicked, this,
                &ReferenceCalibrationEditor::unitsChanged);
    }
}

ReferenceCalibrationEditor::~ReferenceCalibrationEditor()
{
    delete m_ui;
    m_process.clear();
}

QSharedPointer<Colorimeter::ICalibrationProcess> ReferenceCalibrationEditor::process() const
{
    return m_process;
}

bool ReferenceCalibrationEditor::calibrationSupported()
{
    return m_process && meter() && meter()->isOpen();
}

bool ReferenceCalibrationEditor::canCapture() const
{
    return const_cast<ReferenceCalibrationEditor *>(this)->calibrationSupported()
        && m_machine->page() == CalibrationStepMachine::Capture;
}

bool ReferenceCalibrationEditor::captureRunning() const
{
    Application::ActivityManager *activities
        = application() ? application()->activityManager() : nullptr;
    return activities && activities->runningActivity();
}

bool ReferenceCalibrationEditor::supportsLightSource()
{
    return true;
}

void ReferenceCalibrationEditor::lampDataChanged(bool) { }

void ReferenceCalibrationEditor::setHeldProcess(
    QSharedPointer<Colorimeter::ICalibrationProcess> const &process)
{
    m_process = process;
}

void ReferenceCalibrationEditor::meterChanged(bool attached)
{
    ICalibrationEditor::meterChanged(attached);
    QSharedPointer<Meter::IMeter> const bound = meter();
    if (attached) {
        if (bound) {
            connect(bound.data(), &Meter::IMeter::opened, this,
                    &ReferenceCalibrationEditor::updateMeter);
            connect(bound.data(), &Meter::IMeter::closed, this,
                    &ReferenceCalibrationEditor::updateMeter);
            connect(bound.data(), &Meter::IMeter::busyChanged, m_controls, &QWidget::setDisabled);
            // The driver stores the reading in the step after the meter
            // reports the measurement complete, on the capture thread: while
            // a capture runs, the refresh waits for its end.
            connect(bound.data(), &Meter::IMeter::measureCompleted, this, [this] {
                if (!captureRunning())
                    updateState(NoAction);
            });
        }
    } else {
        if (m_ui->kind != ReferenceCalibrationForm::Range)
            setHeldProcess(QSharedPointer<Colorimeter::ICalibrationProcess>());
        if (bound) {
            disconnect(bound.data(), nullptr, this, nullptr);
            disconnect(bound.data(), nullptr, m_controls, nullptr);
        }
    }
    updateMeter();
}

void ReferenceCalibrationEditor::updateMeter()
{
    if (keepCaptureOnMeterChange()) {
        // The same steps, readings and page, readable while the meter is
        // away; capture and Finish wait for it (calibrationSupported()).
        m_ui->stackedWidget->setEnabled(true);
        updateState(NoAction);
        return;
    }
    bool const range = m_ui->kind == ReferenceCalibrationForm::Range;
    if (!range)
        initializeReadingRows(m_ui->kind == ReferenceCalibrationForm::ExposureLinearity);
    // An empty form layout warns when asked for its first item.
    if (m_ui->formLayoutSetup->count() > 0)
        clearLayout(m_ui->formLayoutSetup);
    m_steps.clear();
    m_machine->restart();
    auto *bundle = dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(meter().data());
    if (range)
        setHeldProcess(bundle ? processOf(bundle)
                              : QSharedPointer<Colorimeter::ICalibrationProcess>());
    else if (bundle)
        setHeldProcess(processOf(bundle));
    if (m_process) {
        m_process->initialize();
        m_steps = m_process->steps();
    }
    processTaken();
    clearCurrentStepIndex();
    m_ui->stackedWidget->setEnabled(calibrationSupported());
    if (range || m_steps.size() == 1)
        m_selectedSteps = m_steps;
    else
        m_selectedSteps.clear();

    // Old boxes leave the mapper and the layout before new ones come.
    while (QLayoutItem *item = m_ui->stepsSelectionLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            m_signalMapper->removeMappings(widget);
            widget->disconnect(m_signalMapper);
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < m_steps.size(); ++i) {
        Meter::CalibrationStepPtr const &step = m_steps.at(i);
        if (!range) {
            auto *box = new QCheckBox(step ? step->title(0) : QString(), m_ui->pageSelectSteps);
            box->setProperty("STEP", QVariant::fromValue(step));
            m_signalMapper->setMapping(box, m_steps.indexOf(step));
            connect(box, &QCheckBox::toggled, m_signalMapper, QOverload<>::of(&QSignalMapper::map));
            m_ui->stepsSelectionLayout->addWidget(box);
        } else if (m_process && initializesEveryStep()) {
            m_process->initialize(step);
        }
        if (step && step->supportsReadings())
            step->clearReadings();
    }
    finishUpdate();
}

void ReferenceCalibrationEditor::setSelectAll(bool toggle)
{
    for (int i = 0; i < m_ui->stepsSelectionLayout->count(); ++i) {
        if (auto *box = qobject_cast<QCheckBox *>(m_ui->stepsSelectionLayout->itemAt(i)->widget()))
            box->setChecked(toggle);
    }
}

void ReferenceCalibrationEditor::stepCheckboxToggled(int)
{
    m_selectedSteps.clear();
    for (int i = 0; i < m_ui->stepsSelectionLayout->count(); ++i) {
        auto *box = qobject_cast<QCheckBox *>(m_ui->stepsSelectionLayout->itemAt(i)->widget());
        if (!box || !box->isChecked())
            continue;
        auto const step = box->property("STEP").value<Meter::CalibrationStepPtr>();
        if (step)
            m_selectedSteps.append(step);
    }
    {
        QSignalBlocker blocker(m_ui->checkBoxSelectAll);
        m_ui->checkBoxSelectAll->setCheckState(m_selectedSteps.isEmpty() ? Qt::Unchecked
                                                   : m_selectedSteps.size() == m_steps.size()
                                                   ? Qt::Checked
                                                   : Qt::PartiallyChecked);
    }
    updateState(NoAction);
}

void ReferenceCalibrationEditor::runLampDialog(bool all)
{
    auto const step = currentStep();
    if (!step || !step->supportsReference())
        return;
    Colorimeter::LampDataPtr chosen;
    {
        SelectLampDataDialog dialog(application(), this, Qt::Dialog);
        dialog.setRadiometricType(step->radiometricType());
        // An expired standard is no reference.
        dialog.setFilterExpired(true);
        if (dialog.layout())
            dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.selectedLampData();
    }
    if (chosen) {
        if (all) {
            for (auto const &selected : qAsConst(m_selectedSteps)) {
                auto *colorimeterStep
                    = qobject_cast<Colorimeter::ICalibrationStep *>(selected.data());
                if (colorimeterStep && colorimeterStep->supportsReference())
                    colorimeterStep->setLampData(chosen);
            }
        } else {
            step->setLampData(chosen);
        }
        if (remembersLampData())
            setSelectedLampData(step->radiometricType(), chosen);
        updateState(NoAction);
    }
    m_ui->widgetWarning->setVisible(!step->lampData());
}

void ReferenceCalibrationEditor::selectLightSource()
{
    runLampDialog(false);
}

void ReferenceCalibrationEditor::selectAllLightSources()
{
    runLampDialog(true);
}

void ReferenceCalibrationEditor::clearLightSource()
{
    auto const step = currentStep();
    if (!step || !step->supportsReference())
        return;
    step->setLampData(Colorimeter::LampDataPtr());
    updateState(NoAction);
    m_ui->widgetWarning->setVisible(!step->lampData());
}

void ReferenceCalibrationEditor::clearAllLightSources()
{
    for (auto const &selected : qAsConst(m_selectedSteps)) {
        auto *colorimeterStep = qobject_cast<Colorimeter::ICalibrationStep *>(selected.data());
        if (colorimeterStep && colorimeterStep->supportsReference())
            colorimeterStep->setLampData(Colorimeter::LampDataPtr());
    }
    updateState(NoAction);
    m_ui->widgetWarning->show();
}

QString ReferenceCalibrationEditor::instructionsText()
{
    return QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
        "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
        "p, li { white-space: pre-wrap; }\n"
        "</style></head><body style=\" font-size:16px; font-weight:400; font-style:normal; "
        "color:#404040;\">\n"
        "<p>Please setup the light source according to the light source User Manual.</p>\n"
        "<ul><li>Align and position the meter with its rubber hood covering and against the "
        "light source exit port.</li>\n"
        "<li>Allow light source warm up time before making a measurement.</li></ul>"
        "</body></html>");
}

void ReferenceCalibrationEditor::setInstructions(Colorimeter::ColorimeterType)
{
    m_ui->textEditInstructions->setHtml(instructionsText());
}

void ReferenceCalibrationEditor::updateSetup()
{
    // An empty form layout warns when asked for its first item.
    if (m_ui->formLayoutSetup->count() > 0)
        clearLayout(m_ui->formLayoutSetup);
    if (!m_process)
        return;
    for (auto const &pair : m_process->setupParameters()) {
        auto *field = referenceEditorPlainLabel(pair.second, m_ui->groupBoxSetup);
        m_ui->formLayoutSetup->addRow(pair.first + QLatin1Char(':'), field);
    }
}

CalibrationStepMachine::Situation ReferenceCalibrationEditor::stepSituation()
{
    auto now = CalibrationStepMachine::Situation::of(
        *this, currentStepIndex(), [this](CalibrationStepMachine::Fact fact) {
            auto const step = currentStep();
            switch (fact) {
            case CalibrationStepMachine::Usable:
                return step && step->captureFailure().isEmpty() && calibrationSupported();
            case CalibrationStepMachine::LightSource:
                return step && step->supportsReference() && step->lampData();
            default:
                return stepFact(fact);
            }
        });
    now.zone = currentZone();
    now.zones = zoneCount();
    return now;
}

void ReferenceCalibrationEditor::updateState(ActionState action)
{
    CalibrationStepMachine::Hooks hooks;
    hooks.situation = [this] { return stepSituation(); };
    hooks.moveTo = [this](int step, int zone) { moveToStep(step, zone); };
    hooks.refresh = [this](CalibrationStepMachine::Page page) {
        if (page == CalibrationStepMachine::Information)
            refreshInformationPage();
        else if (page == CalibrationStepMachine::Capture)
            refreshCapturePage();
    };
    m_machine->run(this, action, hooks);
    updateButtons();
}

void ReferenceCalibrationEditor::moveToStep(int step, int)
{
    setCurrentStepIndex(step);
    updateTitle();
}

void ReferenceCalibrationEditor::refreshCapturePage()
{
    guardCapture(currentStep());
}

bool ReferenceCalibrationEditor::stepFact(CalibrationStepMachine::Fact fact)
{
    Meter::ICalibrationStep *const step = memberStep();
    switch (fact) {
    case CalibrationStepMachine::MemberStep:
        return step;
    case CalibrationStepMachine::ReadingShown:
        return showsTristimulus(currentStep() ? currentStep()->reading() : Meter::IReadingPtr());
    case CalibrationStepMachine::ReadingValid:
        return step && step->isReadingValid();
    case CalibrationStepMachine::ReferenceValid:
        return step && memberReferenceValid();
    default:
        return false;
    }
}

bool ReferenceCalibrationEditor::showsTristimulus(QSharedPointer<Meter::IReading> const &shown)
{
    auto const step = currentStep();
    return step && step->supportsReadings()
        && shown.dynamicCast<Colorimeter::ITristimulusReading>();
}

void ReferenceCalibrationEditor::refreshReferencePage(int readingIndex)
{
    bool const shown = stepFact(CalibrationStepMachine::ReadingShown);
    if (stepFact(CalibrationStepMachine::MemberStep))
        refillReference();
    bool const valid = stepFact(CalibrationStepMachine::ReferenceValid);
    if (shown)
        updateReading(readingIndex);
    m_ui->labelFactorIcon->setVisible(!valid);
    m_ui->labelFactorMessage->setVisible(!valid);
    guardCapture(currentStep());
}

QString ReferenceCalibrationEditor::baseTitle() const
{
    QString text = m_title;
    QPalette palette = m_ui->widgetTitle->palette();
    palette.setBrush(QPalette::Window, QBrush(QColor(QStringLiteral("#808080"))));
    m_ui->widgetTitle->setPalette(palette);
    m_ui->widgetTitle->setAutoFillBackground(true);
    QSharedPointer<Meter::IMeter> const bound = meter();
    if (bound && bound->isOpen())
        text += QStringLiteral(" : %1 - %2")
                    .arg(referenceEditorAsciiField(bound->model()),
                         referenceEditorAsciiField(bound->serialNumber()));
    return text;
}

void ReferenceCalibrationEditor::prepareStep(
    QSharedPointer<Colorimeter::ICalibrationStep> const &step, bool remember)
{
    if (auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(meter().data()))
        setInstructions(Colorimeter::ColorimeterType(colorimeter->meterType()));
    else
        m_ui->textEditInstructions->clear();
    if (remember && step && !step->lampData())
        step->setLampData(selectedLampData(step->radiometricType()));
    if (step)
        connect(step.data(), &Meter::ICalibrationStep::captureFailureChanged, this,
                &ReferenceCalibrationEditor::captureFailureChanged,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void ReferenceCalibrationEditor::refreshInformation()
{
    auto const step = currentStep();
    Colorimeter::LampDataPtr lamp;
    if (step && step->supportsReference()) {
        lamp = step->lampData();
        m_ui->groupBoxLightSource->show();
        m_ui->groupBoxInformation->setVisible(bool(lamp));
    } else {
        m_ui->groupBoxLightSource->hide();
        m_ui->groupBoxInformation->hide();
    }
    m_ui->pushButtonClearLightSource->setEnabled(bool(lamp));
    if (lamp)
        m_ui->labelLightSourceName->setText(lamp->name());
    else
        m_ui->labelLightSourceName->setText(QStringLiteral("No light source selected"));
    m_ui->widgetWarning->setVisible(!lamp);
}

// Units and reference values.

QLocale ReferenceCalibrationEditor::referenceLocale()
{
    return Utils::TypedFieldValidator::numberLocale();
}

QString ReferenceCalibrationEditor::formatReference(double value)
{
    if (std::isnan(value))
        return QString();
    // A suggestion of a million or more is shown with six figures and its
    // power of ten: written out whole it would widen the page past the
    // screen, and no light standard is set that finely.
    if (std::isfinite(value) && std::fabs(value) >= 1.0e6)
        return referenceLocale().toString(value, 'g', 6);
    int decimals = 0;
    if (value < 1.0)
        decimals = 3;
    else if (value < 10.0)
        decimals = 2;
    else if (value < 100.0)
        decimals = 1;
    if (std::isinf(value))
        return referenceLocale().toString(value);
    return referenceLocale().toString(value, 'f', decimals);
}

int ReferenceCalibrationEditor::signalPercent(double counts, double fullScale)
{
    if (!(fullScale > 0.0))
        return 0;
    double const percent = std::ceil(100.0 * counts / fullScale);
    if (std::isnan(percent))
        return 0;
    return int(qBound(0.0, percent, 100.0));
}

int ReferenceCalibrationEditor::bandLow(double low, double fullScale, double scale)
{
    double const value = std::floor(low / fullScale * scale);
    return std::isnan(value) ? 0 : int(qBound(0.0, value, 100.0));
}

int ReferenceCalibrationEditor::bandHigh(double high, double fullScale, double scale)
{
    double const value = std::ceil(high / fullScale * scale);
    return std::isnan(value) ? 0 : int(qBound(0.0, value, 100.0));
}

double ReferenceCalibrationEditor::conversionFactor() const
{
    if (!m_ui->buttonGroupUnits)
        return 1.0;
    QAbstractButton *checked = m_ui->buttonGroupUnits->checkedButton();
    if (!checked)
        return 1.0;
    bool ok = false;
    double const factor = checked->property("Factor").toDouble(&ok);
    return ok && std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

QString ReferenceCalibrationEditor::conversionUnits() const
{
    if (!m_ui->buttonGroupUnits)
        return QString();
    QAbstractButton *checked = m_ui->buttonGroupUnits->checkedButton();
    return checked ? checked->text() : QString();
}

void ReferenceCalibrationEditor::setupUnits(Spectrane::RadiometricType radiometricType)
{
    Spectrane::PhotometricQuantity const choice
        = Spectrane::PhotometricQuantity::of(radiometricType);
    m_ui->labelPhotometricType->setText(choice.name);
    m_ui->radioButtonUnits1->setText(choice.firstUnit);
    m_ui->radioButtonUnits1->setProperty("Factor", 1.0);
    m_ui->radioButtonUnits1->setVisible(!choice.firstUnit.isEmpty());
    m_ui->radioButtonUnits2->setText(choice.secondUnit);
    m_ui->radioButtonUnits2->setProperty("Factor", choice.secondFactor);
    m_ui->radioButtonUnits2->setVisible(!choice.secondUnit.isEmpty());

    QSettings settings;
    settings.beginGroup(unitsGroup());
    QString remembered = settings.value(choice.name, choice.firstUnit).toString();
    settings.endGroup();

    double const stored = storedUnitFactor();
    if (stored > 0.0) {
        bool const second = !choice.secondUnit.isEmpty()
            && qFuzzyCompare(1.0 + choice.secondFactor, 1.0 + stored);
        remembered = second ? choice.secondUnit : choice.firstUnit;
    }
    if (remembered == choice.firstUnit) {
        m_ui->radioButtonUnits1->setChecked(true);
        storeUnit(1.0, choice.firstUnit);
    }
    if (remembered == choice.secondUnit
        && (!choice.secondUnit.isEmpty() || choice.firstUnit.isEmpty())) {
        m_ui->radioButtonUnits2->setChecked(true);
        storeUnit(choice.secondFactor, choice.secondUnit);
    }
    if (!m_ui->buttonGroupUnits->checkedButton())
        m_ui->radioButtonUnits1->setChecked(true);
}

void ReferenceCalibrationEditor::unitsChanged(int)
{
    if (!hasReferenceTarget())
        return;
    if (QAbstractButton *checked = m_ui->buttonGroupUnits->checkedButton()) {
        storeUnit(conversionFactor(), conversionUnits());
        QSettings settings;
        settings.beginGroup(unitsGroup());
        settings.setValue(m_ui->labelPhotometricType->text(), checked->text());
        settings.endGroup();
    }
    updateState(NoAction);
    unitsApplied();
    // The number typed stays and is now read in the new unit: checked again.
    if (!m_ui->lineEditCorrection->text().trimmed().isEmpty())
        correctedValueChanged();
}

QString ReferenceCalibrationEditor::referencePrompt(ReferenceCalibrationForm::Kind kind)
{
    // The linearity editor's message ends with a full stop, the others'
    // without one.
    return kind == ReferenceCalibrationForm::ExposureLinearity
        ? QStringLiteral("Enter a reference value to proceed.")
        : QStringLiteral("Enter a reference value to proceed");
}

// A refused entry stores 0, the reference that is not valid: the way
// forward stays closed, and the message beside it says why instead of
// asking for a value.
void ReferenceCalibrationEditor::correctedValueChanged()
{
    QString const typed = m_ui->lineEditCorrection->text();
    QString const refusal = referenceRefusal(typed);
    Meter::ValueCheck const checked
        = Meter::ValueCheck::text(typed, Meter::ValueCheck::PositiveFloat);
    m_ui->labelFactorMessage->setText(
        refusal.isEmpty() || typed.trimmed().isEmpty() ? referencePrompt(m_ui->kind) : refusal);
    m_ui->labelFactorMessage->setToolTip(m_ui->labelFactorMessage->text());
    setCorrectedValue(refusal.isEmpty() ? checked.value() : 0.0);
}

// A reference is checked as typed and as the number the calibration divides
// by: the value in the meter's own unit (the first choice), which a unit
// of another size can take past what the meter holds.
QString ReferenceCalibrationEditor::referenceRefusal(QString const &typed) const
{
    Meter::ValueCheck const checked
        = Meter::ValueCheck::text(typed, Meter::ValueCheck::PositiveFloat);
    if (!checked.isAccepted())
        return checked.refusal();
    double const factor = conversionFactor();
    Meter::ValueCheck const converted
        = Meter::ValueCheck::number(checked.value() / factor, Meter::ValueCheck::PositiveFloat);
    if (converted.isAccepted())
        return QString();
    return tr("The reference %1 %2 in the meter's unit, %3: %4")
        .arg(typed.trimmed(), conversionUnits(), m_ui->radioButtonUnits1->text(),
             converted.refusal());
}

void ReferenceCalibrationEditor::setCorrectedValue(double value)
{
    if (!hasReferenceTarget())
        return;
    if (!Meter::ValueCheck::number(value, Meter::ValueCheck::PositiveFloat).isAccepted())
        value = 0.0;
    storeReferenceValue(value);
    updateState(NoAction);
}

void ReferenceCalibrationEditor::refillReference()
{
    if (!m_ui->lineEditCorrection->text().isEmpty())
        return;
    double const stored = storedReferenceValue();
    m_ui->lineEditCorrection->setText(stored > 0.0 ? referenceLocale().toString(stored, 'g', 6)
                                                   : QString());
}

void ReferenceCalibrationEditor::clearReferenceEntry()
{
    QSignalBlocker blocker(m_ui->lineEditCorrection);
    m_ui->lineEditCorrection->clear();
    m_ui->labelFactorMessage->setText(referencePrompt(m_ui->kind));
    m_ui->labelFactorMessage->setToolTip(m_ui->labelFactorMessage->text());
}

// The reading table.

void ReferenceCalibrationEditor::initializeReadingRows(bool hideHeader)
{
    QTableWidget *table = m_ui->readingTable();
    table->clear();
    m_readingRows.clear();
    QStringList const titles = { QStringLiteral("Date/Time"),
                                 QStringLiteral("X"),
                                 QStringLiteral("Y"),
                                 QStringLiteral("Z"),
                                 QStringLiteral("x"),
                                 QStringLiteral("y"),
                                 QStringLiteral("CCT (%1K)").arg(QChar(0x00B0)),
                                 QStringLiteral("Exposure (msecs.)"),
                                 QStringLiteral("Sync (Hz.)") };
    for (int row = 0; row < titles.size(); ++row)
        m_readingRows.insert(row, titles.at(row));
    table->setColumnCount(1);
    table->setHorizontalHeaderLabels({ QStringLiteral("M1") });
    if (hideHeader)
        table->horizontalHeader()->hide();
    table->setRowCount(m_readingRows.size());
    table->setVerticalHeaderLabels(m_readingRows.values());
    table->resizeColumnsToContents();
}

void ReferenceCalibrationEditor::fillReadingRows(Colorimeter::IColorimeterReading const &reading)
{
    Spectrane::Tristimulus const t = reading.tristimulus(Spectrane::ColorMatchingFunctionType(0));
    QPointF const xy = t.CIExy();
    QStringList const cells
        = { reading.timeStamp().toString(Qt::TextDate),
            Internal::tristimulusText(t.X()),
            Internal::tristimulusText(t.Y()),
            Internal::tristimulusText(t.Z()),
            Internal::chromaticityText(xy.x()),
            Internal::chromaticityText(xy.y()),
            Internal::temperatureText(t.CCT()),
            Internal::exposureText(reading.exposureTime(0), reading.averageCount(),
                                   int(reading.exposureMode())),
            Internal::syncText(reading.syncFrequency(), int(reading.syncMode())) };
    QTableWidget *table = m_ui->readingTable();
    for (int row = 0; row < cells.size() && row < table->rowCount(); ++row)
        table->setItem(row, 0, new QTableWidgetItem(cells.at(row)));
}

QString ReferenceCalibrationEditor::captureProblem()
{
    if (holdsCapture() && !calibrationSupported())
        return meterAwayText();
    auto const step = currentStep();
    return step ? step->captureFailure() : QString();
}

void ReferenceCalibrationEditor::showReadingWarning(bool show)
{
    if (m_measurementRequest.isEmpty())
        m_measurementRequest = m_ui->labelMeasurementMessage->text();
    QString const problem = captureProblem();
    m_ui->labelMeasurementMessage->setText(problem.isEmpty() ? m_measurementRequest : problem);
    m_ui->labelMeasurementIcon->setVisible(show || !problem.isEmpty());
    m_ui->labelMeasurementMessage->setVisible(show || !problem.isEmpty());
}

bool ReferenceCalibrationEditor::guardCapture(Meter::CalibrationStepPtr const &step)
{
    bool const usable = step && step->captureFailure().isEmpty() && calibrationSupported();
    if (!usable)
        showReadingWarning(true);
    return usable;
}

// Ending.

void ReferenceCalibrationEditor::finish()
{
    if (!canFinish() || !m_process)
        return;
    if (finishSelected(true, Colorimeter::CalibrateMode, m_ui->labelTitle->text()))
        ICalibrationEditor::finish();
}

void ReferenceCalibrationEditor::reset()
{
    if (m_process)
        m_process->resetData();
    ICalibrationEditor::reset();
}

} // namespace Calibrator

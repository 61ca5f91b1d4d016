/*
 * Runs the inspection page of a colorimeter, which judges its wavelength accuracy and its
 * chromaticity against references and writes both as a text report or a PDF. Readings are stored
 * per inspection type, and storing one recomputes the labels of that type. The wavelength check
 * also needs the meter's correction, which arrives later from a device job and triggers the check
 * again. The chromaticity rows are built anew from the stored reading, the chosen unit and the
 * reference fields, so the page and the reports work from the same values. A change of meter or a
 * new job drops the readings, while the reference fields keep their text.
 */
#include "colorimeterinspecteditor.h"
#include "inspectreport.h"

#include <mendora/base/calibrationapplication.h>
#include <mendora/base/icalibrationeditor.h>
#include <mendora/sidebar/selectlampdatadialog.h>

#include <corvane/activities/devicejobs.h>
#include <corvane/shell/iapplication.h>

#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>
#include <colorimeter/iwavelengthcorrection.h>
#include <colorimeter/lampdata.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <core/atomicfile.h>
#include <meter/imeter.h>
#include <numbers/typednumber.h>
#include <numbers/writtenform.h>
#include <spectrane/colorimetry/cct.h>
#include <utils/widgets/elidedlabel.h>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <utils/dialogs/dialogseam.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalMapper>
#include <QTextStream>
#include <QToolButton>

#include <QtNumeric>

#include <cmath>

namespace Calibrator {

namespace {

// Named by hand because editorText() is a free function and has no tr() of the class to supply the
// context. Translations are looked up under exactly this string.
char const *const inspectEditorContext = "Calibrator::ColorimeterInspectEditor";
QString const inspectEditorChecked = QStringLiteral(":/calibrator/InspectChecked");
QString const inspectEditorUnchecked = QStringLiteral(":/calibrator/InspectUnchecked");
// Settings group with one entry per quantity: the key is the quantity's name as labelY shows it,
// the value the text of the unit last clicked. unitsChanged() writes it and initialize() reads it.
QString const inspectEditorUnitsGroup = QStringLiteral("Inspect Photometric Units");
QString const inspectEditorBoxTitle = QStringLiteral("Calibration Inspection");
// The property of a reference field holding the text the editor put there.
char const *const editorShownText = "inspectEditorShownText";

QString editorText(char const *text)
{
    // Looked up at run time; without a translation the source text itself comes back.
    return QCoreApplication::translate(inspectEditorContext, text);
}

// A refused reference as the result quotes it: a long text by its start
// (the field shows it whole), so that the result does not grow with it.
QString inspectQuoted(QString const &text)
{
    // A text of 24 characters is quoted whole, one of 25 as its first 20 and an ellipsis, 21
    // characters in all.
    return text.size() > 24 ? text.left(20) + QChar(0x2026) : text;
}

// Model and serial number are bytes read as text up to the first zero.
QString editorMeterText(QByteArray const &bytes)
{
    // The bytes "AB", zero, "C" read as "AB"; without a zero the whole array is the text, and a
    // leading zero gives an empty one.
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

} // namespace

// The form is set up before anything reaches for its widgets, and the reference fields get their
// checks before their signals are connected. The first display of the inspection type comes last.
ColorimeterInspectEditor::ColorimeterInspectEditor(Application::IApplication *application,
                                                   QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_ColorimeterInspectEditor)
    , m_application(application)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    m_correctionJobs = new Application::DeviceJobs(this);
    // A signal that carries this type through a queued connection needs it registered under its
    // name.
    qRegisterMetaType<Calibrator::InspectType>("Calibrator::InspectType");
    ui->setupUi(this);
    // Room for a result of several lines (a meter's note, a refused
    // reference, those not entered): a reference typed, refused or emptied
    // moves nothing below.
    ui->labelReportResult->setMinimumHeight(7 * ui->labelReportResult->fontMetrics().lineSpacing()
                                            + 2);
    // No reference until one is typed or a light source gives it.
    m_referenceCIEx = m_referenceCIEy = m_referenceY = m_referenceCCT = m_referenceCCTuvDev
        = qQNaN();
    // The lamp choice is hidden from the user, so the lamp type set below is the one the page
    // starts with.
    ui->labelWavelengthLamp->hide();
    ui->comboBoxWavelengthLamp->hide();
    ui->comboBoxWavelengthLamp->addItem(editorText("Helium (He)"));
    m_lampType = Helium;
    setReferenceWavelength(Helium);
    connect(ui->comboBoxWavelengthLamp, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ColorimeterInspectEditor::wavelengthLampIndexChanged);

    // References stay as typed, never clamped or cut to fit ("-1" stays
    // "-1", "1e39" stays "1e39"): one that is none is refused right under
    // its field, and its deviation reads NA, as it does for an empty field.
    // A luminance is bounded as every reference of light is, a colour
    // temperature by the locus it is read on; the deviation from the locus
    // is a distance in the chromaticity plane.
    using Limits = Numbers::TypedNumber::Limits;
    Limits luminance = Limits::luminance();
    luminance.decimals = 10;
    checkReference(ui->lineEditReferenceY, luminance);
    checkReference(
        ui->lineEditReferenceCCT,
        { Spectrane::CCT::lowestTemperature(), Spectrane::CCT::highestTemperature(), 10 });
    checkReference(ui->lineEditReferenceCIEx, Limits::chromaticity());
    checkReference(ui->lineEditReferenceCIEy, Limits::chromaticity());
    checkReference(ui->lineEditReferenceCCTuvDev, Limits::chromaticity());

    // The font is set on each bar as a whole: labels inside inherit what they do not set
    // themselves. Weight 75 is bold on the 0 to 99 scale used here.
    for (QWidget *bar :
         { ui->widgetTitleWavelength, ui->widgetTitleChromaticity, ui->widgetTitleReport }) {
        QFont font = bar->font();
        font.setPixelSize(13);
        font.setWeight(75);
        bar->setFont(font);
    }
    applyColors();

    connectControls();
    // Called directly, because setInspectType() returns early for the type already held and the
    // first state of the buttons, icons and frames would never be shown.
    onInspectType();
}

void ColorimeterInspectEditor::connectControls()
{
    // One mapper turns the clicks of both buttons into a number, which setInspectType(int) casts
    // to InspectType. The ids 0 and 1 given below must therefore stay the enum's values for
    // wavelength and chromaticity.
    auto *mapper = new QSignalMapper(this);
    connect(ui->toolButtonSelectWavelength, &QToolButton::clicked, mapper,
            qOverload<>(&QSignalMapper::map));
    connect(ui->toolButtonSelectChromaticity, &QToolButton::clicked, mapper,
            qOverload<>(&QSignalMapper::map));
    mapper->setMapping(ui->toolButtonSelectWavelength, 0);
    mapper->setMapping(ui->toolButtonSelectChromaticity, 1);
    connect(mapper, &QSignalMapper::mappedInt, this,
            qOverload<int>(&ColorimeterInspectEditor::setInspectType));

    connect(this, &ColorimeterInspectEditor::readingChanged, this,
            &ColorimeterInspectEditor::onReadingChanged);
    // idClicked comes from a click only, not from setChecked(), so the unit that initialize()
    // checks is not written back to the settings as if the user had chosen it.
    connect(ui->buttonGroupUnits, &QButtonGroup::idClicked, this,
            &ColorimeterInspectEditor::unitsChanged);
    connect(ui->pushButtonSelectLightSource, &QPushButton::clicked, this,
            &ColorimeterInspectEditor::selectLightSource);
    connect(ui->pushButtonClearLightSource, &QPushButton::clicked, this,
            &ColorimeterInspectEditor::clearLightSource);
    connect(ui->toolButtonPrintReport, &QToolButton::clicked, this,
            &ColorimeterInspectEditor::generateReport);
    connect(ui->lineEditReferenceY, &QLineEdit::textChanged, this,
            &ColorimeterInspectEditor::setReferenceY);
    connect(ui->lineEditReferenceCIEx, &QLineEdit::textChanged, this,
            &ColorimeterInspectEditor::setReferenceCIEx);
    connect(ui->lineEditReferenceCIEy, &QLineEdit::textChanged, this,
            &ColorimeterInspectEditor::setReferenceCIEy);
    connect(ui->lineEditReferenceCCT, &QLineEdit::textChanged, this,
            &ColorimeterInspectEditor::setReferenceCCT);
    connect(ui->lineEditReferenceCCTuvDev, &QLineEdit::textChanged, this,
            &ColorimeterInspectEditor::setReferenceCCTuvDev);
}

ColorimeterInspectEditor::~ColorimeterInspectEditor()
{
    // Only the struct of pointers is freed here; the widgets it points to are children of this
    // editor and are deleted with it.
    delete ui;
}

InspectType ColorimeterInspectEditor::inspectType() const
{
    return m_inspectType;
}

void ColorimeterInspectEditor::setInspectType(Calibrator::InspectType inspectType)
{
    if (inspectType == m_inspectType)
        return;
    m_inspectType = inspectType;
    onInspectType();
}

void ColorimeterInspectEditor::setInspectType(int inspectType)
{
    setInspectType(InspectType(inspectType));
}

// Shows the held type on buttons, icons and frames. Readings and results are left alone, so
// switching between the two inspections loses nothing that was measured.
void ColorimeterInspectEditor::onInspectType()
{
    if (m_inspectType == Wavelength)
        ui->toolButtonSelectWavelength->setChecked(true);
    else if (m_inspectType == Chromaticity)
        ui->toolButtonSelectChromaticity->setChecked(true);
    ui->toolButtonSelectWavelength->setIcon(
        QIcon(m_inspectType == Wavelength ? inspectEditorChecked : inspectEditorUnchecked));
    ui->toolButtonSelectChromaticity->setIcon(
        QIcon(m_inspectType == Chromaticity ? inspectEditorChecked : inspectEditorUnchecked));
    applyColors();
}

void ColorimeterInspectEditor::applyColors()
{
    for (QWidget *bar :
         { ui->widgetTitleWavelength, ui->widgetTitleChromaticity, ui->widgetTitleReport })
        setColor(bar, QColor(QStringLiteral("#404142")));
    // White unit texts on the dark bar through the palette: a style sheet
    // colour would also whiten the check mark on its white circle, and the
    // chosen unit could not be told apart.
    for (QRadioButton *unit : { ui->radioButtonUnits1, ui->radioButtonUnits2 }) {
        QPalette palette = unit->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        unit->setPalette(palette);
    }
    // Taken from the application's palette and not from the frames, whose colours this method
    // changes: darkening a frame's own colour would make it darker with each call. darker(150)
    // divides the brightness by 1.5, so 240 becomes 160.
    QColor const window = QPalette().brush(QPalette::Window).color();
    QColor const dark = window.darker(150);
    setColor(ui->frameWavelength, m_inspectType == Wavelength ? window : dark);
    setColor(ui->frameChromaticity, m_inspectType == Chromaticity ? window : dark);
}

// Setting colours from here starts no endless round: the new palettes reach the widgets as palette
// changes, not as another style change of this editor.
void ColorimeterInspectEditor::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Under an application style sheet (the calibration program sets one)
    // every move of the editor into another widget restyles its children,
    // and the restyling puts back the palettes they had when first styled,
    // before these colours: white titles on a light bar. Set again.
    if (event->type() == QEvent::StyleChange)
        applyColors();
}

void ColorimeterInspectEditor::setReading(InspectType type, Meter::IReadingPtr reading)
{
    // The same object (a null one when nothing is stored) changes nothing.
    if (m_readings.value(type).data() == reading.data())
        return;
    // Stored before the update, which fetches the reading again through reading(type). A null
    // reading is stored as well and takes the results of its type back to blank or NA.
    m_readings.insert(type, reading);
    onReadingChanged(type);
}

Meter::IReadingPtr ColorimeterInspectEditor::reading(InspectType type) const
{
    return m_readings.value(type);
}

// A closed meter counts as none and gives -1. Every test for type 102 made through this method
// then fails, so a wavelength reading alone yields no text report once the meter is closed.
int ColorimeterInspectEditor::meterType() const
{
    Meter::MeterPtr const held = meter();
    return held && held->isOpen() ? held->meterType() : -1;
}

void ColorimeterInspectEditor::setColor(QWidget *widget, QColor color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    // The colour goes to the role the widget really paints its background with, which need not be
    // Window. A child widget paints no background of its own until auto fill is switched on below,
    // so the palette alone would show nothing.
    palette.setBrush(QPalette::All, widget->backgroundRole(), QBrush(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void ColorimeterInspectEditor::onReadingChanged(Calibrator::InspectType type)
{
    if (type == Chromaticity)
        updateChromaticityResult();
    else if (type == Wavelength)
        updateWavelengthResult();
}

// Called with true once a meter is held and with false while the one being let go is still
// returned by meter(): the disconnect acts on whatever meter() returns at that moment.
void ColorimeterInspectEditor::meterChanged(bool valid)
{
    // What was measured belongs to the meter that measured it.
    clearResults();
    Meter::MeterPtr const held = meter();
    if (held) {
        if (valid) {
            connect(held.data(), &Meter::IMeter::opened, this,
                    &ColorimeterInspectEditor::updateMeter);
            connect(held.data(), &Meter::IMeter::closed, this,
                    &ColorimeterInspectEditor::updateMeter);
            // The page is off for as long as the meter is busy, which includes the correction job
            // that readCorrection() starts.
            connect(held.data(), &Meter::IMeter::busyChanged, this, &QWidget::setDisabled);
        } else {
            // The null signal and slot take off every connection from this meter to the editor at
            // once, so a connection added above needs no counterpart here.
            disconnect(held.data(), nullptr, this, nullptr);
        }
    }
    updateMeter();
}

// Runs when a meter is attached or let go and whenever the held one opens or closes, so each step
// has to cope with no meter and with a closed one.
void ColorimeterInspectEditor::updateMeter()
{
    Meter::MeterPtr const held = meter();
    bool const open = held && held->isOpen();
    // Enabled before readCorrection() is reached: the job makes the meter busy, which disables the
    // page through busyChanged, and enabling it afterwards could undo that.
    setEnabled(open);
    // The quantity and its units follow the open meter's current accessory, so they are set anew
    // here, for a closed or missing meter too.
    initialize();
    ui->frameWavelength->setVisible(held && held->meterType() == 102);
    // A correction belongs to one meter and must not judge a reading of the next. Until the new
    // one arrives the check runs with data.present false.
    m_correction.clear();
    if (!open)
        return;
    if (held->meterType() == 102) {
        readCorrection(held);
        return;
    }
    // The wavelength frame was hidden above for this meter, so a page left on that type moves to
    // the one frame still shown.
    if (m_inspectType == Wavelength) {
        m_inspectType = Chromaticity;
        onInspectType();
    }
}

// The wavelength page.

double ColorimeterInspectEditor::referenceWavelength(WavelengthLampType type) const
{
    // The namespace is needed: without it the name would find this member function, which would
    // call itself without end.
    return Calibrator::referenceWavelength(type);
}

void ColorimeterInspectEditor::setReferenceWavelength(WavelengthLampType type)
{
    // The type is stored before the result is updated, because the check takes its reference from
    // m_lampType and would otherwise judge the reading against the lamp before.
    m_lampType = type;
    ui->labelCentroidDescription->setText(
        editorText("Calculating the centroid at reference value %1 nm")
            .arg(Numbers::TypedNumber::numberText(referenceWavelength(type), 'f', 2)));
    updateWavelengthResult();
}

void ColorimeterInspectEditor::wavelengthLampIndexChanged(int index)
{
    setReferenceWavelength(index == 1 ? Helium : Mercury);
}

void ColorimeterInspectEditor::updateWavelengthResult()
{
    calculateWavelengthDelta(reading(Wavelength));
    ui->labelReportResult->clear();
}

void ColorimeterInspectEditor::resetWavelengthResult()
{
    // The result and the labels are emptied together: a report takes the deviation from
    // m_wavelength but the verdict's words from the label, and the two must speak of the same
    // reading.
    m_wavelength = WavelengthResult();
    ui->labelWavelengthResult->clear();
    ui->labelWavelengthDetails->clear();
    ui->labelIcon->clear();
    ui->labelReportResult->clear();
}

QSharedPointer<Colorimeter::IWavelengthCorrection> ColorimeterInspectEditor::correction() const
{
    return m_correction;
}

// Asks the meter for its correction and returns at once; m_correction stays null until the answer
// comes back. A meter that is no colorimeter is not asked.
void ColorimeterInspectEditor::readCorrection(Meter::MeterPtr const &held)
{
    auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(held.data());
    if (!colorimeter)
        return;
    // The meter may hang: it is asked off the window's thread, and marks
    // itself busy while it is (the page goes off, the window names it).
    QWeakPointer<Meter::IMeter> const asked = held;
    // The job holds a shared pointer to the meter, which keeps the raw colorimeter pointer to the
    // same object valid while it runs. The answer holds only a weak one and does not keep a
    // released meter alive.
    m_correctionJobs->run(
        held,
        [held, colorimeter] {
            // Tested when the job runs, not when it is queued, since the meter may have been
            // closed in between. It then answers with a null correction.
            return held->isOpen() ? colorimeter->wavelengthCorrection(0)
                                  : QSharedPointer<Colorimeter::IWavelengthCorrection>();
        },
        [this, asked](QSharedPointer<Colorimeter::IWavelengthCorrection> const &found) {
            // An answer for a meter no longer held, or closed meanwhile, is
            // dropped: the page asked again when it changed.
            Meter::MeterPtr const now = meter();
            if (!now || now != asked.toStrongRef() || !now->isOpen())
                return;
            m_correction = found;
            // A wavelength reading taken before the answer is checked again
            // with the correction.
            if (reading(Wavelength))
                updateWavelengthResult();
        });
}

// Gives the counts with negative values raised to 0, so { -4, 0, 17 } becomes { 0, 0, 17 }.
// Without a reading the vector is empty.
QVector<int>
ColorimeterInspectEditor::rawPixels(QSharedPointer<Colorimeter::IColorimeterReading> reading) const
{
    if (!reading)
        return {};
    QVector<int> pixels = reading->pixels(Colorimeter::PixelDataType(2));
    for (int &value : pixels)
        value = qMax(value, 0);
    return pixels;
}

// Gathers the spectrum, the pixel counts and the correction's band into plain data for
// checkWavelength(), which judges without access to the meter or the page.
void ColorimeterInspectEditor::calculateWavelengthDelta(QSharedPointer<Meter::IReading> reading)
{
    // Emptied first, so that every early return below leaves a blank result and not the verdict of
    // the reading before.
    resetWavelengthResult();
    auto const spectral = reading.dynamicCast<Colorimeter::ISpectralReading>();
    if (!spectral)
        return;
    QSharedPointer<Spectrane::Spectrum> const spectrum = spectral->spectrum();
    if (!spectrum)
        return;
    // A spectral reading that is no IColorimeterReading casts to null here and gives no pixels;
    // the check still runs, with an empty vector.
    QVector<int> const pixels = rawPixels(reading.dynamicCast<Colorimeter::IColorimeterReading>());
    WavelengthCorrectionData data;
    // Whether a correction exists and whether it has a band are told apart: with a correction but
    // no band for this model, present is true and hasBand keeps its starting value.
    data.present = !m_correction.isNull();
    Meter::MeterPtr const held = meter();
    // The band depends on the held meter's model: without a meter there is
    // none to ask for.
    if (m_correction && held) {
        data.centreWavelengths = m_correction->centerWavelengthMap();
        short halfWidth = 3;
        QSharedPointer<Colorimeter::WavelengthCorrectionBand> const band
            = m_correction->primaryWavelengthBand(held->modelNumber(), halfWidth);
        // Taken after the call that was given the variable, so a width the call leaves in it is
        // the one used, else the 3 it started with.
        data.halfWidth = halfWidth;
        if (band) {
            data.hasBand = true;
            data.lowerPixel = band->lowerPixel();
            data.upperPixel = band->upperPixel();
            data.peakWavelength = band->peakWavelength();
        }
    }
    WavelengthResult const result
        = checkWavelength(spectrum.data(), pixels, data, referenceWavelength(m_lampType));
    showWavelengthResult(result);
}

// Judges a spectrum by its centroid near the reference alone, without pixels or correction. An
// absent or invalid spectrum leaves the result blank.
void ColorimeterInspectEditor::calculateCentroid(QSharedPointer<Spectrane::Spectrum> spectrum,
                                                 bool showDeviation)
{
    resetWavelengthResult();
    if (!spectrum || !spectrum->isValid())
        return;
    double const reference = referenceWavelength(m_lampType);
    SpectralCentroid const centroid = spectralCentroid(*spectrum, reference);
    if (!centroid.found) {
        // Set here and not through showWavelengthResult(), whose words for this outcome are
        // different. A report quotes the label, so it repeats the text set below.
        m_wavelength.outcome = WavelengthOutcome::WeakPeak;
        QString const icon = QStringLiteral("error.png");
        ui->labelIcon->setPixmap(QPixmap(QStringLiteral(":/colorimeter/icons/images/") + icon));
        ui->labelIcon->setProperty("iconName", icon);
        ui->labelWavelengthResult->setText(
            editorText("Invalid measurement spectrum is encountered."));
        return;
    }
    double const deviation = std::fabs(reference - centroid.wavelength);
    WavelengthResult result;
    result.deviation = deviation;
    result.outcome = wavelengthVerdict(deviation);
    showWavelengthResult(result);
    // Replaces the details just shown, which give the size only, by the signed difference. With a
    // reference of 500.00, a centroid of 500.30 is judged by 0.30 and shown as -0.30.
    ui->labelWavelengthDetails->setText(
        editorText("Wavelength deviation is %1 nm.")
            .arg(Numbers::TypedNumber::numberText(reference - centroid.wavelength, 'f', 2)));
    ui->labelWavelengthDetails->setVisible(showDeviation);
}

// Expects the labels to have been emptied by resetWavelengthResult(): for an outcome that placed
// no line it leaves the details untouched.
void ColorimeterInspectEditor::showWavelengthResult(WavelengthResult const &result)
{
    QString icon;
    QString text;
    // There is no default branch, so an outcome added to the enum needs its own case or it is
    // shown without icon and text.
    switch (result.outcome) {
    case WavelengthOutcome::Blank:
        return;
    case WavelengthOutcome::WeakPeak:
        icon = QStringLiteral("error.png");
        text = editorText("Peak does not meet peak/valley ratio requirements.");
        break;
    case WavelengthOutcome::InvalidConfiguration:
        icon = QStringLiteral("error.png");
        text = editorText("Invalid configuration is encountered.");
        break;
    case WavelengthOutcome::NoLineInBand:
        icon = QStringLiteral("error.png");
        text = editorText("There is no line in the band: the wavelength cannot be measured.");
        break;
    case WavelengthOutcome::WithinSpecification:
        icon = QStringLiteral("thumbs_up.png");
        text = editorText("Wavelength accuracy is within factory specifications.");
        break;
    case WavelengthOutcome::OutsideSpecification:
        icon = QStringLiteral("warning.png");
        text = editorText("Wavelength accuracy does not meet factory specifications.");
        break;
    case WavelengthOutcome::Recalibrate:
        icon = QStringLiteral("thumbs_down.png");
        text = editorText("Reduced wavelength accuracy, unit should be recalibrated.");
        break;
    }
    m_wavelength = result;
    ui->labelIcon->setPixmap(QPixmap(QStringLiteral(":/colorimeter/icons/images/") + icon));
    // A pixmap does not tell which file it was loaded from, so the icon's name is kept beside it
    // as a property.
    ui->labelIcon->setProperty("iconName", icon);
    ui->labelWavelengthResult->setText(text);
    if (placesTheLine(result.outcome)) {
        ui->labelWavelengthDetails->show();
        ui->labelWavelengthDetails->setText(
            editorText("Wavelength deviation is %1 nm.")
                .arg(Numbers::TypedNumber::numberText(m_wavelength.deviation, 'f', 2)));
    }
}

// The chromaticity page.

Spectrane::RadiometricType ColorimeterInspectEditor::radiometricType() const
{
    Meter::MeterPtr const held = meter();
    // Without a meter the cast of a null pointer gives null, and the test below stops there before
    // it would ask the meter whether it is open.
    auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(held.data());
    if (!colorimeter || !held->isOpen())
        return Spectrane::RadiometricType(-1);
    return colorimeter->primaryAccessoryRadiometricType(colorimeter->currentPrimaryAccessory());
}

void ColorimeterInspectEditor::initialize()
{
    Spectrane::PhotometricQuantity const units = photometricUnits(radiometricType());
    ui->labelY->setText(units.name);
    // Noted before the buttons are touched: a unit already checked carries over to the new
    // quantity, and the saved one counts only when no button was checked.
    bool const wasSelected = ui->buttonGroupUnits->checkedButton() != nullptr;
    ui->buttonGroupUnits->setId(ui->radioButtonUnits1, 0);
    ui->radioButtonUnits1->setText(units.firstUnit);
    ui->radioButtonUnits1->setProperty("Factor", 1.0);
    ui->radioButtonUnits1->setVisible(!units.firstUnit.isEmpty());
    ui->buttonGroupUnits->setId(ui->radioButtonUnits2, 1);
    ui->radioButtonUnits2->setText(units.secondUnit);
    ui->radioButtonUnits2->setProperty("Factor", units.secondFactor);
    ui->radioButtonUnits2->setVisible(!units.secondUnit.isEmpty());

    QSettings settings;
    settings.beginGroup(inspectEditorUnitsGroup);
    QString unit = settings.value(units.name, units.firstUnit).toString();
    settings.endGroup();
    // A quantity with one unit never checks the hidden second button.
    bool const twoUnits = !units.secondUnit.isEmpty();
    if (wasSelected) {
        // The properties already hold the new factors, so the factor of the checked button tells
        // which button it is. With a second factor of 0.5 the second button compares 1.5 with 1.5
        // and keeps the second unit, the first compares 1.5 with 2.0 and keeps the first. Adding
        // 1.0 is needed because qFuzzyCompare() does not work near zero.
        unit = twoUnits && qFuzzyCompare(1.0 + units.secondFactor, 1.0 + conversionFactor())
            ? units.secondUnit
            : units.firstUnit;
    }
    if (unit == units.firstUnit)
        ui->radioButtonUnits1->setChecked(true);
    else if (twoUnits && unit == units.secondUnit)
        ui->radioButtonUnits2->setChecked(true);
    // A saved text that names neither unit checks nothing above, and the first unit is then taken.
    if (!ui->buttonGroupUnits->checkedButton())
        ui->radioButtonUnits1->setChecked(true);
}

// Turns a value in the first unit into the checked one: with a factor of 0.5, 100 becomes 50.
// Without a checked button or a factor the value stays as it is.
double ColorimeterInspectEditor::conversionFactor() const
{
    QAbstractButton *selected = ui->buttonGroupUnits->checkedButton();
    if (!selected)
        return 1.0;
    QVariant const factor = selected->property("Factor");
    return factor.isValid() ? factor.toDouble() : 1.0;
}

double ColorimeterInspectEditor::conversionFactor(int id) const
{
    QAbstractButton *button = ui->buttonGroupUnits->button(id);
    if (!button)
        return 1.0;
    QVariant const factor = button->property("Factor");
    return factor.isValid() ? factor.toDouble() : 1.0;
}

QString ColorimeterInspectEditor::conversionUnits() const
{
    QAbstractButton *selected = ui->buttonGroupUnits->checkedButton();
    return selected ? selected->text() : QString();
}

double ColorimeterInspectEditor::defaultReferenceY() const
{
    return defaultReferenceLuminance(meterType() == 102);
}

// Compared with the default in both units, because the new button is already checked when
// unitsChanged() asks while the field still holds the old unit's number. With a default of 100 and
// a second factor of 0.5, both 100 and 50 count as unchanged; an empty field counts as changed.
bool ColorimeterInspectEditor::hasReferenceYChanged() const
{
    QString const text = ui->lineEditReferenceY->text();
    return text != Numbers::TypedNumber::numberText(conversionFactor(0) * defaultReferenceY())
        && text != Numbers::TypedNumber::numberText(defaultReferenceY() * conversionFactor(1));
}

void ColorimeterInspectEditor::lampDataChanged(bool present)
{
    Colorimeter::LampDataPtr const source = present ? lampData() : Colorimeter::LampDataPtr();
    ui->pushButtonClearLightSource->setEnabled(!source.isNull());
    // A light source supplies chromaticity and temperature only, so Y goes back to the default in
    // the chosen unit whether a source was set or cleared, in place of a typed value.
    m_referenceY = conversionFactor() * defaultReferenceY();
    if (!source) {
        ui->labelLightSourceName->setText(editorText("No light source selected"));
        // Zeros and not NaN: showReference() skips a NaN, and the fields would go on showing the
        // values of the light source just cleared.
        m_referenceCIEx = m_referenceCIEy = m_referenceCCT = m_referenceCCTuvDev = 0.0;
    } else {
        ui->labelLightSourceName->setText(source->name());
        ChromaticityValues const values = chromaticityOf(
            source->spectrum().tristimulus(Spectrane::ColorMatchingFunctionType(0)));
        m_referenceCIEx = values.x;
        m_referenceCIEy = values.y;
        m_referenceCCT = values.cct;
        m_referenceCCTuvDev = values.uvDeviation;
    }
    updateReference();
    updateChromaticityResult();
}

// Each new text comes back through textChanged into the setter of its field, so the member ends up
// with the number as shown: 0.312713 is shown and then kept as 0.3127. A setter changes its own
// member only, so the values still to be shown are not disturbed.
void ColorimeterInspectEditor::updateReference()
{
    showReference(ui->lineEditReferenceCIEx, m_referenceCIEx, 'f', 4);
    showReference(ui->lineEditReferenceCIEy, m_referenceCIEy, 'f', 4);
    showReference(ui->lineEditReferenceY, m_referenceY, 'g', 6);
    showReference(ui->lineEditReferenceCCT, m_referenceCCT, 'f', 0);
    showReference(ui->lineEditReferenceCCTuvDev, m_referenceCCTuvDev, 'f', 4);
}

void ColorimeterInspectEditor::checkReference(QLineEdit *field,
                                              Numbers::TypedNumber::Limits const &limits)
{
    // The rule outlives this call and so holds its own copy of the limits. A text the editor put
    // there itself passes without them, such as the 0 shown as CCT when no light source is
    // selected.
    auto rule = [field, limits](QString const &text) {
        if (text.isEmpty() || text == field->property(editorShownText).toString())
            return QString();
        return Numbers::TypedNumber::refusal(text, limits);
    };
    Utils::TypedField::check(field, Utils::TypedFieldValidator::custom(rule, this));
}

void ColorimeterInspectEditor::showReference(QLineEdit *field, double value, char format,
                                             int precision)
{
    // A reference the editor has no value for keeps what the field holds.
    if (std::isnan(value))
        return;
    QString const text = Numbers::TypedNumber::numberText(value, format, precision);
    // The property goes first: setText() sets off the field's check and the setter at once, and
    // both have to find the text already marked as the editor's own.
    field->setProperty(editorShownText, text);
    field->setText(text);
}

void ColorimeterInspectEditor::startJob()
{
    clearResults();
}

void ColorimeterInspectEditor::clearResults()
{
    // Cleared before the two results are redone, since the chromaticity rows look the reading up
    // again and would otherwise show the old one.
    m_readings.clear();
    resetWavelengthResult();
    updateChromaticityResult();
}

// Builds the five rows afresh on each call and stores nothing. NaN stands for a missing number and
// carries through the subtraction, so a row lacking either side has no deviation.
QList<ReportRow> ColorimeterInspectEditor::chromaticityRows() const
{
    double const none = qQNaN();
    auto const tristimulusReading
        = reading(Chromaticity).dynamicCast<Colorimeter::ITristimulusReading>();
    // Only a reading of this meter is measured; a reading far from the
    // Planckian locus has no temperature and no uv deviation.
    bool const read = !tristimulusReading.isNull();
    ChromaticityValues measured;
    if (read) {
        measured = chromaticityOf(
            tristimulusReading->tristimulus(Spectrane::ColorMatchingFunctionType(0)));
        // Only Y has a unit to convert; x, y, CCT and the uv deviation do not change with the
        // scale of the light.
        measured.Y *= conversionFactor();
    }
    bool const temperature = read && measured.hasTemperature;
    struct Quantity
    {
        QString name;
        double measured;
        QLineEdit const *reference;
        char format;
        int precision;
    };
    // The order is fixed: updateChromaticityResult() pairs the rows with its label arrays by
    // index, so a row added or moved here must be added or moved there too.
    Quantity const quantities[] = {
        { yRowName(), read ? measured.Y : none, ui->lineEditReferenceY, 'g', 6 },
        { QStringLiteral("CIE x"), read ? measured.x : none, ui->lineEditReferenceCIEx, 'f', 4 },
        { QStringLiteral("CIE y"), read ? measured.y : none, ui->lineEditReferenceCIEy, 'f', 4 },
        { QStringLiteral("CCT (%1)").arg(QStringLiteral("%1K").arg(QChar(0x00B0))),
          temperature ? measured.cct : none, ui->lineEditReferenceCCT, 'f', 0 },
        { QStringLiteral("uv Deviation"), temperature ? measured.uvDeviation : none,
          ui->lineEditReferenceCCTuvDev, 'f', 4 },
    };
    QList<ReportRow> rows;
    for (Quantity const &quantity : quantities) {
        ReportRow row;
        row.name = quantity.name;
        row.format = quantity.format;
        row.precision = quantity.precision;
        row.measured = quantity.measured;
        // A reference not entered or refused is none: no deviation.
        row.reference = Utils::TypedFieldValidator::numberOf(quantity.reference);
        if (!std::isnan(row.reference))
            row.referenceDecimals = Numbers::TypedNumber::read(quantity.reference->text()).decimals;
        // Measured minus reference, so a measured x of 0.3150 against 0.3127 gives 0.0023 and a
        // reading below its reference gives a negative number.
        row.deviation = row.measured - row.reference;
        rows << row;
    }
    return rows;
}

void ColorimeterInspectEditor::updateChromaticityResult()
{
    // The page's numbers in the form of its reference fields; the reports
    // write the same values in theirs (inspectionResult()).
    QList<ReportRow> const rows = chromaticityRows();
    auto shown = [](double value, ReportRow const &row) {
        return std::isfinite(value)
            ? Numbers::TypedNumber::numberText(value, row.format, row.precision)
            : QStringLiteral("NA");
    };
    QLabel *const measured[] = { ui->labelMeasuredY, ui->labelMeasuredCIEx, ui->labelMeasuredCIEy,
                                 ui->labelMeasuredCCT, ui->labelMeasuredCCTuvDev };
    QLabel *const deviations[] = { ui->labelDeltaY, ui->labelDeltaCIEx, ui->labelDeltaCIEy,
                                   ui->labelDeltaCCT, ui->labelDeltaCCTuvDev };
    // Both label arrays hold five entries in the order of chromaticityRows(); a sixth row would
    // read past their end.
    for (int i = 0; i < rows.size(); ++i) {
        measured[i]->setText(shown(rows.at(i).measured, rows.at(i)));
        deviations[i]->setText(shown(rows.at(i).deviation, rows.at(i)));
    }
    ui->labelReportResult->clear();
    ui->labelReportResult->setText(chromaticityProblems().join(QLatin1Char('\n')));
    // The result keeps the room it once took: a reference typed, refused or
    // emptied after it moves nothing below.
    QLabel *result = ui->labelReportResult;
    result->setMinimumHeight(
        qMax(result->minimumHeight(), result->heightForWidth(result->width())));
}

// Gives one line for each cause of an NA: first the reading, then the refused references in the
// order of the fields, and last a single line for the empty ones. With written set, the reasons
// are worded for a report.
QStringList ColorimeterInspectEditor::chromaticityProblems(bool written) const
{
    QStringList problems;
    auto const tristimulusReading
        = reading(Chromaticity).dynamicCast<Colorimeter::ITristimulusReading>();
    if (!tristimulusReading)
        problems << editorText("No chromaticity was measured on this meter: the measured values "
                               "and deviations are NA.");
    else if (!chromaticityOf(
                  tristimulusReading->tristimulus(Spectrane::ColorMatchingFunctionType(0)))
                  .hasTemperature)
        problems << editorText("The measured chromaticity lies too far from the Planckian locus "
                               "for a correlated colour temperature: CCT and uv deviation are NA.");
    struct Field
    {
        QString name;
        QLineEdit const *edit;
    };
    // The first name is read from the label because the quantity changes with the meter's
    // accessory.
    Field const fields[] = { { ui->labelY->text(), ui->lineEditReferenceY },
                             { QStringLiteral("CIE x"), ui->lineEditReferenceCIEx },
                             { QStringLiteral("CIE y"), ui->lineEditReferenceCIEy },
                             { QStringLiteral("CCT"), ui->lineEditReferenceCCT },
                             { QStringLiteral("uv Deviation"), ui->lineEditReferenceCCTuvDev } };
    QStringList missing;
    for (Field const &field : fields) {
        // A report keeps the reason's numbers with a point.
        QString const refused = written
            ? Numbers::WrittenForm::numbers(Utils::TypedField::refusal(field.edit))
            : Utils::TypedField::refusal(field.edit);
        // Emptiness is tested first, so an empty field is listed as not entered and never quoted
        // as refused.
        if (field.edit->text().isEmpty())
            missing << field.name;
        else if (!refused.isEmpty())
            problems << editorText("The reference %1 \"%2\" is refused: %3 Its deviation is NA.")
                            .arg(field.name, inspectQuoted(field.edit->text()), refused);
    }
    // Empty x and y fields give "No reference entered for CIE x, CIE y: their deviations are NA.";
    // a single one gives "its deviation is".
    if (!missing.isEmpty())
        problems << editorText("No reference entered for %1: %2 NA.")
                        .arg(missing.join(QStringLiteral(", ")),
                             missing.size() == 1 ? editorText("its deviation is")
                                                 : editorText("their deviations are"));
    return problems;
}

void ColorimeterInspectEditor::resetChromaticityResult()
{
    ui->labelReportResult->clear();
}

void ColorimeterInspectEditor::unitsChanged(int)
{
    if (QAbstractButton *selected = ui->buttonGroupUnits->checkedButton()) {
        QSettings settings;
        settings.beginGroup(inspectEditorUnitsGroup);
        // The label holds the quantity's name that initialize() put there, which is the key it
        // reads the unit back by.
        settings.setValue(ui->labelY->text(), selected->text());
        settings.endGroup();
    }
    // Only the default follows the unit, as from 100 to 50 with a factor of 0.5. A reference the
    // user typed stays the number it is and is compared in the unit now chosen.
    if (!hasReferenceYChanged()) {
        m_referenceY = conversionFactor() * defaultReferenceY();
        updateReference();
    }
    updateChromaticityResult();
}

// A reference not entered or refused is none (NaN): its deviation reads NA
// and the page says why.
void ColorimeterInspectEditor::setReferenceY(QString)
{
    // Read from the field and not from the text passed in, because numberOf() takes the field's
    // own check into account.
    m_referenceY = Utils::TypedFieldValidator::numberOf(ui->lineEditReferenceY);
    updateChromaticityResult();
}

void ColorimeterInspectEditor::setReferenceCIEx(QString)
{
    m_referenceCIEx = Utils::TypedFieldValidator::numberOf(ui->lineEditReferenceCIEx);
    updateChromaticityResult();
}

void ColorimeterInspectEditor::setReferenceCIEy(QString)
{
    m_referenceCIEy = Utils::TypedFieldValidator::numberOf(ui->lineEditReferenceCIEy);
    updateChromaticityResult();
}

void ColorimeterInspectEditor::setReferenceCCT(QString)
{
    m_referenceCCT = Utils::TypedFieldValidator::numberOf(ui->lineEditReferenceCCT);
    updateChromaticityResult();
}

void ColorimeterInspectEditor::setReferenceCCTuvDev(QString)
{
    m_referenceCCTuvDev = Utils::TypedFieldValidator::numberOf(ui->lineEditReferenceCCTuvDev);
    updateChromaticityResult();
}

void ColorimeterInspectEditor::selectLightSource()
{
    SelectLampDataDialog dialog(m_application, this, Qt::Dialog);
    dialog.setRadiometricType(radiometricType());
    if (dialog.layout())
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (Utils::dialogSeam().runDialog(&dialog) != QDialog::Accepted)
        return;
    // The present light source is cleared only once a lamp was really chosen, so cancelling, or
    // accepting without a selection, keeps the references.
    Colorimeter::LampDataPtr const selected = dialog.selectedLampData();
    if (!selected)
        return;
    clearLightSource();
    setLampData(selected);
}

void ColorimeterInspectEditor::clearLightSource()
{
    setLampData(Colorimeter::LampDataPtr());
}

// Reports.

QString ColorimeterInspectEditor::formatHeader(QString const &text) const
{
    return reportHeader(text);
}

QString ColorimeterInspectEditor::formatFooter(QString const &text) const
{
    return reportFooter(text);
}

QString ColorimeterInspectEditor::logFileName() const
{
    // Without a name for the meter the file name is empty too, and not a bare "Inspect.txt" that
    // different meters would share.
    QString const name = ICalibrationEditor::meterFileName(meter());
    return name.isEmpty() ? QString() : QStringLiteral("Inspect%1.txt").arg(name);
}

QString ColorimeterInspectEditor::pdfFileName() const
{
    QString const name = ICalibrationEditor::meterFileName(meter());
    return name.isEmpty() ? QString() : QStringLiteral("Inspect%1.pdf").arg(name);
}

QString ColorimeterInspectEditor::storageFolder() const
{
    QString const base = m_application
        ? m_application->namedPath(CalibrationApplication::storageName())
        : QString();
    return ICalibrationEditor::meterStoragePath(meter(), base);
}

// Creates the folder when it is missing, so asking for the path already touches the disk. An empty
// string means no folder, no file name or a folder that could not be made.
QString ColorimeterInspectEditor::logFilePath(QString const &fileName) const
{
    QString const folder = storageFolder();
    if (folder.isEmpty() || fileName.isEmpty())
        return QString();
    if (!QDir().mkpath(folder))
        return QString();
    return QDir::cleanPath(folder + QDir::separator() + fileName);
}

bool ColorimeterInspectEditor::appendLog(QByteArray const &data, QString &path, int)
{
    return ICalibrationEditor::appendToLog(storageFolder(), logFileName(), data, &path);
}

QString ColorimeterInspectEditor::yRowName() const
{
    return QStringLiteral("%1 (%2)").arg(ui->labelY->text(), conversionUnits());
}

// Collects what the page holds into plain data, from which the text report and the PDF are both
// written.
InspectionResult ColorimeterInspectEditor::inspectionResult() const
{
    InspectionResult result;
    Meter::MeterPtr const held = meter();
    result.model = held ? editorMeterText(held->model()) : QString();
    result.serialNumber = held ? editorMeterText(held->serialNumber()) : QString();
    // Every inspection of this job on this meter: the readings go when
    // another meter is held or a job starts (startJob()).
    result.wavelength = !reading(Wavelength).isNull();
    result.spectralMeter = meterType() == 102;
    result.lampName = ui->comboBoxWavelengthLamp->currentText();
    result.reference = referenceWavelength(m_lampType);
    // The deviation in the next field is a measured one only when this is true; an outcome that
    // placed no line has none to report.
    result.wavelengthMeasured = placesTheLine(m_wavelength.outcome);
    result.deviation = m_wavelength.deviation;
    // A reading the page could not judge at all leaves it blank.
    result.wavelengthVerdict = m_wavelength.outcome == WavelengthOutcome::Blank
        ? editorText("No spectrum was measured.")
        : ui->labelWavelengthResult->text();
    // True for any stored reading, even one without tristimulus values: the section is then
    // written with NA in its rows and the reason below.
    result.chromaticity = !reading(Chromaticity).isNull();
    result.yLabel = yRowName();
    result.rows = chromaticityRows();
    result.chromaticityReasons = chromaticityProblems(true);
    return result;
}

QString ColorimeterInspectEditor::reportText() const
{
    bool const spectral = meterType() == 102;
    bool const hasWavelength = !reading(Wavelength).isNull();
    bool const hasChromaticity = !reading(Chromaticity).isNull();
    // A chromaticity reading is enough by itself, while a wavelength reading counts only with an
    // open meter of type 102. An empty text tells generateReport() that there is nothing to write.
    if (!(hasChromaticity || (spectral && hasWavelength)))
        return QString();
    InspectReport const report(inspectionResult());
    return formatHeader(report.title()) + report.body()
        + formatFooter(InspectReport::completion(m_clock()));
}

void ColorimeterInspectEditor::generateReport()
{
    QString const text = reportText();
    if (text.isEmpty()) {
        Utils::tell(this, QMessageBox::Information, inspectEditorBoxTitle,
                    QStringLiteral("There is no valid report to generate"));
        return;
    }
    QByteArray buffer;
    {
        // The stream writes into the buffer through a pointer, so it is flushed and gone before
        // the buffer is handed on.
        QTextStream stream(&buffer, QIODevice::WriteOnly);
        // The row for CCT has a degree sign in its name, which a codec taken from the locale might
        // not be able to write.
        stream.setCodec("UTF-8");
        stream << text;
        stream.flush();
    }
    QString path;
    bool const written = appendLog(buffer, path);
    ui->labelReportResult->clear();
    if (!written) {
        // Nothing was written: say so, and name the file it was meant for.
        QString const target = path.isEmpty() ? logFileName() : path;
        QString const message = target.isEmpty()
            ? editorText("The inspection report could not be written: the meter has no "
                         "instrument folder.")
            : editorText("The inspection report could not be written to %1.")
                  .arg(QDir::toNativeSeparators(target));
        ui->labelReportResult->setText(message);
        Utils::tell(this, QMessageBox::Warning, inspectEditorBoxTitle, message);
        return;
    }
    if (Utils::ask(
            this,
            Utils::question(
                QMessageBox::Information, inspectEditorBoxTitle,
                QStringLiteral("An inspection report has been generated. Do you want to open the "
                               "location?"),
                QMessageBox::Ok | QMessageBox::Cancel))
        == QMessageBox::Ok)
        ICalibrationEditor::openLocation(this, inspectEditorBoxTitle, path, true);
}

// Opens no dialog, unlike generateReport(): a failure comes back as false with its reason in
// errorString, which may be null when the caller does not want it.
bool ColorimeterInspectEditor::generatePdf(QString *errorString)
{
    QString const path = logFilePath(pdfFileName());
    if (path.isEmpty()) {
        if (errorString)
            *errorString = editorText("The meter has no instrument folder.");
        return false;
    }
    // The PDF is complete in memory before the file is touched.
    QByteArray const bytes = InspectReport(inspectionResult()).pdf(m_clock());
    QString reason;
    if (!Core::writeFileAtomically(path, bytes, &reason)) {
        if (errorString)
            *errorString = reason;
        return false;
    }
    return true;
}

void ColorimeterInspectEditor::setClock(std::function<QDateTime()> clock)
{
    // An empty function is ignored and the clock in use stays, because the reports call m_clock
    // without testing it and calling an empty std::function throws.
    if (clock)
        m_clock = std::move(clock);
}

} // namespace Calibrator

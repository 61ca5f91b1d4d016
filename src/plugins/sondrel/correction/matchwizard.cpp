/*
 * Guides the user through making a match correction: a name, a reading from the colorimeter and a
 * typed reference become one multiplying factor for each of X, Y and Z. The measurement page
 * stores both values as tristimuli, and the chosen notation only decides how they are shown and
 * read. The wizard holds the meter and the application, and the page fetches the meter through it,
 * so both should be set before a capture starts. While a capture runs, a counter in the wizard
 * blocks closing. After the wizard is accepted, match() builds the correction from the name field
 * and the two stored values.
 */
#include "matchwizard.h"

#include "ui_matchfinalpage.h"
#include "ui_matchinfopage.h"
#include "ui_matchmeasurementpage.h"
#include "ui_matchreferencepage.h"
#include <corvane/activities/devicejobs.h>

#include "matrixpoints.h"

#include <colorimeter/icolorimeter.h>
#include <corvane/shell/iapplication.h>
#include <numbers/typednumber.h>
#include <sondrel/internal/meternames.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>
#include <utils/widgets/steadywizard.h>

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <array>

namespace Sondrel {

namespace {

using MatchWizardFields = std::array<QLineEdit *, 3>;
using MatchWizardLabels = std::array<QLabel *, 3>;

// The three values of the measurement and of the reference, and their
// captions, in the notation's order.
MatchWizardFields matchWizardMeasurementFields(Ui_MatchMeasurementPage const *form)
{
    return { form->lineEditMeasurement1, form->lineEditMeasurement2, form->lineEditMeasurement3 };
}

MatchWizardFields matchWizardReferenceFields(Ui_MatchMeasurementPage const *form)
{
    return { form->lineEditReference1, form->lineEditReference2, form->lineEditReference3 };
}

// Index i here captions index i of the fields above; setMatchType relies on the two orders
// agreeing.
MatchWizardLabels matchWizardMeasurementLabels(Ui_MatchMeasurementPage const *form)
{
    return { form->labelMeasurement1Label, form->labelMeasurement2Label,
             form->labelMeasurement3Label };
}

MatchWizardLabels matchWizardReferenceLabels(Ui_MatchMeasurementPage const *form)
{
    return { form->labelReference1Label, form->labelReference2Label, form->labelReference3Label };
}

// The notation's row of texts; values other than the four act as Yxy.
int matchWizardNotation(MatchDataType type)
{
    // The result indexes the caption table and looks up the radio button, so it must stay within 0
    // to 3. An id such as 7 becomes 1, the Yxy row.
    return type == MatchXYZ || type == MatchYuv || type == MatchYupvp ? int(type) : int(MatchYxy);
}

// The factor of one component: the reference over the measurement, 1 when
// either is 0.
double matchWizardFactor(double reference, double measured)
{
    // A reference of 95 over a measured 100 gives 0.95. The test for 0 avoids a division by zero,
    // and also keeps a 0 reference from giving a factor that would wipe out the component.
    return reference != 0.0 && measured != 0.0 ? reference / measured : 1.0;
}

} // namespace

// The wizard

MatchWizard::MatchWizard(QWidget *parent)
    : QWizard(parent)
{
    setWizardStyle(QWizard::MacStyle);
    // With IndependentPages, going back keeps what a page holds, and initializePage() runs only
    // the first time a page is shown.
    setOptions(QWizard::IndependentPages | QWizard::ExtendedWatermarkPixmap);
    Utils::SteadyWizard::keep(this);
    setWindowTitle(tr("Match Calibration Wizard"));
    // The ids are used elsewhere: nextId() of the first page returns 2, and match() looks for the
    // measurement page under 2.
    setPage(1, new MatchInfoPage(this));
    setPage(2, new MatchMeasurementPage(this));
    setPage(3, new MatchFinalPage(this));
    setStartId(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setBaseSize(sizeHint());
}

MatchWizard::~MatchWizard() = default;

Colorimeter::IColorimeter *MatchWizard::measurementMeter() const
{
    return m_measurementMeter.data();
}

void MatchWizard::setMeasurementMeter(Colorimeter::IColorimeter *meter)
{
    // Setting the same meter again keeps the shared hold. Another meter, or null, drops it, so the
    // hold can never belong to a different meter than the one measured with.
    m_measurementMeter = meter;
    if (!m_measurementShared || m_measurementShared.data() != meter)
        m_measurementShared.clear();
}

void MatchWizard::setMeasurementMeterShared(Meter::MeterPtr meter)
{
    // A meter that is not a colorimeter, or a null one, leaves both members empty, so the pair
    // agrees and measurementMeter() returns null.
    auto *colorimeter = qobject_cast<Colorimeter::IColorimeter *>(meter.data());
    m_measurementShared = colorimeter ? meter : Meter::MeterPtr();
    m_measurementMeter = colorimeter;
}

// Empty when the meter was set by plain pointer only; a capture then holds no share in it.
Meter::MeterPtr MatchWizard::measurementMeterShared() const
{
    return m_measurementShared;
}

void MatchWizard::setApplication(Application::IApplication *application)
{
    m_application = application;
}

Application::IApplication *MatchWizard::application() const
{
    return m_application.data();
}

// Builds a new correction on each call from what the pages hold at that moment. The factors are
// worked out per component: reference (95, 100, 108) over measured (100, 100, 0) gives (0.95, 1,
// 1).
Spectrane::MatchCorrectionPtr MatchWizard::match() const
{
    Spectrane::MatchCorrectionPtr const created(new Spectrane::MatchCorrection);
    // The field was registered as "Name*"; the asterisk only marks it mandatory and is not part of
    // the name used to read it.
    created->setName(field(QStringLiteral("Name")).toString());
    Spectrane::Tristimulus factors(1.0, 1.0, 1.0);
    if (auto *values = qobject_cast<MatchMeasurementPage *>(page(2))) {
        Spectrane::Tristimulus const reference = values->reference();
        Spectrane::Tristimulus const measured = values->measurement();
        factors.setX(matchWizardFactor(reference.X(), measured.X()));
        factors.setY(matchWizardFactor(reference.Y(), measured.Y()));
        factors.setZ(matchWizardFactor(reference.Z(), measured.Z()));
    }
    created->setTristimulus(factors);
    return created;
}

// Only the step from 0 to 1 forbids closing the application, so captures may overlap. After two
// begins and one end the count is 1 and closing stays forbidden. Each call needs its endCapture().
void MatchWizard::beginCapture()
{
    if (m_captures++ == 0 && m_application)
        m_application->setAllowClosing(false);
}

void MatchWizard::endCapture()
{
    // An end without a begin is ignored; a negative count would make the next beginCapture() miss
    // its step from 0.
    if (m_captures <= 0)
        return;
    if (--m_captures == 0 && m_application)
        m_application->setAllowClosing(true);
}

bool MatchWizard::isCapturing() const
{
    return m_captures > 0;
}

void MatchWizard::accept()
{
    done(QDialog::Accepted);
}

// Accepting comes through here, and so does cancelling, since QDialog::reject() calls done().
// During a capture both do nothing and the wizard stays open.
void MatchWizard::done(int result)
{
    // The capture's slot is still on the stack: the wizard must outlive it.
    if (m_captures > 0)
        return;
    QWizard::done(result);
}

// Information page

MatchInfoPage::MatchInfoPage(QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatchInfoPage)
{
    form->setupUi(this);
    setTitle(tr("Information"));
    // Registration makes the text readable through the wizard's field(), which is how match() gets
    // the name without knowing this page.
    registerField(QStringLiteral("Name*"), form->lineEditName);
    connect(form->lineEditName, &QLineEdit::textChanged, this, &MatchInfoPage::nameChanged);
    Internal::checkMeterName(form->lineEditName, Internal::MatchNameLength, false);
}

MatchInfoPage::~MatchInfoPage()
{
    delete form;
}

void MatchInfoPage::initializePage() { }

// Replaces QWizardPage's own check of mandatory fields, so the test for an empty name has to be
// made here.
bool MatchInfoPage::isComplete() const
{
    return !form->lineEditName->text().isEmpty() && Utils::TypedField::allAccepted(this);
}

int MatchInfoPage::nextId() const
{
    return 2;
}

void MatchInfoPage::nameChanged(QString const &)
{
    // QWizard asks isComplete() again only on this signal; without it the Next button would keep
    // its old state while the user types.
    emit completeChanged();
}

// Measurement page

MatchMeasurementPage::MatchMeasurementPage(QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatchMeasurementPage)
{
    form->setupUi(this);
    // As a child of the page, the job runner is destroyed with it.
    jobs = new Application::DeviceJobs(this);
    // The wizard grows to the page: no field is squeezed.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    for (QLineEdit *field : matchWizardMeasurementFields(form))
        field->setReadOnly(true);
    form->pushButtonReference->hide();
    // The button ids are the MatchDataType values, so matchTypeChanged() can turn a clicked id
    // straight into a notation.
    form->buttonGroup->addButton(form->radioButtonXYZ, MatchXYZ);
    form->buttonGroup->addButton(form->radioButtonYxy, MatchYxy);
    form->buttonGroup->addButton(form->radioButtonYuv, MatchYuv);
    form->buttonGroup->addButton(form->radioButtonYupvp, MatchYupvp);
    form->buttonGroup->setExclusive(true);
    // References are kept as typed: "-3" or "1e39" is refused with its
    // reason under the field, never made into 3 or 139.
    using Limits = Utils::TypedFieldValidator::Limits;
    // Both validators must exist before setMatchType() below, which puts them on the reference
    // fields. They are shared between fields and owned by the page.
    luminanceLimits = Utils::TypedFieldValidator::number(Limits::luminance(), this);
    chromaticityLimits = Utils::TypedFieldValidator::number(Limits::chromaticity(), this);
    setMatchType(MatchXYZ);
    for (QLineEdit *field : matchWizardReferenceFields(form))
        connect(Utils::TypedField::of(field), &Utils::TypedField::acceptedChanged, this,
                &QWizardPage::completeChanged);

    // idClicked comes from a user's click and not from setChecked(), so setMatchType() can check a
    // button without calling itself again.
    connect(form->buttonGroup, &QButtonGroup::idClicked, this,
            &MatchMeasurementPage::matchTypeChanged);
    connect(form->pushButtonMeasurement, &QPushButton::clicked, this,
            &MatchMeasurementPage::captureMeasurement);
    for (QLineEdit *field : matchWizardMeasurementFields(form))
        connect(field, &QLineEdit::editingFinished, this,
                &MatchMeasurementPage::measurementChanged);
    connect(form->pushButtonReference, &QPushButton::clicked, this,
            &MatchMeasurementPage::captureReference);
    for (QLineEdit *field : matchWizardReferenceFields(form))
        connect(field, &QLineEdit::editingFinished, this, &MatchMeasurementPage::referenceChanged);
}

MatchMeasurementPage::~MatchMeasurementPage()
{
    // A field losing its focus as the page goes ends its editing: that no
    // longer reaches the page.
    for (QLineEdit *field : matchWizardMeasurementFields(form))
        disconnect(field, nullptr, this, nullptr);
    for (QLineEdit *field : matchWizardReferenceFields(form))
        disconnect(field, nullptr, this, nullptr);
    // This frees only the structure of pointers. The widgets are children of the page and go
    // later, in QWidget's destructor, when a slot using form would read freed memory.
    delete form;
}

Colorimeter::IColorimeter *MatchMeasurementPage::measurementMeter() const
{
    auto *owner = qobject_cast<MatchWizard *>(wizard());
    return owner ? owner->measurementMeter() : nullptr;
}

void MatchMeasurementPage::initializePage()
{
    Colorimeter::IColorimeter *meter = measurementMeter();
    // This runs once, before the page is first shown, so the meter has to be set and open by then
    // for the button to start enabled.
    form->pushButtonMeasurement->setEnabled(meter && meter->isOpen());
}

bool MatchMeasurementPage::isComplete() const
{
    // Needs a captured or read measurement, a reference, and no refused text; a refused entry
    // blocks finishing even though the last good reference is still stored.
    return !referenceValue.isEmpty() && !measured.isEmpty() && Utils::TypedField::allAccepted(this);
}

int MatchMeasurementPage::nextId() const
{
    // No next page: the wizard finishes from here.
    return -1;
}

Spectrane::Tristimulus MatchMeasurementPage::reference() const
{
    return referenceValue;
}

Spectrane::Tristimulus MatchMeasurementPage::measurement() const
{
    return measured;
}

void MatchMeasurementPage::matchTypeChanged(int value)
{
    setMatchType(MatchDataType(value));
}

// Switches captions, limits and texts to the notation. The stored tristimuli are left alone, so
// changing notation back and forth does not round them.
void MatchMeasurementPage::setMatchType(MatchDataType value)
{
    // Stored first, because updateMeasurement() and updateReference() at the end write their texts
    // in this notation.
    type = value;
    for (QAbstractButton *button : form->buttonGroup->buttons())
        button->setVisible(true);
    int const notation = matchWizardNotation(type);
    if (QAbstractButton *button = form->buttonGroup->button(notation))
        button->setChecked(true);
    // Rows follow MatchDataType, columns the field order. Luminance Y is the second field in XYZ
    // but the first in the other three notations.
    static char const *const labels[4][3] = {
        { "X:", "Y:", "Z:" }, { "Y:", "x:", "y:" }, { "Y:", "u:", "v:" }, { "Y:", "u':", "v':" }
    };
    MatchWizardLabels const measurementLabels = matchWizardMeasurementLabels(form);
    MatchWizardLabels const referenceLabels = matchWizardReferenceLabels(form);
    for (int i = 0; i < 3; ++i) {
        measurementLabels[i]->setText(QString::fromLatin1(labels[notation][i]));
        referenceLabels[i]->setText(QString::fromLatin1(labels[notation][i]));
    }
    // The limits sit on the fields the user types: the reference.
    Utils::TypedFieldValidator *other = notation == MatchXYZ ? luminanceLimits : chromaticityLimits;
    MatchWizardFields const references = matchWizardReferenceFields(form);
    // The first field is X or Y and takes the luminance limits in every notation; the other two
    // take them only in XYZ and are chromaticities otherwise.
    Utils::TypedField::check(references[0], luminanceLimits);
    Utils::TypedField::check(references[1], other);
    Utils::TypedField::check(references[2], other);
    updateMeasurement();
    updateReference();
}

namespace {

// The texts are rounded: a Y of 123.45678 shows as 123.457 and an x of 0.312713 as 0.3127. The
// tristimulus passed in keeps its full precision.
void matchWizardShow(MatchWizardFields const &fields, Spectrane::Tristimulus const &value,
                     MatchDataType type)
{
    int const notation = matchWizardNotation(type);
    if (notation == MatchXYZ) {
        fields[0]->setText(Numbers::TypedNumber::numberText(value.X(), 'g', 6));
        fields[1]->setText(Numbers::TypedNumber::numberText(value.Y(), 'g', 6));
        fields[2]->setText(Numbers::TypedNumber::numberText(value.Z(), 'g', 6));
        return;
    }
    QPointF const chromaticity = notation == MatchYuv ? value.CIEuv()
        : notation == MatchYupvp                      ? value.CIEupvp()
                                                      : value.CIExy();
    fields[0]->setText(Numbers::TypedNumber::numberText(value.Y(), 'g', 6));
    fields[1]->setText(Numbers::TypedNumber::numberText(chromaticity.x(), 'f', 4));
    fields[2]->setText(Numbers::TypedNumber::numberText(chromaticity.y(), 'f', 4));
}

// Inverse of matchWizardShow(), with 0 as the fallback for each field. All three fields are needed
// together: Yxy of 100, 0.3127, 0.3290 gives X = 100 * 0.3127 / 0.3290, about 95.05, and Z about
// 108.9.
Spectrane::Tristimulus matchWizardRead(MatchWizardFields const &fields, MatchDataType type)
{
    double const a = Utils::TypedFieldValidator::numberOf(fields[0], 0.0);
    double const b = Utils::TypedFieldValidator::numberOf(fields[1], 0.0);
    double const c = Utils::TypedFieldValidator::numberOf(fields[2], 0.0);
    switch (matchWizardNotation(type)) {
    case MatchXYZ:
        return Spectrane::Tristimulus::fromXYZ(a, b, c);
    case MatchYuv:
        return Spectrane::Tristimulus::fromYuv(a, b, c);
    case MatchYupvp:
        return Spectrane::Tristimulus::fromYupvp(a, b, c);
    default:
        return Spectrane::Tristimulus::fromYxy(a, b, c);
    }
}

} // namespace

void MatchMeasurementPage::updateMeasurement()
{
    matchWizardShow(matchWizardMeasurementFields(form), measured, type);
}

void MatchMeasurementPage::updateReference()
{
    // setText() does not emit editingFinished, so writing the fields does not lead back into
    // referenceChanged().
    matchWizardShow(matchWizardReferenceFields(form), referenceValue, type);
}

void MatchMeasurementPage::measurementChanged()
{
    measured = matchWizardRead(matchWizardMeasurementFields(form), type);
    updateFactors();
    emit completeChanged();
}

void MatchMeasurementPage::referenceChanged()
{
    // A refused text is never read as a number: the reference waits.
    if (!Utils::TypedField::allAccepted(form->groupBoxReference)) {
        // The stored reference and the factor labels keep their last accepted state, but
        // isComplete() is now false, and the wizard has to be told.
        emit completeChanged();
        return;
    }
    referenceValue = matchWizardRead(matchWizardReferenceFields(form), type);
    updateFactors();
    emit completeChanged();
}

// Call it after either stored value changes; it reads only those values, never the texts.
void MatchMeasurementPage::updateFactors()
{
    double const reference[3] = { referenceValue.X(), referenceValue.Y(), referenceValue.Z() };
    double const measurement[3] = { measured.X(), measured.Y(), measured.Z() };
    // The label shows the factor match() gives: 1 where either value is 0.
    QLabel *const multipliers[3]
        = { form->labelMultiplier1, form->labelMultiplier2, form->labelMultiplier3 };
    for (int i = 0; i < 3; ++i)
        multipliers[i]->setText(Numbers::TypedNumber::numberText(
            matchWizardFactor(reference[i], measurement[i]), 'g', 6));
}

// Starts the measurement and returns at once; the result arrives later in the callback, which
// undoes the disabled button and the capture count whether or not a value was taken.
void MatchMeasurementPage::captureMeasurement()
{
    auto *owner = qobject_cast<MatchWizard *>(wizard());
    Colorimeter::IColorimeter *meter = owner ? owner->measurementMeter() : nullptr;
    // Left before the button or the count is touched, since no callback would follow to restore
    // them.
    if (!meter)
        return;
    // Held for the whole measurement when the wizard was given it shared.
    Meter::MeterPtr const held = owner->measurementMeterShared();
    // Becomes null if the wizard is destroyed first, so the callback does not call endCapture() on
    // a dead object.
    QPointer<MatchWizard> wizardAlive(owner);
    form->pushButtonMeasurement->setEnabled(false);
    owner->beginCapture();
    // Measured off the window's thread: the wizard answers meanwhile.
    MatrixPoints::measure(jobs, meter, held,
                          [this, wizardAlive](MatrixPoints::Capture const &result) {
                              if (wizardAlive)
                                  wizardAlive->endCapture();
                              form->pushButtonMeasurement->setEnabled(true);
                              // A failed capture shows its error and leaves the earlier
                              // measurement, its texts and the factors as they were.
                              if (!result.taken) {
                                  MatrixPoints::showError(this, result.error);
                                  return;
                              }
                              // Stored from the reading itself rather than from the rounded texts,
                              // so the factors use its full precision.
                              measured = result.value;
                              updateMeasurement();
                              updateFactors();
                              emit completeChanged();
                          });
}

void MatchMeasurementPage::captureReference() { }

// Final and reference pages

MatchFinalPage::MatchFinalPage(QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatchFinalPage)
{
    form->setupUi(this);
}

MatchFinalPage::~MatchFinalPage()
{
    delete form;
}

void MatchFinalPage::initializePage() { }

int MatchFinalPage::nextId() const
{
    return -1;
}

MatchReferencePage::MatchReferencePage(QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatchReferencePage)
{
    // setupUi() parents the widgets to the page, so Qt destroys them with it and the destructor
    // has only form to free.
    form->setupUi(this);
}

MatchReferencePage::~MatchReferencePage()
{
    delete form;
}

} // namespace Sondrel

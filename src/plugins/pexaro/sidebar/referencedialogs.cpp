/*
 * Lets a user type a tristimulus value or a luminance, or name and scale a reading that already
 * exists. The two dialogs for typed values turn their checked text into a TristimulusReading when
 * reading() is called, unless setReading has given them a finished one, which then wins.
 * AddReferenceDialog hands back the reading it was given, with the name and factor beside it for
 * the caller to apply. In each constructor the validators go on the fields before OK is first
 * judged, because that judgement asks whether the fields accept their text.
 */
#include "referencedialogs.h"

#include "ui_addphotopicdialog.h"
#include "ui_addreferencedialog.h"
#include "ui_addtristimulusdialog.h"

#include <colorimeter/ireadings.h>
#include <colorimeter/readings.h>
#include <numbers/typednumber.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Typed numbers stay as typed and are taken only when they read whole as a
// number their rule takes, in single precision ("-1" was made 1); while a
// field refuses its text, it counts as 0.
using Limits = Utils::TypedFieldValidator::Limits;

// OK follows the typed fields under the dialog.
void referenceDialogGateOk(QDialog *dialog, QPushButton *ok)
{
    // The fields are looked up once, so TypedField::check has to have run before; a field added
    // later would not be connected. The closing update() sets the first state, before any field
    // has announced a change.
    auto const update = [dialog, ok] { ok->setEnabled(Utils::TypedField::allAccepted(dialog)); };
    for (Utils::TypedField *field : dialog->findChildren<Utils::TypedField *>())
        QObject::connect(field, &Utils::TypedField::acceptedChanged, ok, update);
    update();
}

// OK and Cancel of the dialog's form answer the dialog.
void referenceDialogAnswers(QDialog *dialog, QDialogButtonBox *box)
{
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

bool isFinite(Spectrane::Tristimulus const &t)
{
    return std::isfinite(t.X()) && std::isfinite(t.Y()) && std::isfinite(t.Z());
}

} // namespace

namespace Pexaro {

AddTristimulusDialog::AddTristimulusDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    m_group = new QButtonGroup(this);
    m_group->setObjectName(QStringLiteral("buttonGroup"));
    m_group->setExclusive(true);
    ::Ui::AddTristimulusDialog form;
    // setupUi makes the widgets children of the dialog, so the kept pointers outlive the local
    // form.
    form.setupUi(this);
    // The ids are the notations' (XYZ, Yxy, u v, u' v').
    m_group->addButton(form.radioButtonXYZ, XYZ);
    m_group->addButton(form.radioButtonYxy, Yxy);
    m_group->addButton(form.radioButtonuv, Yuv);
    m_group->addButton(form.radioButtonupvp, Yupvp);
    m_nameLabel = form.labelName;
    m_name = form.lineEditName;
    m_labels[0] = form.label1;
    m_labels[1] = form.label2;
    m_labels[2] = form.label3;
    m_fields[0] = form.lineEdit1;
    m_fields[1] = form.lineEdit2;
    m_fields[2] = form.lineEdit3;
    for (QLineEdit *field : m_fields)
        connect(field, &QLineEdit::textChanged, this, &AddTristimulusDialog::updateAcceptable);
    m_buttons = form.buttonBox;
    referenceDialogAnswers(this, m_buttons);

    // The validators and the button box must exist before setTristimulusType, which puts the
    // validators on the fields and ends by setting OK.
    m_chromaticityValidator = Utils::TypedFieldValidator::number(Limits::chromaticity(), this);
    m_valueValidator = Utils::TypedFieldValidator::number(Limits::luminance(), this);
    setTristimulusType(Yxy);
    // idClicked comes from a user's click and not from setChecked, so setTristimulusType can check
    // the radio button without being called again.
    connect(m_group, &QButtonGroup::idClicked, this, &AddTristimulusDialog::tristimulusTypeChanged);
}

AddTristimulusDialog::~AddTristimulusDialog() = default;

void AddTristimulusDialog::tristimulusTypeChanged(int id)
{
    setTristimulusType(TristimulusEditorDataType(id));
}

void AddTristimulusDialog::setTristimulusType(TristimulusEditorDataType kind)
{
    // A kind outside the four, such as a stored 7, becomes Yxy, so m_kind only ever holds one of
    // the enum's values.
    if (kind != XYZ && kind != Yuv && kind != Yupvp)
        kind = Yxy;
    m_kind = kind;
    if (QAbstractButton *radio = m_group->button(kind))
        radio->setChecked(true);
    QStringList texts;
    switch (kind) {
    case XYZ:
        texts = QStringList { tr("X:"), tr("Y:"), tr("Z:") };
        break;
    case Yuv:
        texts = QStringList { tr("Y:"), tr("u:"), tr("v:") };
        break;
    case Yupvp:
        texts = QStringList { tr("Y:"), tr("u':"), tr("v':") };
        break;
    default:
        texts = QStringList { tr("Y:"), tr("x:"), tr("y:") };
        break;
    }
    for (int i = 0; i < 3; ++i) {
        m_labels[i]->setText(texts.at(i));
        // The first field is X or the luminance and takes the value rule; the other two take the
        // chromaticity rule except for XYZ. The typed text is not converted here: 0.3 typed as x
        // is read as u after a change to Yuv.
        bool const chromaticity = kind != XYZ && i > 0;
        Utils::TypedField::check(m_fields[i],
                                 chromaticity ? m_chromaticityValidator : m_valueValidator);
        m_fields[i]->setPlaceholderText(chromaticity
                                            ? Numbers::TypedNumber::numberText(0.0, 'f', 4)
                                            : Numbers::TypedNumber::numberText(1.0, 'f', 2));
    }
    updateAcceptable();
}

TristimulusEditorDataType AddTristimulusDialog::tristimulusType() const
{
    return m_kind;
}

Spectrane::Tristimulus AddTristimulusDialog::tristimulus() const
{
    // What the three fields mean depends on m_kind. With Yxy, the texts 100, 0.3 and 0.3 are Y =
    // 100, x = 0.3, y = 0.3, which is X = 100, Y = 100, Z = 133.33.
    double const a = Utils::TypedFieldValidator::numberOf(m_fields[0], 0.0);
    double const b = Utils::TypedFieldValidator::numberOf(m_fields[1], 0.0);
    double const c = Utils::TypedFieldValidator::numberOf(m_fields[2], 0.0);
    switch (m_kind) {
    case XYZ:
        return Spectrane::Tristimulus::fromXYZ(a, b, c);
    case Yuv:
        return Spectrane::Tristimulus::fromYuv(a, b, c);
    case Yupvp:
        return Spectrane::Tristimulus::fromYupvp(a, b, c);
    default:
        return Spectrane::Tristimulus::fromYxy(a, b, c);
    }
}

// Runs after edits, a change of kind and setReading. A given reading makes OK available whatever
// the fields hold, as they are not used then.
void AddTristimulusDialog::updateAcceptable()
{
    // A chromaticity whose denominator is 0 gives no value at all; OK would
    // store infinities.
    bool acceptable
        = m_reading || (Utils::TypedField::allAccepted(this) && isFinite(tristimulus()));
    // X and Z both divide by y, and a v or v' of 0 means y = 0 too. The test stands apart from
    // isFinite, so it also refuses a luminance of 0 with y = 0.
    if (!m_reading && m_kind != XYZ && Utils::TypedFieldValidator::numberOf(m_fields[2], 0.0) == 0)
        acceptable = false;
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(acceptable);
}

// Writes the value in the kind now chosen, so setTristimulusType belongs before it. The text is
// rounded: a chromaticity of 0.312713 becomes 0.3127, and tristimulus() then works from that. OK
// may change while the entry is half filled; the last changed field settles it.
void AddTristimulusDialog::setTristimulus(Spectrane::Tristimulus const &value)
{
    if (m_kind == XYZ) {
        m_fields[0]->setText(Numbers::TypedNumber::numberText(value.X(), 'g', 6));
        m_fields[1]->setText(Numbers::TypedNumber::numberText(value.Y(), 'g', 6));
        m_fields[2]->setText(Numbers::TypedNumber::numberText(value.Z(), 'g', 6));
        return;
    }
    QPointF const c = m_kind == Yuv ? value.CIEuv()
        : m_kind == Yupvp           ? value.CIEupvp()
                                    : value.CIExy();
    m_fields[0]->setText(Numbers::TypedNumber::numberText(value.Y(), 'g', 6));
    m_fields[1]->setText(Numbers::TypedNumber::numberText(c.x(), 'f', 4));
    m_fields[2]->setText(Numbers::TypedNumber::numberText(c.y(), 'f', 4));
}

Meter::IReadingPtr AddTristimulusDialog::reading() const
{
    if (m_reading)
        return m_reading;
    // Each call builds a new object stamped with the present time, so a caller that needs one
    // identity has to keep the first result.
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        tristimulus(), Spectrane::ColorMatchingFunctionType(0), QDateTime::currentDateTime()));
}

void AddTristimulusDialog::setReading(Meter::IReadingPtr reading)
{
    // A null reading opens the fields again and returns OK to their judgement; their text is not
    // touched either way.
    m_reading = reading;
    for (QLineEdit *f : m_fields)
        f->setEnabled(!reading);
    updateAcceptable();
}

QString AddTristimulusDialog::name() const
{
    // Only an empty field falls back to the fixed name; a name of blanks is kept.
    return m_name->text().isEmpty() ? QStringLiteral("Tristimulus") : m_name->text();
}

void AddTristimulusDialog::setName(QString const &name)
{
    m_name->setText(name);
}

bool AddTristimulusDialog::allowName() const
{
    return m_allowName;
}

void AddTristimulusDialog::setAllowName(bool allow)
{
    m_allowName = allow;
    m_nameLabel->setVisible(allow);
    m_name->setVisible(allow);
}

void AddTristimulusDialog::saveSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("References"));
    settings.setValue(QStringLiteral("EditorDataType"), int(m_kind));
    settings.endGroup();
}

void AddTristimulusDialog::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("References"));
    // With nothing stored the kind is 1, Yxy. A stored text that is no number gives 0 from toInt
    // and so XYZ, while a number off the list, such as 9, ends as Yxy in setTristimulusType.
    setTristimulusType(
        TristimulusEditorDataType(settings.value(QStringLiteral("EditorDataType"), 1).toInt()));
    settings.endGroup();
}

AddPhotopicDialog::AddPhotopicDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    ::Ui::AddPhotopicDialog form;
    form.setupUi(this);
    m_nameLabel = form.labelName;
    m_name = form.lineEditName;
    m_y = form.lineEditY;
    m_valueValidator = Utils::TypedFieldValidator::number(Limits::luminance(), this);
    // The check comes before referenceDialogGateOk, which looks for typed fields that are already
    // there.
    Utils::TypedField::check(m_y, m_valueValidator);
    m_y->setPlaceholderText(Numbers::TypedNumber::numberText(0.0, 'f', 2));
    referenceDialogAnswers(this, form.buttonBox);
    referenceDialogGateOk(this, form.buttonBox->button(QDialogButtonBox::Ok));
}

AddPhotopicDialog::~AddPhotopicDialog() = default;

Spectrane::Tristimulus AddPhotopicDialog::tristimulus() const
{
    return Spectrane::Tristimulus::fromY(Utils::TypedFieldValidator::numberOf(m_y, 0.0));
}

void AddPhotopicDialog::setTristimulus(Spectrane::Tristimulus const &value)
{
    m_y->setText(Numbers::TypedNumber::numberText(value.Y(), 'g', 6));
}

Meter::IReadingPtr AddPhotopicDialog::reading() const
{
    // The given reading wins over the typed luminance, whose field is disabled meanwhile.
    if (m_reading)
        return m_reading;
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        tristimulus(), Spectrane::ColorMatchingFunctionType(0), QDateTime::currentDateTime()));
}

void AddPhotopicDialog::setReading(Meter::IReadingPtr reading)
{
    m_reading = reading;
    m_y->setEnabled(!reading);
}

QString AddPhotopicDialog::name() const
{
    return m_name->text().isEmpty() ? QStringLiteral("Tristimulus") : m_name->text();
}

void AddPhotopicDialog::setName(QString const &name)
{
    m_name->setText(name);
}

bool AddPhotopicDialog::allowName() const
{
    return m_allowName;
}

void AddPhotopicDialog::setAllowName(bool allow)
{
    m_allowName = allow;
    m_nameLabel->setVisible(allow);
    m_name->setVisible(allow);
}

void AddPhotopicDialog::saveSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("References"));
    settings.endGroup();
}

void AddPhotopicDialog::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("References"));
    settings.endGroup();
}

} // namespace Pexaro

AddReferenceDialog::AddReferenceDialog(QWidget *parent)
    : QDialog(parent)
{
    ::Ui::AddReferenceDialog form;
    form.setupUi(this);
    m_name = form.lineEditName;
    m_normalize = form.checkBoxNormalize;
    m_factor = form.lineEditFactor;
    m_factor->setPlaceholderText(Numbers::TypedNumber::numberText(1.0, 'f', 2));
    // toggled reports only later changes, so the field's first state is copied from the switch by
    // hand.
    m_factor->setEnabled(m_normalize->isChecked());
    connect(m_normalize, &QCheckBox::toggled, m_factor, &QLineEdit::setEnabled);
    // A factor is a number above 0, kept as typed; empty is 1 (the
    // placeholder), anything else refused with its reason, never made 1.
    auto *factor = Utils::TypedFieldValidator::number(Limits::factor(), this);
    factor->setEmptyAllowed(true);
    Utils::TypedField::check(m_factor, factor);
    m_content = form.labelReadingContent;
    referenceDialogAnswers(this, form.buttonBox);
    referenceDialogGateOk(this, form.buttonBox->button(QDialogButtonBox::Ok));
}

AddReferenceDialog::~AddReferenceDialog() = default;

void AddReferenceDialog::setReading(Meter::IReadingPtr reading)
{
    m_reading = reading;
    // The cast gives null both for no reading and for one without tristimulus values. Then there
    // is nothing to show, but reading() still returns what was given.
    auto tristimulusReading = reading.dynamicCast<Colorimeter::ITristimulusReading>();
    if (!tristimulusReading) {
        m_content->clear();
        m_content->hide();
        return;
    }
    Spectrane::Tristimulus const t
        = tristimulusReading->tristimulus(Spectrane::ColorMatchingFunctionType(0));
    QPointF const xy = t.CIExy();
    m_content->setText(
        QStringLiteral("<b>Measurement:</b><p><b>Y:</b> %1 <br/><b>x:</b> %2 <br/><b>y:</b> %3</p>")
            .arg(Numbers::TypedNumber::numberText(t.Y(), 'g', 6),
                 Numbers::TypedNumber::numberText(xy.x(), 'f', 4),
                 Numbers::TypedNumber::numberText(xy.y(), 'f', 4)));
    m_content->show();
}

Meter::IReadingPtr AddReferenceDialog::reading() const
{
    return m_reading;
}

QString AddReferenceDialog::name() const
{
    return m_name->text().isEmpty() ? QStringLiteral("Tristimulus") : m_name->text();
}

void AddReferenceDialog::setName(QString const &name)
{
    m_name->setText(name);
}

bool AddReferenceDialog::isNameEnabled() const
{
    return m_name->isEnabled();
}

void AddReferenceDialog::setNameEnabled(bool enabled)
{
    m_name->setEnabled(enabled);
}

// Answers whether or not the switch is on, so a caller has to ask isFactorEnabled as well. A typed
// 2.5 is 2.5; a refused text comes as 0 from numberOf and is turned into 1, so the result is
// always finite and above 0.
double AddReferenceDialog::factor() const
{
    if (m_factor->text().isEmpty())
        return 1.0;
    double const value = Utils::TypedFieldValidator::numberOf(m_factor, 0.0);
    return value > 0 && std::isfinite(value) ? value : 1.0;
}

void AddReferenceDialog::setFactor(double factor)
{
    // Six significant digits are kept: 0.12345678 is shown, and given back by factor(), as
    // 0.123457.
    m_factor->setText(Numbers::TypedNumber::numberText(factor, 'g', 6));
}

bool AddReferenceDialog::isFactorEnabled() const
{
    return m_normalize->isChecked();
}

void AddReferenceDialog::setFactorEnabled(bool enabled)
{
    m_normalize->setChecked(enabled);
}

bool AddReferenceDialog::isFactorVisible() const
{
    // isHidden tells what setFactorVisible asked for even before the dialog is on screen, when
    // isVisible would still be false.
    return !m_factor->isHidden();
}

void AddReferenceDialog::setFactorVisible(bool visible)
{
    m_normalize->setVisible(visible);
    m_factor->setVisible(visible);
}

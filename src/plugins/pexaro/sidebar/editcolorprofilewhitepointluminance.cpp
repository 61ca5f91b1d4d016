/*
 * Shows one colour profile as text and reads back a name and a luminance typed by the user.
 * setColorProfile() stores the pointer and refills the description, name and luminance, so values
 * given through setName() and setWhitePointY() last only when set after it. An edit of the
 * luminance runs updateAcceptable(), which switches the OK button. The getters for name and
 * luminance read the fields directly, so they follow the current text whether or not the dialog
 * was accepted.
 */
#include "editcolorprofilewhitepointluminance.h"

#include "ui_editcolorprofilewhitepointluminance.h"

#include <numbers/typednumber.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace Pexaro {

namespace {

QString const editColorProfileWhitePointLuminanceEmptyText = QStringLiteral("[Empty]");

QString editColorProfileWhitePointLuminanceGeneral(double value)
{
    return Numbers::TypedNumber::numberText(value, 'g', 6);
}

QString fixed4(double value)
{
    return Numbers::TypedNumber::numberText(value, 'f', 4);
}

} // namespace

EditColorProfileWhitePointLuminance::EditColorProfileWhitePointLuminance(QWidget *parent)
    : QDialog(parent)
{
    ::Ui::EditColorProfileWhitePointLuminance form;
    // The form object is only a holder: setupUi() makes the widgets children of the dialog, so the
    // pointers copied below stay valid after it goes out of scope.
    form.setupUi(this);
    m_name = form.lineEditName;
    m_luminance = form.lineEditLuminance;
    m_luminance->setPlaceholderText(Numbers::TypedNumber::numberText(1.0, 'f', 2));
    // Kept as typed: a luminance above 0 in single precision, or empty for
    // 1 (the placeholder); anything else is refused under the field and
    // never taken as 1.
    m_validator
        = Utils::TypedFieldValidator::number(Utils::TypedFieldValidator::Limits::luminance(), this);
    m_validator->setBottomExcluded(true);
    m_validator->setEmptyAllowed(true);
    Utils::TypedField::check(m_luminance, m_validator);
    m_content = form.labelColorProfileContent;
    m_buttons = form.buttonBox;
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_luminance, &QLineEdit::textChanged, this,
            &EditColorProfileWhitePointLuminance::updateAcceptable);
}

EditColorProfileWhitePointLuminance::~EditColorProfileWhitePointLuminance() = default;

void EditColorProfileWhitePointLuminance::setColorProfile(Spectrane::ColorProfilePtr profile)
{
    m_profile = profile;
    QString description = editColorProfileWhitePointLuminanceEmptyText;
    QString name = editColorProfileWhitePointLuminanceEmptyText;
    // Without a profile both texts read [Empty]; a profile with an empty gamut shows its own name
    // but no description. In both cases the luminance is shown as 1.
    double y = 1.0;
    if (profile) {
        name = profile->name();
        if (!profile->isGamutEmpty()) {
            QPointF const r = profile->red().CIExy();
            QPointF const g = profile->green().CIExy();
            QPointF const b = profile->blue().CIExy();
            QPointF const w = profile->white().CIExy();
            // Odd markers form the x row and even ones the y row, while the arguments come as x, y
            // pairs: the third, g.x(), fills %3 in the first row and the fourth, g.y(), fills %4
            // in the second. The first arg() call fills %1 to %7 and leaves %8 for the next.
            description = QStringLiteral("<b>x<sub>R</sub></b>: %1 <b>x<sub>G</sub></b>: %3 "
                                         "<b>x<sub>B</sub></b>: %5 <b>x<sub>W</sub></b>: %7<br>"
                                         "<b>y<sub>R</sub></b>: %2 <b>y<sub>G</sub></b>: %4 "
                                         "<b>y<sub>B</sub></b>: %6 <b>y<sub>W</sub></b>: %8")
                              .arg(fixed4(r.x()), fixed4(r.y()), fixed4(g.x()), fixed4(g.y()),
                                   fixed4(b.x()), fixed4(b.y()), fixed4(w.x()))
                              .arg(fixed4(w.y()));
            y = profile->white().Y();
            switch (profile->companding()) {
            case Spectrane::ColorProfile::Gamma:
                description
                    += QStringLiteral("<br/><i>Linear Gamma=<b>%1</b></i>")
                           .arg(editColorProfileWhitePointLuminanceGeneral(profile->gamma()));
                break;
            case Spectrane::ColorProfile::sRGB:
                description += QStringLiteral("<br/><i>sRGB</i>");
                break;
            // Companding values other than Gamma and sRGB end up here.
            default:
                description += QStringLiteral("<br/><i>No Tone Correction</i>");
                break;
            }
        }
    }
    m_content->setText(description);
    m_name->setText(name);
    m_luminance->setText(editColorProfileWhitePointLuminanceGeneral(y));
    // setText() emits textChanged only when the text differs, so the button is refreshed here for
    // a luminance that stayed the same.
    updateAcceptable();
}

Spectrane::ColorProfilePtr EditColorProfileWhitePointLuminance::colorProfile() const
{
    return m_profile;
}

QString EditColorProfileWhitePointLuminance::name() const
{
    return m_name->text().isEmpty() ? QStringLiteral("Color Profile") : m_name->text();
}

void EditColorProfileWhitePointLuminance::setName(QString const &name)
{
    m_name->setText(name);
}

// Qt also reports false while a parent of the field, such as the dialog, is disabled.
bool EditColorProfileWhitePointLuminance::isNameEnabled() const
{
    return m_name->isEnabled();
}

void EditColorProfileWhitePointLuminance::setNameEnabled(bool enabled)
{
    m_name->setEnabled(enabled);
}

double EditColorProfileWhitePointLuminance::whitePointY() const
{
    QString const text = m_luminance->text();
    if (text.isEmpty())
        return 1.0;
    // A luminance the field refuses (beyond single precision it would scale
    // the white point to infinity) counts as unreadable.
    double const y = Utils::TypedFieldValidator::numberOf(m_luminance, 0.0);
    // The fallback 0.0 fails the test for a positive value and so ends as 1.0, as does a typed 0,
    // while an accepted 80 is returned as 80.
    return std::isfinite(y) && y > 0.0 ? y : 1.0;
}

void EditColorProfileWhitePointLuminance::setWhitePointY(double y)
{
    m_luminance->setText(editColorProfileWhitePointLuminanceGeneral(y));
}

// The button is used without a null check, so the form's button box must contain a standard OK
// button.
void EditColorProfileWhitePointLuminance::updateAcceptable()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(Utils::TypedField::allAccepted(this));
}

} // namespace Pexaro

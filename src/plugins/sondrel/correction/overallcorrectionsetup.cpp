#include "overallcorrectionsetup.h"

#include <utils/dialogs/dialogseam.h>

#include <colorimeter/icolorimeter.h>
#include <meter/valuecheck.h>
#include <numbers/typednumber.h>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace Sondrel {

namespace {

// The meter's single-precision factor as the fewest digits that read back
// as the same float: 1.2345679 is shown and asked about as 1.2345679, not
// as six digits (1.23457) that would be another number than the one
// written.
QString overallFactorText(float value)
{
    using Numbers::TypedNumber;
    for (int digits = 6; digits < 9; ++digits) {
        QString const text = TypedNumber::numberText(double(value), 'g', digits);
        TypedNumber::Reading const reading = TypedNumber::read(text);
        if (reading.refusal.isEmpty() && float(reading.value) == value)
            return text;
    }
    return TypedNumber::numberText(double(value), 'g', 9);
}

} // namespace

// The page's form: one row with the factor.
class Ui_OverallCorrectionSetup
{
public:
    QFormLayout *formLayout = nullptr;
    QLabel *labelOverall = nullptr;
    QLineEdit *lineEditOverall = nullptr;

    void setupUi(QWidget *page)
    {
        page->setObjectName(QStringLiteral("Sondrel__OverallCorrectionSetup"));
        page->setWindowTitle(QStringLiteral("Form"));
        formLayout = new QFormLayout(page);
        formLayout->setObjectName(QStringLiteral("formLayout"));
        labelOverall = new QLabel(OverallCorrectionSetup::tr("Overall Factor"), page);
        labelOverall->setObjectName(QStringLiteral("labelOverall"));
        lineEditOverall = new QLineEdit(page);
        lineEditOverall->setObjectName(QStringLiteral("lineEditOverall"));
        formLayout->addRow(labelOverall, lineEditOverall);
    }
};

OverallCorrectionSetup::OverallCorrectionSetup(QWidget *parent)
    : QWidget(parent)
    , form(new Ui_OverallCorrectionSetup)
{
    form->setupUi(this);
    refresh = true;
    setEnabled(false);
    // The text is kept as typed and checked whole (1e39 stays 1e39): a
    // number that is no factor is refused under the field with the span a
    // factor lies in, and the editing ends only with one that is.
    connect(form->lineEditOverall, &QLineEdit::editingFinished, this,
            &OverallCorrectionSetup::overallValueChanged);
    Utils::TypedField::check(
        form->lineEditOverall,
        Utils::TypedFieldValidator::custom(
            [](QString const &text) {
                return Meter::ValueCheck::text(text, Meter::ValueCheck::Factor).refusal();
            },
            this));
}

OverallCorrectionSetup::~OverallCorrectionSetup()
{
    // A field losing its focus as the page goes ends its editing: that no
    // longer reaches the page.
    disconnect(form->lineEditOverall, nullptr, this, nullptr);
    delete form;
}

void OverallCorrectionSetup::meterChanged(bool hasMeter)
{
    QSharedPointer<Meter::IMeter> const held = meter();
    if (held) {
        if (hasMeter) {
            connect(held.data(), &Meter::IMeter::opened, this,
                    &OverallCorrectionSetup::meterModified);
            connect(held.data(), &Meter::IMeter::closed, this,
                    &OverallCorrectionSetup::meterModified);
        } else {
            disconnect(held.data(), nullptr, this, nullptr);
            // The meter is on its way out: nothing may reach it any more.
            colorimeter = nullptr;
            setEnabled(false);
        }
    }
    refresh = true;
    if (hasMeter && isVisible())
        updateMeter();
}

void OverallCorrectionSetup::meterModified()
{
    refresh = true;
    if (isVisible())
        updateMeter();
}

void OverallCorrectionSetup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (refresh) {
        updateMeter();
        refresh = false;
    }
}

void OverallCorrectionSetup::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    refresh = false;
}

void OverallCorrectionSetup::updateMeter()
{
    QSharedPointer<Meter::IMeter> const held = meter();
    colorimeter = qobject_cast<Colorimeter::IColorimeter *>(held.data());
    if (colorimeter && held->isOpen()) {
        form->lineEditOverall->setText(overallFactorText(colorimeter->overallFactor()));
        form->lineEditOverall->setModified(false);
        setEnabled(true);
    } else {
        colorimeter = nullptr;
        setEnabled(false);
    }
}

void OverallCorrectionSetup::overallValueChanged()
{
    QSharedPointer<Meter::IMeter> const held = meter();
    if (!colorimeter || !held || held.data() != colorimeter || !held->isOpen()
        || !form->lineEditOverall->isModified())
        return;
    // Cleared first: a message box taking the focus ends the editing again.
    form->lineEditOverall->setModified(false);
    QString const kept = overallFactorText(colorimeter->overallFactor());
    // The text as typed, whole, and a factor: one of 0 would zero every
    // reading, one of 1e3 typed for 1.3 multiply it by a thousand.
    Meter::ValueCheck const checked
        = Meter::ValueCheck::text(form->lineEditOverall->text(), Meter::ValueCheck::Factor);
    if (!checked.isAccepted()) {
        tell(QMessageBox::Warning,
             checked.refusal() + QLatin1Char('\n')
                 + tr("The meter keeps the overall factor %1.").arg(kept));
        updateMeter();
        return;
    }
    float const value = float(checked.value());
    QString const shown = overallFactorText(value);
    // Typed over with the factor the meter holds ("1.250" over "1.25"):
    // nothing to write, nothing to ask.
    if (shown == kept)
        return;
    bool const confirmed
        = Utils::ask(window(),
                     Utils::yesNoQuestion(QMessageBox::Critical, tr("Overall Correction"),
                                          tr("Are you sure you want to write the overall factor "
                                             "<b>%1</b> to the instrument?")
                                              .arg(shown.toHtmlEscaped()))
                         .withFormat(Qt::RichText))
        == QMessageBox::Yes;
    // The meter may have gone while the question was open.
    if (!confirmed || held != meter() || !colorimeter || !held->isOpen()) {
        if (held == meter())
            updateMeter();
        return;
    }
    colorimeter->setOverallFactor(value);
    bool const saved = colorimeter->saveCorrection();
    if (!saved || colorimeter->overallFactor() != value) {
        QString text = tr("The meter did not store the overall factor.");
        QString const reason = held->lastStatus().toString();
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + reason;
        tell(QMessageBox::Critical, text);
    } else {
        tell(QMessageBox::Information,
             tr("The overall factor %1 was written to the instrument.").arg(shown));
    }
    // The page shows what the meter holds.
    if (held == meter())
        updateMeter();
}

void OverallCorrectionSetup::tell(QMessageBox::Icon icon, QString const &text)
{
    Utils::tell(window(),
                Utils::message(icon, tr("Overall Correction"), text).withModality(Qt::WindowModal));
}

} // namespace Sondrel

#include "overallcorrectionsetup.h"

#include "ui_overallcorrectionsetup.h"

#include "../internal/meterwait.h"

#include <utils/dialogs/dialogseam.h>

#include <colorimeter/icolorimeter.h>
#include <meter/valuecheck.h>
#include <numbers/typednumber.h>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QLineEdit>
#include <QLocale>
#include <QPointer>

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

// How a write of the factor ended: whether the meter stored it, the factor
// it holds afterwards, and the image that changed since the page read it
// (nothing written then).
struct OverallWrite
{
    bool saved = false;
    float held = 1.0f;
    QString changed;
};

using Edited = Colorimeter::IColorimeter::Edited;

} // namespace

OverallCorrectionSetup::OverallCorrectionSetup(QWidget *parent)
    : QWidget(parent)
    , form(new Ui_OverallCorrectionSetup)
{
    form->setupUi(this);
    wait = new Internal::MeterWait(this);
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
    // Shown again, the page reads the meter again: a calibration or
    // another program may have written it meanwhile.
    updateMeter();
    refresh = false;
}

void OverallCorrectionSetup::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    refresh = false;
}

void OverallCorrectionSetup::updateMeter()
{
    int const reading = ++readings;
    QSharedPointer<Meter::IMeter> const held = meter();
    colorimeter = qobject_cast<Colorimeter::IColorimeter *>(held.data());
    if (!colorimeter || !held->isOpen()) {
        colorimeter = nullptr;
        setEnabled(false);
        return;
    }
    // The factor lives in the meter's head correction, read afresh off
    // the window's thread: what the page starts from.
    Colorimeter::IColorimeter *const reader = colorimeter;
    QPointer<OverallCorrectionSetup> const page(this);
    setEnabled(true);
    wait->run(
        held,
        [held, reader] {
            reader->readAfresh(Edited::OverallFactor, 0);
            return reader->overallFactor();
        },
        [page, held, reading](float factor) {
            if (!page || reading != page->readings || !page->shows(held))
                return;
            page->readFactor = factor;
            page->form->lineEditOverall->setText(overallFactorText(factor));
            page->form->lineEditOverall->setModified(false);
        });
}

bool OverallCorrectionSetup::shows(QSharedPointer<Meter::IMeter> const &held) const
{
    return held && held == meter() && colorimeter && held.data() == colorimeter && held->isOpen();
}

void OverallCorrectionSetup::overallValueChanged()
{
    QSharedPointer<Meter::IMeter> const held = meter();
    if (!shows(held) || wait->isRunning() || !form->lineEditOverall->isModified())
        return;
    // Cleared first: a message box taking the focus ends the editing again.
    form->lineEditOverall->setModified(false);
    // The factor as the meter held it when the page last read it.
    QString const kept = overallFactorText(readFactor);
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
                                             "<b>%1</b> to the instrument, in place of %2?")
                                              .arg(shown.toHtmlEscaped(), kept.toHtmlEscaped()))
                         .withFormat(Qt::RichText))
        == QMessageBox::Yes;
    // The meter may have gone while the question was open.
    if (!confirmed || !shows(held) || wait->isRunning()) {
        if (held == meter())
            updateMeter();
        return;
    }
    // Written, stored and read back off the window's thread; the page says
    // meanwhile that it waits for the meter.
    // Only into a meter that still holds what the page read.
    Colorimeter::IColorimeter *const writer = colorimeter;
    QPointer<OverallCorrectionSetup> const page(this);
    wait->run(
        held,
        [held, writer, value] {
            writer->setOverallFactor(value);
            bool const saved = writer->saveCorrection();
            return OverallWrite { saved, writer->overallFactor(), writer->changedImage() };
        },
        [page, held, value, shown](OverallWrite const &written) {
            // A page that shows another meter (or none) by now, or has
            // gone, is told nothing of this one.
            if (!page || !page->shows(held))
                return;
            if (!written.changed.isEmpty()) {
                page->offerReadAfresh(shown, written.changed);
                return;
            }
            if (!written.saved || written.held != value) {
                QString text = tr("The meter did not store the overall factor.");
                QString const reason = held->lastStatus().toString();
                if (!reason.isEmpty())
                    text += QLatin1Char('\n') + reason;
                page->tell(QMessageBox::Critical, text);
            } else {
                page->tell(QMessageBox::Information,
                           tr("The overall factor %1 was written to the instrument.").arg(shown));
            }
            // The page shows what the meter holds.
            if (page && page->shows(held))
                page->updateMeter();
        });
}

void OverallCorrectionSetup::offerReadAfresh(QString const &shown, QString const &image)
{
    QString const text
        = tr("The overall factor %1 was not written: the %2 in the meter changed since this page "
             "read it (a calibration, or another program, wrote to it), and nothing was written. "
             "Read the meter afresh now?")
              .arg(shown, image);
    bool const again
        = Utils::ask(window(),
                     Utils::yesNoQuestion(QMessageBox::Warning, tr("Overall Correction"), text))
        == QMessageBox::Yes;
    if (again) {
        updateMeter();
        return;
    }
    // The page shows what it read; a write of it is refused again.
    form->lineEditOverall->setText(overallFactorText(readFactor));
    form->lineEditOverall->setModified(false);
}

void OverallCorrectionSetup::tell(QMessageBox::Icon icon, QString const &text)
{
    Utils::tell(window(),
                Utils::message(icon, tr("Overall Correction"), text).withModality(Qt::WindowModal));
}

} // namespace Sondrel

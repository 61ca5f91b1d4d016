/*
 * Shows the calculator form and passes its buttons on as signals: onOk emits apply, onCancel emits
 * reset, and the host decides what closes. A changed name goes into the held match, if there is
 * one, before nameChanged is emitted, so a listener already finds the new name there.
 */
#include "matchcorrectioncalculator.h"
#include "ui_matchcorrectioncalculator.h"

#include <sondrel/internal/meternames.h>

namespace Sondrel {

MatchCorrectionCalculator::MatchCorrectionCalculator(bool editable, QWidget *parent)
    : QWidget(parent)
    , form(new Ui_MatchCorrectionCalculator)
{
    setEnabled(false);
    form->setupUi(this);
    form->buttonBox->setVisible(editable);
    form->lineEditName->setReadOnly(!editable);
    Internal::checkMeterName(form->lineEditName, Internal::MatchNameLength, true);
}

MatchCorrectionCalculator::~MatchCorrectionCalculator()
{
    delete form;
}

void MatchCorrectionCalculator::onOk()
{
    emit apply();
}

void MatchCorrectionCalculator::onCancel()
{
    emit reset();
}

void MatchCorrectionCalculator::matchNameChanged()
{
    // Renames the correction the calculator holds, when it holds one.
    if (Spectrane::MatchCorrectionPtr const held = match())
        held->setName(form->lineEditName->text());
    emit nameChanged();
}

} // namespace Sondrel

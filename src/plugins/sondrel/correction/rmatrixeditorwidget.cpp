/*
 * Shows a correction matrix as a name and nine value fields and writes edits straight into the
 * held matrix. matrixChanged() fills the fields from the matrix; in an editable widget
 * matrixNameChanged() and matrixValueChanged() carry input the other way. Field i stands for row i
 * / 3 and column i % 3 in both directions. Each field has a check that reports to updateOk(),
 * which keeps OK off while a text is refused. OK and Cancel only emit signals, so a host that
 * wants to undo edits needs its own copy of the matrix.
 */
#include "rmatrixeditorwidget.h"

#include "ui_rmatrixsetup.h"

#include <numbers/typednumber.h>
#include <sondrel/internal/meternames.h>

#include <meter/valuecheck.h>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalMapper>

namespace Sondrel {

RMatrixEditorWidget::RMatrixEditorWidget(bool editable, QWidget *parent)
    : QWidget(parent)
    , form(new Ui_RMatrixSetup)
{
    // Off until matrixChanged(true) reports a matrix to work on.
    setEnabled(false);
    form->setupUi(this);
    // Named by whoever holds it, not after its designer file.
    setObjectName(QString());
    form->labelRMatrixVersion->clear();
    form->buttonBox->setVisible(editable);
    form->lineEditName->setReadOnly(!editable);
    // A matrix cell, kept as typed: "5e3" (a slip for "5e-3") or "1e39" is
    // refused with the span a correction matrix's cells lie in, never
    // written.
    Utils::TypedFieldValidator *validator = Utils::TypedFieldValidator::number(
        Meter::ValueCheck::limits(Meter::ValueCheck::MatrixCell), this);
    // The order is row by row and carries meaning: matrixChanged() and matrixValueChanged()
    // compute the cell from the position in this list.
    valueEditors = { form->lineEditMatrix0, form->lineEditMatrix1, form->lineEditMatrix2,
                     form->lineEditMatrix3, form->lineEditMatrix4, form->lineEditMatrix5,
                     form->lineEditMatrix6, form->lineEditMatrix7, form->lineEditMatrix8 };
    for (QLineEdit *edit : qAsConst(valueEditors))
        connect(Utils::TypedField::check(edit, validator), &Utils::TypedField::acceptedChanged,
                this, &RMatrixEditorWidget::updateOk);
    setMaximumNameLength(0);
    if (editable) {
        // The mapper turns the finished field into its list position, so one slot serves all nine
        // cells.
        auto *mapper = new QSignalMapper(this);
        for (int i = 0; i < valueEditors.size(); ++i) {
            connect(valueEditors.at(i), &QLineEdit::editingFinished, mapper,
                    QOverload<>::of(&QSignalMapper::map));
            mapper->setMapping(valueEditors.at(i), i);
        }
        connect(mapper, &QSignalMapper::mappedInt, this, &RMatrixEditorWidget::matrixValueChanged);
        connect(form->lineEditName, &QLineEdit::textChanged, this,
                &RMatrixEditorWidget::matrixNameChanged);
        connect(form->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
                &RMatrixEditorWidget::onOk);
        connect(form->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
                &RMatrixEditorWidget::onCancel);
    } else {
        for (QLineEdit *edit : valueEditors)
            edit->setReadOnly(true);
    }
}

RMatrixEditorWidget::~RMatrixEditorWidget()
{
    delete form;
}

void RMatrixEditorWidget::setMaximumNameLength(int length)
{
    // A longer name is refused with the limit, never cut.
    connect(Internal::checkMeterName(form->lineEditName, length, true),
            &Utils::TypedField::acceptedChanged, this, &RMatrixEditorWidget::updateOk,
            Qt::UniqueConnection);
}

// OK hands on the matrix: not while a field refuses its text, whose value
// the matrix does not have.
void RMatrixEditorWidget::updateOk()
{
    // A button box without an OK button gives null here.
    if (QPushButton *ok = form->buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(Utils::TypedField::allAccepted(this));
}

void RMatrixEditorWidget::setSupportedMatrixVersion(unsigned short version)
{
    supportedMatrixVersion = version;
}

void RMatrixEditorWidget::matrixChanged(bool hasMatrix)
{
    setEnabled(hasMatrix);
    if (!hasMatrix)
        return;
    Spectrane::RMatrixPtr const held = matrix();
    // Setting a differing name fires textChanged, so in an editable widget matrixNameChanged()
    // runs during the fill as well.
    form->lineEditName->setText(held->name());
    // The version counts from 0 in the matrix and from 1 on screen: 0 reads "(Ver. 1)". Setting
    // the value texts below emits no editingFinished, so the fill itself does not write the
    // six-digit texts back.
    form->labelRMatrixVersion->setText(QStringLiteral("(Ver. %1)").arg(int(held->version()) + 1));
    for (int i = 0; i < valueEditors.size(); ++i)
        valueEditors.at(i)->setText(
            Numbers::TypedNumber::numberText((*held)(unsigned(i / 3), unsigned(i % 3)), 'g', 6));
}

void RMatrixEditorWidget::onOk()
{
    emit apply();
}

void RMatrixEditorWidget::onCancel()
{
    emit reset();
}

void RMatrixEditorWidget::matrixNameChanged()
{
    Spectrane::RMatrixPtr const held = matrix();
    // While the text is refused the matrix keeps the last accepted name.
    if (!held || !Utils::TypedField::refusal(form->lineEditName).isEmpty())
        return;
    held->setName(form->lineEditName->text());
    emit nameChanged();
}

void RMatrixEditorWidget::matrixValueChanged(int index)
{
    Spectrane::RMatrixPtr const held = matrix();
    if (!held || index < 0 || index >= valueEditors.size())
        return;
    // A finished value edit also stamps the matrix with the supported version. Index 5, for
    // example, then writes row 1, column 2.
    held->setVersion(supportedMatrixVersion);
    (*held)(unsigned(index / 3), unsigned(index % 3))
        = Utils::TypedFieldValidator::numberOf(valueEditors.at(index), 0.0);
}

} // namespace Sondrel

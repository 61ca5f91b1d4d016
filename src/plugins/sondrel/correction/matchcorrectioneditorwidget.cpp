/*
 * Edits the factors of one match correction in a form whose three value fields change meaning with
 * the notation and the meter type. setMatchType chooses labels and validators and then calls
 * showValues, which fills the fields from the held correction; matchValueChanged goes the other
 * way and writes the fields back as a tristimulus. Both directions switch on the same type and
 * kind, so a new notation has to be added to each. Nearly every path ends in updateOk, which
 * judges the held correction and not only the texts.
 */
#include "matchcorrectioneditorwidget.h"

#include "ui_matchcorrectioneditorwidget.h"

#include <meter/valuecheck.h>
#include <numbers/typednumber.h>
#include <sondrel/internal/meternames.h>

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <cmath>

namespace Sondrel {

// The editor's form from its designer file, its three value rows also by
// their index, and the group of its match types (the editor numbers them).
struct MatchCorrectionEditorForm : Ui_MatchCorrectionEditorWidget
{
    QLabel *labels[3] = {};
    QLineEdit *fields[3] = {};
    QButtonGroup *buttonGroup = nullptr;

    // Hides the base's setupUi, so it has to be called through this type; the arrays and the group
    // stay null until it has run.
    void setupUi(QWidget *editor)
    {
        Ui_MatchCorrectionEditorWidget::setupUi(editor);
        buttonGroup = new QButtonGroup(editor);
        labels[0] = label1;
        labels[1] = label2;
        labels[2] = label3;
        fields[0] = lineEdit1;
        fields[1] = lineEdit2;
        fields[2] = lineEdit3;
    }
};

namespace {

// A factor the correction does not hold yet (a new one's 0) is shown as an
// empty field, not as a text its own field refuses: the form opens with
// nothing refused, and asks for the number.
QString matchEditorValueText(double value)
{
    return std::isfinite(value) && value > 0.0 ? Numbers::TypedNumber::numberText(value, 'g', 6)
                                               : QString();
}

QString matchEditorChromaticityText(double value)
{
    return std::isfinite(value) && value > 0.0 ? Numbers::TypedNumber::numberText(value, 'f', 4)
                                               : QString();
}

// The finite test is needed beside the comparison because infinity is above 0; NaN fails both.
bool matchEditorUsableFactor(double value)
{
    return std::isfinite(value) && value > 0.0;
}

} // namespace

MatchCorrectionEditorWidget::MatchCorrectionEditorWidget(bool isEditable, QWidget *parent)
    : QWidget(parent)
    , form(new MatchCorrectionEditorForm)
    , editable(isEditable)
{
    // matchChanged enables the editor once there is a correction to write into.
    setEnabled(false);
    form->setupUi(this);
    form->buttonBox->setVisible(editable);
    form->lineEditName->setReadOnly(!editable);
    for (QLineEdit *field : form->fields)
        field->setReadOnly(!editable);
    form->buttonGroup->setExclusive(true);
    // The ids are the enumerators' own values, so matchTypeChanged can cast a clicked id straight
    // back to a MatchDataType.
    form->buttonGroup->addButton(form->radioButtonXYZ, MatchXYZ);
    form->buttonGroup->addButton(form->radioButtonYxy, MatchYxy);
    form->buttonGroup->addButton(form->radioButtonYuv, MatchYuv);
    form->buttonGroup->addButton(form->radioButtonYupvp, MatchYupvp);
    // Factors are kept as typed, as floats above 0 (a zero factor would
    // zero every reading); refused text says why under its field.
    chromaticityValidator = Utils::TypedFieldValidator::number(
        Utils::TypedFieldValidator::Limits::chromaticity(), this);
    chromaticityValidator->setBottomExcluded(true);
    valueValidator = Utils::TypedFieldValidator::number(
        Meter::ValueCheck::limits(Meter::ValueCheck::Factor), this);
    connect(Internal::checkMeterName(form->lineEditName, Internal::MatchNameLength, true),
            &Utils::TypedField::acceptedChanged, this, &MatchCorrectionEditorWidget::onNameChanged);
    // This attaches the checks to the value fields, so it has to run before TypedField::of looks
    // them up below.
    setMatchType(MatchXYZ);
    if (editable) {
        for (QLineEdit *field : form->fields)
            connect(Utils::TypedField::of(field), &Utils::TypedField::acceptedChanged, this,
                    &MatchCorrectionEditorWidget::updateOk);
    }

    // idClicked reports clicks only, so the setChecked call in setMatchType does not come back
    // here as another change.
    connect(form->buttonGroup, &QButtonGroup::idClicked, this,
            &MatchCorrectionEditorWidget::matchTypeChanged);
    if (editable) {
        // The name is followed at each keystroke, while a value is written only when its editing
        // ends, so a half-typed number does not reach the correction.
        connect(form->lineEditName, &QLineEdit::textChanged, this,
                &MatchCorrectionEditorWidget::onNameChanged);
        for (QLineEdit *field : form->fields)
            connect(field, &QLineEdit::editingFinished, this,
                    &MatchCorrectionEditorWidget::matchValueChanged);
        connect(form->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
                &MatchCorrectionEditorWidget::onOk);
        connect(form->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
                &MatchCorrectionEditorWidget::onCancel);
    }
    // The notation is the host's to choose; the user does not see it.
    form->frameMatchType->hide();
    updateOk();
}

MatchCorrectionEditorWidget::~MatchCorrectionEditorWidget()
{
    // A field losing its focus as the editor goes ends its editing: that
    // no longer reaches the editor.
    for (QLineEdit *field : form->fields)
        disconnect(field, nullptr, this, nullptr);
    disconnect(form->lineEditName, nullptr, this, nullptr);
    delete form;
}

MatchDataType MatchCorrectionEditorWidget::matchType() const
{
    return type;
}

short MatchCorrectionEditorWidget::meterType() const
{
    return kind;
}

// The meter type decides which fields are visible, so the layout is built again with the notation
// unchanged.
void MatchCorrectionEditorWidget::setMeterType(short value)
{
    kind = value;
    setMatchType(type);
}

void MatchCorrectionEditorWidget::matchTypeChanged(int id)
{
    setMatchType(MatchDataType(id));
}

// Rebuilds the rows for the notation and meter type, then refills them, because a text left from
// the former notation would be read under the new one's meaning.
void MatchCorrectionEditorWidget::setMatchType(MatchDataType value)
{
    type = value;
    if (kind == 100) {
        form->labels[0]->setText(QStringLiteral("Y:"));
        Utils::TypedField::check(form->fields[0], valueValidator);
        for (int i = 1; i < 3; ++i) {
            form->labels[i]->setVisible(false);
            form->fields[i]->setVisible(false);
        }
        for (QAbstractButton *button : form->buttonGroup->buttons())
            button->setVisible(false);
    } else {
        for (int i = 0; i < 3; ++i) {
            form->labels[i]->setVisible(true);
            form->fields[i]->setVisible(true);
        }
        for (QAbstractButton *button : form->buttonGroup->buttons())
            button->setVisible(true);
        // The group returns null for an id it does not know; then no button changes.
        if (QAbstractButton *button = form->buttonGroup->button(type))
            button->setChecked(true);
        static char const *const names[4][3] = {
            { "X:", "Y:", "Z:" }, { "Y:", "x:", "y:" }, { "Y:", "u:", "v:" }, { "Y:", "u':", "v':" }
        };
        // The enumerator doubles as the row number in names, so the table has to keep the enum's
        // order. A value out of range takes the Yxy row, in step with the default cases of
        // showValues and matchValueChanged.
        int const row = type >= MatchXYZ && type <= MatchYupvp ? int(type) : int(MatchYxy);
        for (int i = 0; i < 3; ++i)
            form->labels[i]->setText(QString::fromLatin1(names[row][i]));
        Utils::TypedField::check(form->fields[0], valueValidator);
        // In XYZ all three fields are factors; in the other notations only the first is, and the
        // other two are chromaticity coordinates.
        Utils::TypedFieldValidator *other
            = type == MatchXYZ ? valueValidator : chromaticityValidator;
        Utils::TypedField::check(form->fields[1], other);
        Utils::TypedField::check(form->fields[2], other);
    }
    showValues();
}

// Setting a text from code does not emit editingFinished, so the rounded texts shown here are not
// written back over the correction's fuller values.
void MatchCorrectionEditorWidget::showValues()
{
    Spectrane::MatchCorrectionPtr const held = match();
    if (!held)
        return;
    if (kind == 100) {
        form->fields[0]->setText(matchEditorValueText(held->Y()));
        return;
    }
    QPointF chromaticity;
    switch (type) {
    case MatchXYZ:
        form->fields[0]->setText(matchEditorValueText(held->X()));
        form->fields[1]->setText(matchEditorValueText(held->Y()));
        form->fields[2]->setText(matchEditorValueText(held->Z()));
        return;
    case MatchYuv:
        chromaticity = held->CIEuv();
        break;
    case MatchYupvp:
        chromaticity = held->CIEupvp();
        break;
    default:
        chromaticity = held->CIExy();
        break;
    }
    form->fields[0]->setText(matchEditorValueText(held->Y()));
    form->fields[1]->setText(matchEditorChromaticityText(chromaticity.x()));
    form->fields[2]->setText(matchEditorChromaticityText(chromaticity.y()));
}

void MatchCorrectionEditorWidget::matchChanged(bool hasMatch)
{
    Spectrane::MatchCorrectionPtr const held = match();
    if (held) {
        // This fires textChanged and so onNameChanged, which finds the same name in the correction
        // and emits nothing.
        form->lineEditName->setText(held->name());
        showValues();
    }
    // Without a correction the fields keep their last texts, but nothing can be typed.
    setEnabled(hasMatch);
    updateOk();
}

// Rebuilds the whole tristimulus from all three fields whichever one was finished, since in the
// chromaticity notations X and Z depend on more than one field.
void MatchCorrectionEditorWidget::matchValueChanged()
{
    Spectrane::MatchCorrectionPtr const held = match();
    // A refused text is never read as a number: the correction waits.
    if (!held || !Utils::TypedField::allAccepted(this)) {
        updateOk();
        return;
    }
    double const a = Utils::TypedFieldValidator::numberOf(form->fields[0], 0.0);
    double const b = Utils::TypedFieldValidator::numberOf(form->fields[1], 0.0);
    double const c = Utils::TypedFieldValidator::numberOf(form->fields[2], 0.0);
    Spectrane::Tristimulus value;
    if (kind == 100) {
        // Only the first field counts here: typing 1.05 gives X 1, Y 1.05 and Z 1, so X and Z
        // readings pass unscaled.
        value = Spectrane::Tristimulus::fromXYZ(1.0, a, 1.0);
    } else {
        switch (type) {
        case MatchXYZ:
            value = Spectrane::Tristimulus::fromXYZ(a, b, c);
            break;
        case MatchYuv:
            value = Spectrane::Tristimulus::fromYuv(a, b, c);
            break;
        case MatchYupvp:
            value = Spectrane::Tristimulus::fromYupvp(a, b, c);
            break;
        default:
            // By the usual xyY relations, Y 1 with x 0.25 and y 0.5 becomes X = 0.25 / 0.5 = 0.5
            // and Z = (1 - 0.25 - 0.5) / 0.5 = 0.5.
            value = Spectrane::Tristimulus::fromYxy(a, b, c);
            break;
        }
    }
    // Has to come before updateOk, which reads the factors from the correction.
    held->setTristimulus(value);
    updateOk();
}

// Accepted texts alone are not enough: Y 1 with x 0.6 and y 0.5 gives Z = (1 - 0.6 - 0.5) / 0.5 =
// -0.2, which keeps OK off. With no correction held OK is off too.
void MatchCorrectionEditorWidget::updateOk()
{
    QPushButton *ok = form->buttonBox->button(QDialogButtonBox::Ok);
    Spectrane::MatchCorrectionPtr const held = match();
    // A zero factor would zero every reading the correction is applied to.
    ok->setEnabled(held && Utils::TypedField::allAccepted(this)
                   && matchEditorUsableFactor(held->X()) && matchEditorUsableFactor(held->Y())
                   && matchEditorUsableFactor(held->Z()));
}

void MatchCorrectionEditorWidget::onOk()
{
    // A field still being typed in counts.
    matchValueChanged();
    // matchValueChanged ends in updateOk on both of its paths, so the button's state is current
    // here.
    if (form->buttonBox->button(QDialogButtonBox::Ok)->isEnabled())
        emit apply();
}

void MatchCorrectionEditorWidget::onCancel()
{
    emit reset();
}

void MatchCorrectionEditorWidget::onNameChanged()
{
    updateOk();
    // A refused name stays in the field only; the correction keeps its last accepted one.
    if (!Utils::TypedField::refusal(form->lineEditName).isEmpty())
        return;
    Spectrane::MatchCorrectionPtr const held = match();
    // Stops the echo when the field was filled from the correction, and the second call when both
    // connections report one edit.
    if (held && held->name() == form->lineEditName->text())
        return;
    if (held)
        held->setName(form->lineEditName->text());
    emit nameChanged();
}

} // namespace Sondrel

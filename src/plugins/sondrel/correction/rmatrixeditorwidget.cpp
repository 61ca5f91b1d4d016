#include "rmatrixeditorwidget.h"

#include "rmatrixsetupform.h"
#include <sondrel/internal/meternames.h>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalMapper>
#include <QVBoxLayout>

#include <limits>

namespace Sondrel {

namespace {

QLabel *rMatrixHeaderLabel(QWidget *parent, char const *name, QString const &text,
                           Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

} // namespace

void Ui_RMatrixSetup::setupUi(QWidget *widget)
{
    widget->resize(330, 277);
    auto *layout = new QVBoxLayout(widget);

    auto *nameRow = new QHBoxLayout;
    labelName = new QLabel(QWidget::tr("Name"), widget);
    labelName->setObjectName(QStringLiteral("labelName"));
    lineEditName = new QLineEdit(widget);
    lineEditName->setObjectName(QStringLiteral("lineEditName"));
    nameRow->addWidget(labelName);
    nameRow->addWidget(lineEditName);
    layout->addLayout(nameRow);

    auto *heading = new QHBoxLayout;
    labelRMatrix = new QLabel(QWidget::tr("R-Matrix"), widget);
    labelRMatrix->setObjectName(QStringLiteral("labelRMatrix"));
    labelRMatrixVersion = new QLabel(QStringLiteral("(Ver. )"), widget);
    labelRMatrixVersion->setObjectName(QStringLiteral("labelRMatrixVersion"));
    heading->addWidget(labelRMatrix);
    heading->addWidget(labelRMatrixVersion);
    heading->addStretch();
    layout->addLayout(heading);

    auto *grid = new QGridLayout;
    QLabel **columns[3] = { &labelColumn0, &labelColumn1, &labelColumn2 };
    QLabel **rows[3] = { &labelRow0, &labelRow1, &labelRow2 };
    char const *columnNames[3] = { "labelColumn0", "labelColumn1", "labelColumn2" };
    char const *rowNames[3] = { "labelRow0", "labelRow1", "labelRow2" };
    for (int i = 0; i < 3; ++i) {
        *columns[i] = rMatrixHeaderLabel(widget, columnNames[i], QString::number(i),
                                         Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(*columns[i], 0, 2 + i);
        *rows[i] = rMatrixHeaderLabel(widget, rowNames[i], QString::number(i),
                                      Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(*rows[i], 2 + i, 0);
    }
    line = new QFrame(widget);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 1, 2, 1, 3);
    line_2 = new QFrame(widget);
    line_2->setObjectName(QStringLiteral("line_2"));
    line_2->setFrameShape(QFrame::VLine);
    line_2->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line_2, 2, 1, 3, 1);
    for (int i = 0; i < 9; ++i) {
        lineEditMatrix[i] = new QLineEdit(widget);
        lineEditMatrix[i]->setObjectName(QStringLiteral("lineEditMatrix%1").arg(i));
        grid->addWidget(lineEditMatrix[i], 2 + i / 3, 2 + i % 3);
    }
    layout->addLayout(grid);
    layout->addStretch();

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, widget);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);

    for (int i = 0; i < 8; ++i)
        QWidget::setTabOrder(lineEditMatrix[i], lineEditMatrix[i + 1]);
    QWidget::setTabOrder(lineEditMatrix[8], buttonBox);
}

RMatrixEditorWidget::RMatrixEditorWidget(bool editable, QWidget *parent)
    : QWidget(parent)
    , form(new Ui_RMatrixSetup)
{
    setEnabled(false);
    form->setupUi(this);
    form->labelRMatrixVersion->clear();
    form->buttonBox->setVisible(editable);
    form->lineEditName->setReadOnly(!editable);
    // Any number a float holds, kept as typed; "1e39" is refused, not
    // written as infinity.
    auto *validator = Utils::TypedFieldValidator::number(
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), this);
    validator->setSinglePrecision(true);
    for (QLineEdit *edit : form->lineEditMatrix) {
        connect(Utils::TypedField::check(edit, validator), &Utils::TypedField::acceptedChanged,
                this, &RMatrixEditorWidget::updateOk);
        valueEditors.append(edit);
    }
    setMaximumNameLength(0);
    if (editable) {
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
    form->lineEditName->setText(held->name());
    form->labelRMatrixVersion->setText(QStringLiteral("(Ver. %1)").arg(int(held->version()) + 1));
    QLocale const locale = QLocale::system();
    for (int i = 0; i < valueEditors.size(); ++i)
        valueEditors.at(i)->setText(
            locale.toString((*held)(unsigned(i / 3), unsigned(i % 3)), 'g', 6));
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
    held->setVersion(supportedMatrixVersion);
    (*held)(unsigned(index / 3), unsigned(index % 3))
        = Utils::TypedFieldValidator::singleNumber(valueEditors.at(index)->text());
}

} // namespace Sondrel

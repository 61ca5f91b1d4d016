#include "matchcorrectioncalculator.h"

#include <sondrel/internal/meternames.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Sondrel {

namespace {

QLabel *calculatorBoldLabel(QString const &text, char const *name, QWidget *parent,
                            Qt::Alignment alignment = Qt::Alignment())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

QFrame *calculatorLine(char const *name, QFrame::Shape shape, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The calculator's form, built in code with the names of its widgets.
class Ui_MatchCorrectionCalculator
{
public:
    QLineEdit *lineEditName = nullptr;
    QPushButton *pushButtonReferenceWhite = nullptr;
    QLineEdit *measurementFields[3] = {};
    QLineEdit *referenceFields[2] = {};
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QWidget *widget)
    {
        widget->setObjectName(QStringLiteral("Sondrel__MatchCorrectionCalculator"));
        widget->setWindowTitle(QStringLiteral("Form"));
        auto *layout = new QVBoxLayout(widget);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        auto *nameRow = new QFormLayout;
        nameRow->setObjectName(QStringLiteral("formLayout"));
        auto *labelName = new QLabel(MatchCorrectionCalculator::tr("Name"), widget);
        labelName->setObjectName(QStringLiteral("labelName"));
        lineEditName = new QLineEdit(widget);
        lineEditName->setObjectName(QStringLiteral("lineEditName"));
        nameRow->addRow(labelName, lineEditName);
        layout->addLayout(nameRow);
        layout->addWidget(calculatorLine("line1", QFrame::HLine, widget));

        auto *reference = new QGridLayout;
        reference->setObjectName(QStringLiteral("gridLayoutReference"));
        reference->addWidget(
            calculatorBoldLabel(QStringLiteral("X"), "labelReferenceCIExLabel", widget), 0, 2);
        reference->addWidget(
            calculatorBoldLabel(QStringLiteral("Y"), "labelReferenceCIEyLabel", widget), 0, 3);
        reference->addWidget(
            calculatorBoldLabel(QStringLiteral("Z"), "labelReferenceYLabel", widget), 0, 4);
        reference->addWidget(calculatorBoldLabel(MatchCorrectionCalculator::tr("Measurement"),
                                                 "labelReferenceWhiteLabel", widget),
                             1, 0);
        pushButtonReferenceWhite = new QPushButton(widget);
        pushButtonReferenceWhite->setObjectName(QStringLiteral("pushButtonReferenceWhite"));
        pushButtonReferenceWhite->setFlat(true);
        pushButtonReferenceWhite->setMaximumSize(24, 24);
        pushButtonReferenceWhite->setIcon(QIcon(QStringLiteral(":/colorimeter/icons/Capture")));
        pushButtonReferenceWhite->setCursor(Qt::PointingHandCursor);
        pushButtonReferenceWhite->setEnabled(false);
        pushButtonReferenceWhite->setToolTip(
            MatchCorrectionCalculator::tr("Capture white point of reference"));
        reference->addWidget(pushButtonReferenceWhite, 1, 1);
        static char const *const measurementNames[3]
            = { "lineEditReferenceWhiteCIEx", "lineEditReferenceWhiteCIEy",
                "lineEditReferenceWhiteY" };
        for (int i = 0; i < 3; ++i) {
            measurementFields[i] = new QLineEdit(widget);
            measurementFields[i]->setObjectName(QString::fromLatin1(measurementNames[i]));
            reference->addWidget(measurementFields[i], 1, 2 + i);
        }
        reference->addWidget(calculatorBoldLabel(MatchCorrectionCalculator::tr("Reference"),
                                                 "labelReferenceRedLabel", widget),
                             2, 0);
        static char const *const referenceNames[2]
            = { "lineEditReferenceRedCIEx", "lineEditReferenceRedCIEy" };
        for (int i = 0; i < 2; ++i) {
            referenceFields[i] = new QLineEdit(widget);
            referenceFields[i]->setObjectName(QString::fromLatin1(referenceNames[i]));
            reference->addWidget(referenceFields[i], 2, 2 + i);
        }
        layout->addLayout(reference);
        layout->addWidget(calculatorLine("line2", QFrame::HLine, widget));

        auto *grid = new QGridLayout;
        grid->setObjectName(QStringLiteral("gridLayout"));
        static char const *const columnNames[3]
            = { "labelColumn0", "labelColumn1", "labelColumn2" };
        static char const *const columnTexts[3] = { "X", "Y", "Z" };
        for (int i = 0; i < 3; ++i)
            grid->addWidget(calculatorBoldLabel(QString::fromLatin1(columnTexts[i]), columnNames[i],
                                                widget, Qt::AlignHCenter | Qt::AlignBottom),
                            0, 1 + i);
        grid->addWidget(calculatorLine("line_2", QFrame::HLine, widget), 1, 1, 1, 3);
        grid->addWidget(calculatorLine("line", QFrame::VLine, widget), 2, 0, 2, 1);
        static char const *const cellNames[3]
            = { "labelRMatrix0", "labelRMatrix1", "labelRMatrix2" };
        static char const *const cellTexts[3] = { "(0,0)", "(0,1)", "(0,2)" };
        for (int i = 0; i < 3; ++i) {
            auto *cell = new QLabel(QString::fromLatin1(cellTexts[i]), widget);
            cell->setObjectName(QString::fromLatin1(cellNames[i]));
            cell->setAlignment(Qt::AlignCenter);
            grid->addWidget(cell, 2, 1 + i);
        }
        layout->addLayout(grid);
        layout->addStretch();
        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, widget);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        layout->addWidget(buttonBox);

        QWidget::setTabOrder(lineEditName, pushButtonReferenceWhite);
        QWidget::setTabOrder(pushButtonReferenceWhite, measurementFields[0]);
        QWidget::setTabOrder(measurementFields[0], measurementFields[1]);
        QWidget::setTabOrder(measurementFields[1], measurementFields[2]);
        QWidget::setTabOrder(measurementFields[2], referenceFields[0]);
        QWidget::setTabOrder(referenceFields[0], referenceFields[1]);
        QWidget::setTabOrder(referenceFields[1], buttonBox);
    }
};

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

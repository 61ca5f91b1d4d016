#include "addpatterndialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tessellon {

class Ui_AddPatternDialog
{
public:
    QVBoxLayout *verticalLayout;
    QFormLayout *formLayout;
    QLabel *labelName;
    QComboBox *comboBox;
    QLabel *labelDescription;
    QLabel *labelDescriptionValue;
    QDialogButtonBox *buttonBox;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("Tessellon__AddPatternDialog"));
        dialog->resize(400, 128);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        formLayout = new QFormLayout();
        formLayout->setObjectName(QStringLiteral("formLayout"));
        labelName = new QLabel(dialog);
        labelName->setObjectName(QStringLiteral("labelName"));
        formLayout->setWidget(0, QFormLayout::LabelRole, labelName);
        comboBox = new QComboBox(dialog);
        comboBox->setObjectName(QStringLiteral("comboBox"));
        formLayout->setWidget(0, QFormLayout::FieldRole, comboBox);
        labelDescription = new QLabel(dialog);
        labelDescription->setObjectName(QStringLiteral("labelDescription"));
        formLayout->setWidget(1, QFormLayout::LabelRole, labelDescription);
        labelDescriptionValue = new QLabel(dialog);
        labelDescriptionValue->setObjectName(QStringLiteral("labelDescriptionValue"));
        labelDescriptionValue->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        labelDescriptionValue->setWordWrap(true);
        formLayout->setWidget(1, QFormLayout::FieldRole, labelDescriptionValue);
        verticalLayout->addLayout(formLayout);
        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        verticalLayout->addWidget(buttonBox);
        auto tr = [](char const *text) {
            return QCoreApplication::translate("Tessellon::AddPatternDialog", text);
        };
        dialog->setWindowTitle(tr("Dialog"));
        labelName->setText(tr("Name:"));
        labelDescription->setText(tr("Description:"));
        labelDescriptionValue->setText(tr("None."));
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        QMetaObject::connectSlotsByName(dialog);
    }
};

AddPatternDialog::AddPatternDialog(PatternManager * /*manager*/, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_AddPatternDialog)
{
    ui->setupUi(this);
}

AddPatternDialog::~AddPatternDialog()
{
    delete ui;
}

} // namespace Tessellon

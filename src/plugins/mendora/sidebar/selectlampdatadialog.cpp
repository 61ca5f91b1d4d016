#include "selectlampdatadialog.h"

#include "lampdatalistwidget.h"

#include <corvane/iapplication.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

class SelectLampDataDialogPrivate
{
public:
    Application::IApplication *application = nullptr;
    LampDataListWidget *list = nullptr;
};

} // namespace Internal

void Ui_SelectLightSourceDialog::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("Calibrator__SelectLightSourceDialog"));
    dialog->resize(481, 493);
    mainLayout = new QVBoxLayout(dialog);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    labelTitle = new QLabel(dialog);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    labelFilteredBy = new QLabel(dialog);
    labelFilteredBy->setObjectName(QStringLiteral("labelFilteredBy"));
    labelFilteredBy->setAlignment(Qt::AlignCenter);
    labelRadiometricType = new QLabel(dialog);
    labelRadiometricType->setObjectName(QStringLiteral("labelRadiometricType"));
    QFont bold = labelRadiometricType->font();
    bold.setWeight(75);
    labelRadiometricType->setFont(bold);
    labelRadiometricType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    horizontalLayout->addWidget(labelTitle);
    horizontalLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout->addWidget(labelFilteredBy);
    horizontalLayout->addWidget(labelRadiometricType);
    mainLayout->addLayout(horizontalLayout);
    listViewLightSources = new QListView(dialog);
    listViewLightSources->setObjectName(QStringLiteral("listViewLightSources"));
    mainLayout->addWidget(listViewLightSources);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    mainLayout->addWidget(buttonBox);
    retranslateUi(dialog);
}

void Ui_SelectLightSourceDialog::retranslateUi(QDialog *dialog)
{
    char const *context = "Calibrator::SelectLightSourceDialog";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Select Light Source"));
    labelTitle->setText(QCoreApplication::translate(context, "Light Sources:"));
    labelFilteredBy->setText(QCoreApplication::translate(context, "Filtered by:"));
    labelRadiometricType->setText(QCoreApplication::translate(context, "Radiance"));
}

SelectLampDataDialog::SelectLampDataDialog(Application::IApplication *application, QWidget *parent,
                                           Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui_SelectLightSourceDialog)
    , d(new Internal::SelectLampDataDialogPrivate)
{
    d->application = application;
    ui->setupUi(this);
    d->list = new LampDataListWidget(application ? application->lightSourceManager() : nullptr);
    QLayoutItem *old = ui->mainLayout->replaceWidget(ui->listViewLightSources, d->list,
                                                     Qt::FindChildrenRecursively);
    delete old;
    delete ui->listViewLightSources;
    ui->listViewLightSources = nullptr;
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(d->list, &LampDataListWidget::radiometricTypeChanged, this,
            &SelectLampDataDialog::updateRadiometricType);
    updateRadiometricType(d->list->radiometricType());
}

SelectLampDataDialog::~SelectLampDataDialog()
{
    delete ui;
}

Colorimeter::LampDataPtr SelectLampDataDialog::selectedLampData() const
{
    return d->list->selectedLampData();
}

void SelectLampDataDialog::setSelectedLampData(Colorimeter::LampDataPtr const &lampData)
{
    d->list->setSelectedLampData(lampData);
}

void SelectLampDataDialog::setRadiometricType(Spectrane::RadiometricType type)
{
    d->list->setRadiometricType(type);
}

Spectrane::RadiometricType SelectLampDataDialog::radiometricType() const
{
    return d->list->radiometricType();
}

void SelectLampDataDialog::setFilterExpired(bool filter)
{
    d->list->setFilterExpired(filter);
}

bool SelectLampDataDialog::filterExpired() const
{
    return d->list->filterExpired();
}

LampDataListWidget *SelectLampDataDialog::list() const
{
    return d->list;
}

void SelectLampDataDialog::updateRadiometricType(Spectrane::RadiometricType type)
{
    bool const filtered = int(type) != -1;
    ui->labelFilteredBy->setVisible(filtered);
    ui->labelRadiometricType->setVisible(filtered);
    if (int(type) >= -1 && int(type) <= 3)
        ui->labelRadiometricType->setText(LampDataListWidget::typeWord(int(type)));
}

} // namespace Calibrator

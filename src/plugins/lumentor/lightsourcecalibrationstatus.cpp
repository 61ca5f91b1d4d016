#include "lightsourcecalibrationstatus.h"

#include <corvane/shell/itool.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace Lumentor {

class Ui_LightSourceCalibrationStatus
{
public:
    QVBoxLayout *verticalLayout;
    QGroupBox *groupBoxCalibrate;
    QHBoxLayout *horizontalLayout;
    QLabel *labelDescription;
    QPushButton *pushButtonCalibrate;

    void setupUi(QWidget *form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("Lumentor__LightSourceCalibrationStatus"));
        form->resize(460, 80);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        groupBoxCalibrate = new QGroupBox(form);
        groupBoxCalibrate->setObjectName(QStringLiteral("groupBoxCalibrate"));
        horizontalLayout = new QHBoxLayout(groupBoxCalibrate);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        labelDescription = new QLabel(groupBoxCalibrate);
        labelDescription->setObjectName(QStringLiteral("labelDescription"));
        labelDescription->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        horizontalLayout->addWidget(labelDescription);
        pushButtonCalibrate = new QPushButton(groupBoxCalibrate);
        pushButtonCalibrate->setObjectName(QStringLiteral("pushButtonCalibrate"));
        pushButtonCalibrate->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        horizontalLayout->addWidget(pushButtonCalibrate);
        verticalLayout->addWidget(groupBoxCalibrate);
        auto tr = [](char const *text) {
            return QCoreApplication::translate("Lumentor::LightSourceCalibrationStatus", text);
        };
        form->setWindowTitle(tr("Form"));
        groupBoxCalibrate->setTitle(tr("Light Source Calibration"));
        labelDescription->setText(tr("Calibrate your Light Source using the current meter"));
        pushButtonCalibrate->setText(tr("Calibrate"));
        QMetaObject::connectSlotsByName(form);
    }
};

namespace Internal {

class LightSourceCalibrationStatusPrivate
{
public:
    Application::IApplication *application = nullptr;
    QPointer<Application::ITool> tool;
    Ui_LightSourceCalibrationStatus ui;
};

} // namespace Internal

LightSourceCalibrationStatus::LightSourceCalibrationStatus(Application::IApplication *application,
                                                           Application::ITool *tool,
                                                           QWidget *parent)
    : QWidget(parent)
    , d(new Internal::LightSourceCalibrationStatusPrivate)
{
    d->ui.setupUi(this);
    d->application = application;
    d->tool = tool;
    connect(d->ui.pushButtonCalibrate, &QPushButton::clicked, this,
            &LightSourceCalibrationStatus::onCalibrate);
}

LightSourceCalibrationStatus::~LightSourceCalibrationStatus()
{
    delete d;
}

void LightSourceCalibrationStatus::onCalibrate()
{
    if (d->tool)
        emit d->tool->launchTool(0);
}

} // namespace Lumentor

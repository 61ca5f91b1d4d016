/*
 * Puts a toolbar with Add and Remove around the light source list and connects both to the
 * library. Add runs a dialog, wraps its result in a shared record and hands that to the manager;
 * the list learns of it through the manager's signals, and the new row is then selected. Remove
 * goes straight to the list, which asks and deletes, while the list's canDelete signal switches
 * the Remove action on and off.
 */
#include "lampdatawidget.h"

#include "addlightsourcedialog.h"
#include "lampdatalistwidget.h"

#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/shell/iapplication.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QFileInfo>
#include <QLayout>
#include <QPointer>
#include <QSettings>
#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

class LampDataWidgetPrivate
{
public:
    Application::IApplication *application = nullptr;
    QPointer<Application::LightSourceManager> manager;
    QAction *add = nullptr;
    QAction *remove = nullptr;
    LampDataListWidget *list = nullptr;
    QVBoxLayout *layout = nullptr;
};

} // namespace Internal

LampDataWidget::LampDataWidget(Application::IApplication *application, QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("LIGHT SOURCES"), 24, false)
    , d(new Internal::LampDataWidgetPrivate)
{
    d->application = application;
    d->manager = application ? application->lightSourceManager() : nullptr;
    d->layout = new QVBoxLayout;
    d->layout->setContentsMargins(0, 0, 0, 0);
    // The manager must be set before this, because the list connects to it and fills itself in its
    // constructor.
    d->list = new LampDataListWidget(d->manager, this);
    d->add = new QAction(QIcon(QStringLiteral(":/application/images/plus_dark_12x12.png")),
                         tr("Add"), this);
    connect(d->add, &QAction::triggered, this, &LampDataWidget::addLampData);
    d->remove = new QAction(QIcon(QStringLiteral(":/application/images/minus_dark_12x12.png")),
                            tr("Remove"), this);
    // A fresh list has no selected row; canDelete enables the action once there is one.
    d->remove->setEnabled(false);
    connect(d->remove, &QAction::triggered, d->list, &LampDataListWidget::maybeRemoveLampData);
    addWidget(new Utils::ToolBarSpacer(this));
    // The class name is needed: this class's own addAction(), a getter without arguments, hides
    // the base method.
    Utils::ToolBarWidget::addAction(d->add);
    Utils::ToolBarWidget::addAction(d->remove);
    d->layout->addWidget(d->list);
    setWidgetLayout(d->layout);
    connect(d->list, &LampDataListWidget::canDelete, this, &LampDataWidget::canDeleteLampData);
    restoreSettings();
}

LampDataWidget::~LampDataWidget()
{
    saveSettings();
}

LampDataListWidget *LampDataWidget::list() const
{
    return d->list;
}

QAction *LampDataWidget::addAction() const
{
    return d->add;
}

QAction *LampDataWidget::removeAction() const
{
    return d->remove;
}

void LampDataWidget::addLampData()
{
    AddLightSourceDialog dialog(this, Qt::Sheet);
    dialog.setWindowModality(Qt::WindowModal);
    // Ties the dialog to its layout's size hint, so it resizes with its content and not by hand.
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (Utils::dialogSeam().runDialog(&dialog) != QDialog::Accepted)
        return;
    // The record is a copy and outlives the dialog. Without a manager no one else holds it, and it
    // is gone when the method returns.
    auto record = Colorimeter::LampDataPtr::create(dialog.lightSource());
    if (d->manager)
        d->manager->addLampData(record);
    // Finds the row by this very pointer, so it has to follow addLampData. A record hidden by the
    // current filters stays unselected.
    d->list->setSelectedLampData(record);
}

void LampDataWidget::canDeleteLampData(bool enable)
{
    d->remove->setEnabled(enable);
}

// Tests whether the file yields a valid spectrum and, if so, remembers its absolute path in the
// settings. The spectrum itself is not kept, and a failed file leaves the stored path unchanged.
bool LampDataWidget::loadSpectrumFromFile(QString const &path)
{
    QString name;
    Spectrane::Spectrum const spectrum = Spectrane::Spectrum::fromFile(path, name);
    if (!spectrum.isValid())
        return false;
    QSettings().setValue(QStringLiteral("LightSourceDefaultPath"),
                         QFileInfo(path).absoluteFilePath());
    return true;
}

bool LampDataWidget::loadLampDataList()
{
    return false;
}

void LampDataWidget::aboutToShowOptionsMenu() { }

void LampDataWidget::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("LightSources"));
    settings.endGroup();
}

void LampDataWidget::saveSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("LightSources"));
    settings.endGroup();
}

} // namespace Calibrator

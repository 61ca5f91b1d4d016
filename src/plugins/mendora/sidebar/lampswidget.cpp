/*
 * Builds a tool bar panel with Add and Remove over a LampListWidget. The two actions work on
 * different stores: Add runs a dialog and puts the accepted record into the light-source library,
 * while Remove goes straight to the list, which asks and then removes a lamp from the lamp
 * manager. The list's canDelete signal comes back here to enable or disable Remove.
 */
#include "lampswidget.h"

#include "addlampdialog.h"
#include "lamplistwidget.h"

#include <corvane/devices/lampmanager.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/shell/iapplication.h>
#include <spectrane/spectra/spectrum.h>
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

class LampsWidgetPrivate
{
public:
    Application::IApplication *application = nullptr;
    QPointer<Application::LampManager> lampManager;
    QAction *add = nullptr;
    QAction *remove = nullptr;
    LampListWidget *list = nullptr;
    QVBoxLayout *layout = nullptr;
};

} // namespace Internal

LampsWidget::LampsWidget(Application::IApplication *application, QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("LAMPS"), 24, false)
    , d(new Internal::LampsWidgetPrivate)
{
    d->application = application;
    // Without an application the manager is null, and the list simply stays empty.
    d->lampManager = application ? application->lampManager() : nullptr;
    d->layout = new QVBoxLayout;
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->list = new LampListWidget(d->lampManager, this);
    d->add = new QAction(QIcon(QStringLiteral(":/application/images/plus_dark_12x12.png")),
                         tr("Add"), this);
    connect(d->add, &QAction::triggered, this, &LampsWidget::addLamp);
    d->remove = new QAction(QIcon(QStringLiteral(":/application/images/minus_dark_12x12.png")),
                            tr("Remove"), this);
    d->remove->setEnabled(false);
    connect(d->remove, &QAction::triggered, d->list, &LampListWidget::maybeRemoveLamp);
    addWidget(new Utils::ToolBarSpacer(this));
    Utils::ToolBarWidget::addAction(d->add);
    Utils::ToolBarWidget::addAction(d->remove);
    d->layout->addWidget(d->list);
    setWidgetLayout(d->layout);
    // The list has already emitted canDelete once in its constructor, before this connection
    // existed. Remove therefore starts disabled by the next line and follows the list from its
    // next signal on.
    connect(d->list, &LampListWidget::canDelete, this, &LampsWidget::canDeleteLamp);
    d->remove->setEnabled(false);
    restoreSettings();
}

LampsWidget::~LampsWidget()
{
    saveSettings();
}

LampListWidget *LampsWidget::list() const
{
    return d->list;
}

QAction *LampsWidget::addAction() const
{
    return d->add;
}

QAction *LampsWidget::removeAction() const
{
    return d->remove;
}

void LampsWidget::addLamp()
{
    AddLampDialog dialog(this, Qt::Sheet);
    // Ties the dialog to its layout's size hint: it grows or shrinks with its content and can't be
    // resized by hand.
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (Utils::dialogSeam().runDialog(&dialog) != QDialog::Accepted)
        return;
    // The accepted record joins the light-source library.
    Application::LightSourceManager *library
        = d->application ? d->application->lightSourceManager() : nullptr;
    // The record is copied out of the dialog while that is still alive on the stack. Without an
    // application or a library nothing is stored.
    if (library)
        library->addLampData(Colorimeter::LampDataPtr::create(dialog.lightSource()));
}

void LampsWidget::canDeleteLamp(bool enable)
{
    d->remove->setEnabled(enable);
}

// Reads the file only to see whether it holds a valid spectrum; the spectrum and its name are
// dropped. On success the path is remembered in absolute form, so it doesn't depend on the working
// directory of a later run; on failure the stored path stays unchanged.
bool LampsWidget::loadSpectrumFromFile(QString const &path)
{
    QString name;
    if (!Spectrane::Spectrum::fromFile(path, name).isValid())
        return false;
    QSettings().setValue(QStringLiteral("LampDefaultPath"), QFileInfo(path).absoluteFilePath());
    return true;
}

bool LampsWidget::loadLamp()
{
    return false;
}

void LampsWidget::aboutToShowOptionsMenu() { }

void LampsWidget::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Lamps"));
    settings.endGroup();
}

void LampsWidget::saveSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Lamps"));
    settings.endGroup();
}

} // namespace Calibrator

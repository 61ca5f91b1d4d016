/*
 * Makes the simulated meter, its setup page and its picture, and registers itself with the meter
 * manager under the models the meter class lists. LoadMeterFactory() is the way in: it makes the
 * shared instance and registers it.
 */
#include "virtualcolorimeterfactory.h"

#include "setup/virtualcolorimetersetup.h"

#include <corvane/devices/metermanager.h>

#include <colorimeter/virtualcolorimeter.h>

#include <QPixmap>

VirtualColorimeterFactory::VirtualColorimeterFactory(QObject *parent)
    : Application::IMeterFactory(parent)
{ }

VirtualColorimeterFactory::~VirtualColorimeterFactory() = default;

QList<QByteArray> VirtualColorimeterFactory::availableModels() const
{
    return Colorimeter::VirtualColorimeter::supportedModels();
}

QSharedPointer<Meter::IMeter> VirtualColorimeterFactory::createMeter(QByteArray const &model)
{
    return Meter::adoptMeter(new Colorimeter::VirtualColorimeter(model));
}

Application::MeterSetupWidget *VirtualColorimeterFactory::createSetupWidget(QByteArray const &model,
                                                                            QWidget *parent)
{
    // Any other model gets a null page, so callers have to test for it.
    if (model != "KV-900")
        return nullptr;
    return new Sondrel::VirtualColorimeterSetup(parent);
}

QPixmap VirtualColorimeterFactory::createMeterImage(QByteArray const &, QSize const &size) const
{
    // A missing picture or an empty size gives a null pixmap. Otherwise the picture is fitted
    // inside the size with its proportions kept: one of 200 by 100 asked for at 50 by 50 becomes
    // 50 by 25.
    QPixmap const picture(QStringLiteral(":/colorimeter/meters/Virtual Colorimeter"));
    if (picture.isNull() || size.isEmpty())
        return QPixmap();
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
}

void VirtualColorimeterFactory::LoadMeterFactory()
{
    // One factory per process, registered again by a later call: a second
    // factory would only replace the first, which nothing could delete.
    static VirtualColorimeterFactory *const factory = new VirtualColorimeterFactory(nullptr);
    Application::MeterManager::registerFactories(factory->availableModels(), factory);
}

/*
 * Supplies the default for each operation of a meter factory: null from those that make or load,
 * false from those that save, and an empty list of models. Two differ: needsChannel() answers true
 * and createMeterImage() gives a pixmap. None of them looks at the model, touches a file or keeps
 * state.
 */
#include "imeterfactory.h"

#include <meter/imeter.h>
#include <meter/imeterconfiguration.h>
#include <meter/imeterdata.h>
#include <meter/imeterfirmwarepackage.h>
#include <meter/imeterreferencedata.h>

#include <QDir>
#include <QSize>

namespace Application {

IMeterFactory::IMeterFactory(QObject *parent)
    : QObject(parent)
{ }

IMeterFactory::~IMeterFactory() = default;

QList<QByteArray> IMeterFactory::availableModels() const
{
    return QList<QByteArray>();
}

QSharedPointer<Meter::IMeter> IMeterFactory::createMeter(QByteArray const &)
{
    return QSharedPointer<Meter::IMeter>();
}

// A factory whose models work without a channel has to override this, as each model name gets true
// here.
bool IMeterFactory::needsChannel(QByteArray const &) const
{
    return true;
}

MeterSetupWidget *IMeterFactory::createSetupWidget(QByteArray const &, QWidget *)
{
    return nullptr;
}

QPixmap IMeterFactory::createMeterImage(QByteArray const &, QSize const &size) const
{
    // The pixels are undefined until painted, so a caller has to fill the pixmap before showing
    // it; an empty size gives a null pixmap.
    return QPixmap(size);
}

QSharedPointer<Meter::IMeterConfiguration>
IMeterFactory::loadConfiguration(QByteArray const &, QList<QSharedPointer<Meter::IMeterData>> &,
                                 QString const &)
{
    // The data list is left as it was passed, with no entries added.
    return QSharedPointer<Meter::IMeterConfiguration>();
}

bool IMeterFactory::saveConfiguration(QSharedPointer<Meter::IMeterConfiguration> const &,
                                      QDir const &, QList<QSharedPointer<Meter::IMeterData>> &,
                                      bool)
{
    return false;
}

QSharedPointer<Meter::IMeterReferenceData> IMeterFactory::loadReferenceData(QByteArray const &,
                                                                            QString const &)
{
    return QSharedPointer<Meter::IMeterReferenceData>();
}

bool IMeterFactory::saveReferenceData(QSharedPointer<Meter::IMeterReferenceData> const &,
                                      QDir const &)
{
    return false;
}

QSharedPointer<Meter::IMeterFirmwarePackage> IMeterFactory::loadFirmware(QString const &)
{
    return QSharedPointer<Meter::IMeterFirmwarePackage>();
}

bool IMeterFactory::saveFirmware(QSharedPointer<Meter::IMeterFirmwarePackage>, QString const &)
{
    return false;
}

// The kind is ignored like the model, so each kind gets null.
QSharedPointer<Meter::IMeterData> IMeterFactory::loadData(short, QByteArray const &,
                                                          QString const &)
{
    return QSharedPointer<Meter::IMeterData>();
}

bool IMeterFactory::saveData(short, QSharedPointer<Meter::IMeterData> const &, QDir const &)
{
    return false;
}

} // namespace Application

#pragma once

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/measurementtypes/measurementtypefactory.h>
#include <corvane/model/measurementcolormap.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <mutex>

namespace Application {

class IApplication;
class MeasurementType;
class MeasurementTypeFactory;

namespace Internal {

class MeasurementManagerPrivate
{
public:
    explicit MeasurementManagerPrivate(IApplication *application)
        : application(application)
    { }

    // The running index and the name prefix: christening reads both on the
    // capture thread while the main thread may set the prefix.
    qint64 runningIndex = 0;
    QString namePrefix = QStringLiteral("M");
    mutable std::mutex mutex;
    IApplication *application;
    MeasurementColorMap colorMap { MeasurementColorMap::DistinctPalette };
    QList<QPointer<MeasurementTypeFactory>> factories;
    // Guarded: a factory destroys its types, and a destroyed type must never
    // be used as the current one.
    QPointer<MeasurementType> current;
    QList<QPointer<MeasurementType>> types;
};

} // namespace Internal
} // namespace Application

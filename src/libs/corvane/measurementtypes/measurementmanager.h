#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementcolormap.h>

#include <core/iserializable.h>

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

namespace Application {

class IApplication;
class MeasurementType;
class MeasurementTypeFactory;

namespace Internal {
class MeasurementManagerPrivate;
}

// The application's registry of measurement types and the authority that
// names and colours new measurements. Christening runs on the capture
// activity's thread as well as on the main thread; everything else runs on
// the main thread.
class MeasurementManager : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)
    Q_PROPERTY(Application::MeasurementColorMap *colorMap READ colorMap)

public:
    explicit MeasurementManager(IApplication *application);
    ~MeasurementManager() override;

    QList<MeasurementTypeFactory *> measurementTypeFactories() const;
    QList<MeasurementType *> measurementTypes() const;
    MeasurementType *measurementType();
    MeasurementType *measurementType(int id);
    IMeasurementPtr createMeasurement(QByteArray const &className);
    // The given name, or the prefix and the running number (M1, M2 ...),
    // and the colour of the running number.
    void christenMeasurement(IMeasurement &measurement, QString const &name);
    qint64 nextMeasurementIndex();
    void resetIndexCounter();
    // Measurements that came from a file (an opened or imported workspace)
    // keep their names: the running number moves past the highest number
    // among those named by the prefix (M33 of M1..M33), so that the next
    // capture is not named as one of them. It never moves back.
    void continueNumberingAfter(QStringList const &names);
    QString measurementNamePrefix() const;
    void setMeasurementNamePrefix(QString const &prefix);
    MeasurementColorMap *colorMap();
    QByteArray saveState() const;
    // False for empty or damaged bytes; then nothing changes.
    bool restoreState(QByteArray const &bytes);

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

public slots:
    void capture();
    void registerMeasurementTypeFactory(QObject *factory);
    void unregisterMeasurementTypeFactory(QObject *factory);
    void setMeasurementType(int id);
    void setMeasurementType(Application::MeasurementType *type);

signals:
    void measurementTypeChanged(Application::MeasurementType *type);

private:
    void makeCurrent(MeasurementType *type);
    void rebuildTypes();
    // The application the manager was made for (capture() reaches its
    // workspaces through it).
    IApplication *application() const;

    std::unique_ptr<Internal::MeasurementManagerPrivate> d;
};

} // namespace Application

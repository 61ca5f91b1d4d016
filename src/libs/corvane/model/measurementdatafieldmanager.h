#pragma once

#include <corvane/model/measurementdatafield.h>

#include <QList>
#include <QObject>

namespace Application {

// What a plug-in offers of data fields.
class MeasurementDataFieldFactory : public QObject
{
    Q_OBJECT

public:
    explicit MeasurementDataFieldFactory(QObject *parent = nullptr);
    ~MeasurementDataFieldFactory() override;

    virtual QSharedPointer<MeasurementDataField> createField(int id) const;
    virtual QList<QSharedPointer<MeasurementDataField>> fields() const;
};

// The process-wide registry of data-field factories; its fields are those of
// every registered factory in registration order. A factory that is
// destroyed must be unregistered first.
class MeasurementDataFieldManager : public MeasurementDataFieldFactory
{
    Q_OBJECT

public:
    explicit MeasurementDataFieldManager(QObject *parent = nullptr);
    ~MeasurementDataFieldManager() override;

    static MeasurementDataFieldManager *instance();

    QList<MeasurementDataFieldFactory *> factories() const;
    QSharedPointer<MeasurementDataField> createField(int id) const override;
    QList<QSharedPointer<MeasurementDataField>> fields() const override;

public slots:
    void registerFactory(QObject *object);
    void unregisterFactory(QObject *object);

private:
    QList<MeasurementDataFieldFactory *> m_factories;
};

} // namespace Application

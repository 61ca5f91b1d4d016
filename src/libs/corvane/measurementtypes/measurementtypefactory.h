#pragma once

#include <corvane/model/imeasurement.h>

#include <QList>
#include <QObject>

namespace Application {

class MeasurementType;

// The unit in which a plug-in hands its measurement types to the measurement
// manager. A subclass creates its types without parent in its constructor;
// the factory owns them and the list does not change afterwards.
class MeasurementTypeFactory : public QObject
{
    Q_OBJECT

public:
    explicit MeasurementTypeFactory(QObject *parent = nullptr);
    ~MeasurementTypeFactory() override;

    virtual QList<MeasurementType *> types() const;

signals:
    void measurementReady(Application::IMeasurementPtr measurement);

protected:
    QList<MeasurementType *> m_types;
};

} // namespace Application

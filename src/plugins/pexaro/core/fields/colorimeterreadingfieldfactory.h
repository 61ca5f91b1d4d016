#pragma once

#include <corvane/model/measurementdatafieldmanager.h>

namespace Pexaro {
namespace Internal {

// The data-field factory the plug-in registers with the data-field
// manager. The workspace builds its catalogue itself, so the factory offers
// no fields.
class ColorimeterReadingFieldFactory : public Application::MeasurementDataFieldFactory
{
    Q_OBJECT

public:
    explicit ColorimeterReadingFieldFactory(QObject *parent = nullptr);
    ~ColorimeterReadingFieldFactory() override;

    QSharedPointer<Application::MeasurementDataField> createField(int id) const override;
    QList<QSharedPointer<Application::MeasurementDataField>> fields() const override;

private:
    QList<QSharedPointer<Application::MeasurementDataField>> m_fields;
};

} // namespace Internal
} // namespace Pexaro

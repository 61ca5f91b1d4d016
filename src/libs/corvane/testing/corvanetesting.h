#pragma once

// Shared pieces of the data-model tests: the classes the framework's entry
// object registers, a small application and workspace, readings from the
// virtual KV-900 and a measurement kind with a chosen number of slots.

#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/measurementtypes/measurementtypefactory.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementdatafieldmanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/applicationservices.h>
#include <corvane/workspace/iworkspace.h>

#include <meter/ireading.h>

#include <QAction>
#include <QList>
#include <QMutex>

namespace CorvaneTesting {

// Registers the readings, the project and the test kinds once.
void registerClasses();

enum class KV900Mode { Spectral, Tristimulus, Temporal };

// One reading taken from a freshly opened virtual KV-900.
Meter::IReadingPtr kv900Reading(KV900Mode mode = KV900Mode::Spectral, double cct = 5000.0);

// A plain measurement holding the reading in its one slot.
QSharedPointer<Application::Measurement> measurementOf(Meter::IReadingPtr const &reading,
                                                       QString const &name = QString());

// An application with a measurement manager only.
class TestApplication : public Application::ApplicationServices
{
    Q_OBJECT

public:
    TestApplication();
};

// A workspace that puts every measurement into its project, as the
// measurement workspace does (from the capture thread).
class TestWorkspace : public Application::IWorkspace
{
public:
    explicit TestWorkspace(Application::IApplication *application,
                           QSharedPointer<Application::MeasurementProject> project
                           = QSharedPointer<Application::MeasurementProject>::create());
    ~TestWorkspace() override;

    void serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const override { }
    void deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) override { }
    void addMeasurement(QSharedPointer<Application::IMeasurement> measurement) override;

    QSharedPointer<Application::MeasurementProject> project() const { return m_project; }

private:
    QSharedPointer<Application::MeasurementProject> m_project;
};

// A measurement kind with `slotCount` readings whose measurement keeps them all.
class SlotsType : public Application::MeasurementType
{
    Q_OBJECT

public:
    explicit SlotsType(int slotCount = 1, int id = 0,
                       QString const &text = QStringLiteral("&Standard"));

    Application::IMeasurementPtr createMeasurement() override;

    int created = 0;
};

// A kind whose number of readings the user chooses between 1 and 4.
class ChoiceType : public SlotsType
{
    Q_OBJECT

public:
    ChoiceType()
        : SlotsType(2, 7, QStringLiteral("&Choice"))
    { }
    bool supportsMultipleMeasurements() const override { return true; }
    int minimumMeasurementCount() const override { return 1; }
    int maximumMeasurementCount() const override { return 4; }
};

// A factory of the given kinds, in order.
class TestFactory : public Application::MeasurementTypeFactory
{
    Q_OBJECT

public:
    explicit TestFactory(QList<Application::MeasurementType *> const &types);
};

// The catalogue of the model tests: "Name" (text), "Y" and "CCT" (numbers
// from the presented reading; no value without a tristimulus reading).
class TestFieldFactory : public Application::MeasurementDataFieldFactory
{
    Q_OBJECT

public:
    TestFieldFactory();
    QList<Application::MeasurementDataFieldPtr> fields() const override { return m_fields; }

    Application::MeasurementDataFieldPtr name, luminance, cct;

private:
    QList<Application::MeasurementDataFieldPtr> m_fields;
};

} // namespace CorvaneTesting

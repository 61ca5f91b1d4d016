#pragma once

#include "workspacepropertyvalues.h"

#include <meter/ireading.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colourspaces/colorprofile.h>

#include <QVariant>

class PropertyWidget;
class QWidget;

namespace Application {
class IApplication;
}

namespace Pexaro {
namespace Internal {

class FlickerRecalculation;
class RecoveryCopyState;
class WorkspaceFrame;
class WorkspaceMeasurements;

// The seven workspace properties of the measurement workspace: their
// values (the flicker filter's aside, with its recalculations), their
// widgets in the inspector's Properties tab, the setters, and what a change
// does to the data fields and the property widgets. Every setting the
// archive holds beside the measurements is counted for the recovery copy
// as it changes, then announced by the workspace.
class WorkspacePropertyHandler
{
public:
    // What the properties need of the workspace they belong to.
    class Host
    {
    public:
        // Reports the property, whether it changed or not.
        virtual void announceProperty(int id, QVariant const &value) = 0;
        // Takes the widget's changes as the property's (widgetChanged()).
        virtual void followPropertyWidget(PropertyWidget *widget) = 0;

    protected:
        ~Host() = default;
    };

    WorkspacePropertyHandler(Host &host, WorkspaceMeasurements &measurements,
                             WorkspaceFrame const &frame, RecoveryCopyState &recovery,
                             FlickerRecalculation const &flicker);

    WorkspacePropertyValues const &values() const { return m_values; }

    // The property widgets, children of `parent`, are made when the
    // inspector's tabs are built (at once without an inspector), with the
    // properties' values then.
    void createWidgets(Application::IApplication *application, QWidget *parent);
    // A property widget's value taken as the property's.
    void widgetChanged(PropertyWidget *widget);

    // The white point of the dominant wavelength, the two second samples
    // and the colour-rendering reference, by property id; a reading equal
    // to the one held changes nothing.
    void setReading(int id, Meter::IReadingPtr const &reading);
    void setRGBColorProfile(Spectrane::ColorProfilePtr const &profile);
    // The data fields that take one use the function; the "CUSTOM CMF"
    // indicator shows while one is set.
    void setColorMatchingFunction(Spectrane::ColorMatchingFunctionPtr const &function);

    // What an announced change of the property does to the data fields and
    // the property widgets.
    void apply(int id);

private:
    void makeWidgets(Application::IApplication *application, QWidget *parent);
    void settingChanged(int id, QVariant const &value);
    void applyFlickerSettings();
    // Invalidates the field's column of the model.
    void invalidate(int fieldId) const;

    Host &m_host;
    WorkspacePropertyValues m_values;
    WorkspaceMeasurements &m_measurements;
    WorkspaceFrame const &m_frame;
    RecoveryCopyState &m_recovery;
    FlickerRecalculation const &m_flicker;
};

} // namespace Internal
} // namespace Pexaro

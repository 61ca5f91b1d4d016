// The seven workspace properties: their widgets, setters and what a change
// does to the data fields, the property widgets and the views.

#include "colorimeterworkspace.h"

#include "../workspacecomponents.h"
#include "../workspaceviews.h"
#include "analysisdatafields.h"
#include "colorimetricdatafields.h"
#include "colormatchingfunctionproperty.h"
#include "colorprofileproperty.h"
#include "flickerrecalculation.h"
#include "readingproperty.h"
#include "recoverycopystate.h"
#include "temporaldatafield.h"
#include "workspaceframe.h"
#include "workspacemeasurements.h"
#include "workspacepropertyvalues.h"
#include "workspaceviewstack.h"

#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/shell/iview.h>

#include <colorimeter/ireadings.h>
#include <spectrane/spectra/spectrum.h>

#include <QAction>

namespace Pexaro {

namespace FieldId = Application::DataFieldId;

namespace {

// Even a null pointer gives a valid QVariant here, one that holds a null pointer of that type. A
// receiver has to read it back as the same pointer type, since QVariant keeps the exact type it
// was given.
template<typename Pointer> QVariant wrap(Pointer const &pointer)
{
    return QVariant::fromValue(pointer);
}

} // namespace

// The property widgets live in the inspector's Properties tab: they are
// made when its tabs are built, with the properties' values then.
void ColorimeterWorkspace::createProperties()
{
    // With an inspector the widgets may not exist for a while, and until then propertyWidgets has
    // no entries. The lookups in onPropertyChanged then find null and skip the widget, and no
    // value is lost because makePropertyWidgets reads the stored ones. Without an inspector there
    // are no tabs to wait for.
    if (m_frame->inspector)
        m_frame->inspector->whenTabsBuilt([this] { makePropertyWidgets(); });
    else
        makePropertyWidgets();
}

// Builds each widget, gives it the current value, connects it and registers it under its property
// id, which is how onPropertyChanged finds it later.
void ColorimeterWorkspace::makePropertyWidgets()
{
    QList<PropertyWidget *> widgets;
    widgets << new ::DominantWavelengthWhitePointProperty(application(), this)
            << new ::RGBColorProfileProperty(application(), this)
            << new ::LabSample2ReadingProperty(application(), this)
            << new ::LuvSample2ReadingProperty(application(), this);
    // The CRI reference widget comes from an optional factory. If none is set, that id has no
    // entry in propertyWidgets, and the property can still be changed through setCRIReference.
    if (workspaceComponents().criReferenceProperty)
        widgets << workspaceComponents().criReferenceProperty(application(), this);
    widgets << new ::ColorMatchingFunctionProperty(application(), this);
    for (PropertyWidget *widget : qAsConst(widgets)) {
        // Covers a factory that returns null, which would otherwise be dereferenced just below.
        if (!widget)
            continue;
        switch (widget->id()) {
        case DominantWavelengthReferenceId:
        case LabSample2Id:
        case LuvSample2Id:
        case CRIReferenceId:
            // The four reading properties are handled through their common base, which also fits
            // the CRI widget, whose concrete class is not known here. The id selects the stored
            // reading.
            if (auto *reading = qobject_cast<::ReadingProperty *>(widget))
                reading->setReading(m_properties->reading(widget->id()));
            break;
        case RGBColorProfileId:
            if (auto *profile = qobject_cast<::ColorProfileProperty *>(widget))
                profile->setColorProfile(m_properties->rgbColorProfile);
            break;
        case ColorMatchingFunctionId:
            if (auto *cmf = qobject_cast<::ColorMatchingFunctionProperty *>(widget))
                cmf->setColorMatchingFunction(m_properties->colorMatchingFunction);
            break;
        default:
            break;
        }
        // Connected after the value is set, so that filling in the initial value does not come
        // back through propertyWidgetChanged as if the user had edited it.
        connect(widget, &PropertyWidget::changed, this,
                &ColorimeterWorkspace::propertyWidgetChanged);
        if (m_frame->inspector)
            m_frame->inspector->addProperty(widget);
        m_properties->propertyWidgets.insert(widget->id(), widget);
    }
}

Meter::IReadingPtr ColorimeterWorkspace::dominantWavelengthReference() const
{
    return m_properties->dominantWavelengthReference;
}

void ColorimeterWorkspace::setDominantWavelengthReference(Meter::IReadingPtr reading)
{
    // Pointers are compared, not contents: a different reading object with equal values counts as
    // a change, while the same object altered in place does not. The check also ends the round
    // trip when a widget reports the reading it has just been given.
    if (reading == m_properties->dominantWavelengthReference)
        return;
    // Stored before it is announced, because onPropertyChanged takes the reading from m_properties
    // and not from the value it is passed. The other setters keep the same order.
    m_properties->dominantWavelengthReference = reading;
    settingChanged(DominantWavelengthReferenceId, wrap(reading));
}

Spectrane::ColorProfilePtr ColorimeterWorkspace::RGBColorProfile() const
{
    return m_properties->rgbColorProfile;
}

void ColorimeterWorkspace::setRGBColorProfile(Spectrane::ColorProfilePtr profile)
{
    if (profile == m_properties->rgbColorProfile)
        return;
    m_properties->rgbColorProfile = profile;
    settingChanged(RGBColorProfileId, wrap(profile));
}

Meter::IReadingPtr ColorimeterWorkspace::LabSample2() const
{
    return m_properties->labSample2;
}

void ColorimeterWorkspace::setLabSample2(Meter::IReadingPtr reading)
{
    if (reading == m_properties->labSample2)
        return;
    m_properties->labSample2 = reading;
    settingChanged(LabSample2Id, wrap(reading));
}

Meter::IReadingPtr ColorimeterWorkspace::LuvSample2() const
{
    return m_properties->luvSample2;
}

void ColorimeterWorkspace::setLuvSample2(Meter::IReadingPtr reading)
{
    if (reading == m_properties->luvSample2)
        return;
    m_properties->luvSample2 = reading;
    settingChanged(LuvSample2Id, wrap(reading));
}

Meter::IReadingPtr ColorimeterWorkspace::CRIReference() const
{
    return m_properties->criReference;
}

void ColorimeterWorkspace::setCRIReference(Meter::IReadingPtr reading)
{
    if (reading == m_properties->criReference)
        return;
    m_properties->criReference = reading;
    settingChanged(CRIReferenceId, wrap(reading));
}

Spectrane::ColorMatchingFunctionPtr ColorimeterWorkspace::colorMatchingFunction() const
{
    return m_properties->colorMatchingFunction;
}

// Unlike the other setters, this one updates the data fields itself before announcing the change;
// onPropertyChanged then has just the property widget and the views left to bring up to date.
void ColorimeterWorkspace::setColorMatchingFunction(Spectrane::ColorMatchingFunctionPtr function)
{
    if (function != m_properties->colorMatchingFunction) {
        m_properties->colorMatchingFunction = function;
        // The model invalidates by column number, so each field is looked up by its position in
        // this list: the third field in it gives 2.
        QList<Application::MeasurementDataFieldPtr> const columns = m_measurements->model->fields();
        for (Application::MeasurementDataFieldPtr const &field : qAsConst(m_measurements->fields)) {
            if (!field->supportsColorMatchingFunction())
                continue;
            field->setColorMatchingFunction(function);
            m_measurements->model->invalidateField(columns.indexOf(field));
        }
        settingChanged(ColorMatchingFunctionId, wrap(function));
    }
    // Outside the comparison, so the indicator is brought in line even when the function passed is
    // the one already set, for instance null on a workspace that has none. A null function hides
    // it.
    if (m_frame->customCmfAction)
        m_frame->customCmfAction->setVisible(!m_properties->colorMatchingFunction.isNull());
}

// Every setting the archive holds beside the measurements passes here, so
// that the recovery copy writes its base again after any of them changed.
void ColorimeterWorkspace::settingChanged(int id, QVariant const &value)
{
    m_recovery->countSettingChange();
    setPropertyChanged(id, value);
}

// Carries an edit from a property widget to the matching setter. The widget is found through
// sender(), so this has to run as a slot; called directly, it gets null and does nothing. A value
// equal to the stored one is dropped by the setter.
void ColorimeterWorkspace::propertyWidgetChanged()
{
    auto *widget = qobject_cast<PropertyWidget *>(sender());
    if (!widget)
        return;
    switch (widget->id()) {
    case DominantWavelengthReferenceId:
        if (auto *p = qobject_cast<::DominantWavelengthWhitePointProperty *>(widget))
            setDominantWavelengthReference(p->reading());
        break;
    case RGBColorProfileId:
        if (auto *p = qobject_cast<::RGBColorProfileProperty *>(widget))
            setRGBColorProfile(p->colorProfile());
        break;
    case LabSample2Id:
        if (auto *p = qobject_cast<::LabSample2ReadingProperty *>(widget))
            setLabSample2(p->reading());
        break;
    case LuvSample2Id:
        if (auto *p = qobject_cast<::LuvSample2ReadingProperty *>(widget))
            setLuvSample2(p->reading());
        break;
    case CRIReferenceId:
        // Cast to the base class, as in makePropertyWidgets, because the CRI widget is made by a
        // factory.
        if (auto *p = qobject_cast<::ReadingProperty *>(widget))
            setCRIReference(p->reading());
        break;
    case ColorMatchingFunctionId:
        if (auto *p = qobject_cast<::ColorMatchingFunctionProperty *>(widget))
            setColorMatchingFunction(p->colorMatchingfunction());
        break;
    default:
        break;
    }
}

// Brings everything that depends on a property in line with it: first the property widget and data
// fields, then the views. The new state is read from the workspace's members; the value passed in
// goes no further than announce, so the members must be set before this runs.
void ColorimeterWorkspace::onPropertyChanged(int id, QVariant const &value)
{
    // Kept for the views built later, which hear none of it.
    m_views->announce(id, value);
    QList<Application::MeasurementDataFieldPtr> const columns = m_measurements->model->fields();
    auto invalidate = [&](int fieldId) {
        m_measurements->model->invalidateField(
            columns.indexOf(m_measurements->fields.value(fieldId)));
    };
    // Finds no widget, and does nothing, while the inspector's tabs are still unbuilt or when the
    // property has no widget.
    auto readingWidget = [&](int propertyId, Meter::IReadingPtr const &reading) {
        if (auto *widget
            = qobject_cast<::ReadingProperty *>(m_properties->propertyWidgets.value(propertyId)))
            widget->setReading(reading);
    };
    switch (id) {
    case DominantWavelengthReferenceId: {
        readingWidget(id, m_properties->dominantWavelengthReference);
        // A null reference, or a reading without tristimulus values, gives null here, and the
        // fields then get a default-constructed white.
        auto *reading = dynamic_cast<Colorimeter::ITristimulusReading *>(
            m_properties->dominantWavelengthReference.data());
        // Requested for CIE1931_2Degree whatever colour matching function the workspace has set.
        Spectrane::Tristimulus const white
            = reading ? reading->tristimulus(Spectrane::CIE1931_2Degree) : Spectrane::Tristimulus();
        for (int fieldId : { FieldId::DominantWavelength, FieldId::Purity }) {
            if (auto *field = m_measurements->fieldAs<DominantWavelengthDataField>(fieldId)) {
                field->setIlluminant(white);
                invalidate(fieldId);
            }
        }
        break;
    }
    case RGBColorProfileId: {
        if (auto *widget
            = qobject_cast<::ColorProfileProperty *>(m_properties->propertyWidgets.value(id)))
            widget->setColorProfile(m_properties->rgbColorProfile);
        // The fields take a profile object and not a pointer, so an unset profile is replaced by a
        // default-constructed one instead of being dereferenced.
        Spectrane::ColorProfile const profile = m_properties->rgbColorProfile
            ? *m_properties->rgbColorProfile
            : Spectrane::ColorProfile();
        for (int fieldId : { FieldId::R, FieldId::G, FieldId::B, FieldId::R8Bit, FieldId::G8Bit,
                             FieldId::B8Bit, FieldId::RGB8Bit, FieldId::R16Bit, FieldId::G16Bit,
                             FieldId::B16Bit, FieldId::RGB16Bit }) {
            if (auto *field = m_measurements->fieldAs<RGBDataField>(fieldId)) {
                field->setColorProfile(profile);
                invalidate(fieldId);
            }
        }
        break;
    }
    case LabSample2Id:
    case LuvSample2Id: {
        // Both sample properties share this branch and differ in the reading and the fields.
        // LabSample2Id, for example, hands labSample2 to DeltaEAB and DeltaHAB and leaves the two
        // Luv fields untouched. A null reading is passed on as it is.
        Meter::IReadingPtr const reading
            = id == LabSample2Id ? m_properties->labSample2 : m_properties->luvSample2;
        readingWidget(id, reading);
        // Both lists are spelled out as QList because a conditional expression cannot choose
        // between bare braced lists.
        for (int fieldId : id == LabSample2Id
                 ? QList<int> { FieldId::DeltaEAB, FieldId::DeltaHAB }
                 : QList<int> { FieldId::DeltaEUV, FieldId::DeltaHUV }) {
            if (auto *field = m_measurements->fieldAs<LSpaceDataField>(fieldId)) {
                field->setReferenceSample(reading);
                invalidate(fieldId);
            }
        }
        break;
    }
    case CRIReferenceId: {
        readingWidget(id, m_properties->criReference);
        // The reference counts just when it carries a spectrum. Otherwise the field is given a
        // null spectrum, which also clears the one from an earlier reference.
        auto *spectral
            = dynamic_cast<Colorimeter::ISpectralReading *>(m_properties->criReference.data());
        if (auto *field = m_measurements->fieldAs<CRIField>(FieldId::CRIRa)) {
            field->setReference(spectral ? spectral->spectrum()
                                         : QSharedPointer<Spectrane::Spectrum>());
            invalidate(FieldId::CRIRa);
        }
        break;
    }
    // This id arrives with the filter or with an empty QVariant, depending on which flicker
    // setting changed, so the settings are read from m_flicker and not from the value.
    case FlickerFilterId:
        applyFlickerSettings();
        break;
    case ColorMatchingFunctionId:
        if (auto *widget = qobject_cast<::ColorMatchingFunctionProperty *>(
                m_properties->propertyWidgets.value(id)))
            widget->setColorMatchingFunction(m_properties->colorMatchingFunction);
        break;
    default:
        break;
    }
    // Comes after the switch so that a view which reads the fields in response finds them already
    // updated and invalidated. Ids without a case of their own reach the views too.
    for (Internal::WorkspaceViewStack::ViewSlot const &slot : qAsConst(m_views->viewSlots))
        if (slot.view)
            tellProperty(slot.view, id);
}

// Gives the five flicker fields the current filter and search limit. Each field gets its three
// settings before its column is invalidated, so that values computed afterwards do not mix old and
// new ones.
void ColorimeterWorkspace::applyFlickerSettings()
{
    QList<Application::MeasurementDataFieldPtr> const columns = m_measurements->model->fields();
    for (int fieldId : { FieldId::FlickerFrequency, FieldId::JeitaFlicker, FieldId::PercentFlicker,
                         FieldId::FlickerIndex, FieldId::FmaFlicker }) {
        if (auto *field = m_measurements->fieldAs<TemporalDataField>(fieldId)) {
            field->setFilter(m_flicker->filter());
            field->setMaximumFlickerSearchFrequency(m_flicker->frequency());
            field->setOverrideMaximumFlickerSearchFrequency(m_flicker->overrideFrequency());
            m_measurements->model->invalidateField(
                columns.indexOf(m_measurements->fields.value(fieldId)));
        }
    }
}

// Returns whether a field became visible. A null measurement is allowed; the list version skips
// it.
bool ColorimeterWorkspace::autoShowFields(Application::IMeasurementPtr measurement)
{
    return autoShowFields(QList<Application::IMeasurementPtr> { measurement });
}

bool ColorimeterWorkspace::autoShowFields(QList<Application::IMeasurementPtr> const &measurements)
{
    // Only the hidden fields set to show automatically are asked, and each
    // only until one measurement has data for it: a field once shown stays
    // shown.
    // Walked as the one list the model keeps: a loop over the temporary
    // copy made the copy its own, a shared pointer per field at every
    // capture.
    QList<Application::MeasurementDataFieldPtr> const fields = m_measurements->model->fields();
    QList<Application::MeasurementDataFieldPtr> hidden;
    // Null fields are dropped here, which lets the loop below dereference each entry unchecked.
    for (Application::MeasurementDataFieldPtr const &field : fields)
        if (field && !field->isVisible() && field->autoShow())
            hidden.append(field);
    bool shown = false;
    for (Application::IMeasurementPtr const &measurement : measurements) {
        if (hidden.isEmpty())
            break;
        if (!measurement)
            continue;
        for (auto field = hidden.begin(); field != hidden.end();) {
            // Visibility is asked again because it may have changed since the list was made. Such
            // a field is passed over and does not count as shown by this call.
            if ((*field)->isVisible() || !(*field)->hasData(measurement)) {
                ++field;
                continue;
            }
            (*field)->setVisible(true);
            shown = true;
            // erase returns the entry after the removed one, so the iterator must not be advanced
            // as well. With A, B and C hidden and data for B, the loop goes on at C; another step
            // would skip it.
            field = hidden.erase(field);
        }
    }
    return shown;
}

} // namespace Pexaro

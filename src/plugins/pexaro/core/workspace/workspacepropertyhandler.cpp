// The seven workspace properties: their widgets, setters and what a change
// does to the data fields and the property widgets.

#include "workspacepropertyhandler.h"

#include "../../workspacecomponents.h"
#include "../../workspaceviews.h"
#include "../archive/recoverycopystate.h"
#include "../fields/analysisdatafields.h"
#include "../fields/colorimetricdatafields.h"
#include "../fields/temporaldatafield.h"
#include "../properties/colormatchingfunctionproperty.h"
#include "../properties/colorprofileproperty.h"
#include "../properties/readingproperty.h"
#include "flickerrecalculation.h"
#include "workspaceframe.h"
#include "workspacemeasurements.h"

#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>

#include <colorimeter/ireadings.h>
#include <spectrane/spectra/spectrum.h>

#include <QAction>

namespace Pexaro {
namespace Internal {

namespace FieldId = Application::DataFieldId;

namespace {

// The variant holds the pointer type passed in, so a receiver has to read it back as that same
// type, such as Meter::IReadingPtr for a reading.
template<typename Pointer> QVariant wrap(Pointer const &pointer)
{
    return QVariant::fromValue(pointer);
}

} // namespace

// All five arguments are kept as references and must outlive the handler. The frame and the
// flicker settings are only read here; the measurements' fields and the recovery state are changed
// through theirs.
WorkspacePropertyHandler::WorkspacePropertyHandler(Host &host, WorkspaceMeasurements &measurements,
                                                   WorkspaceFrame const &frame,
                                                   RecoveryCopyState &recovery,
                                                   FlickerRecalculation const &flicker)
    : m_host(host)
    , m_measurements(measurements)
    , m_frame(frame)
    , m_recovery(recovery)
    , m_flicker(flicker)
{ }

// The property widgets live in the inspector's Properties tab: they are
// made when its tabs are built, with the properties' values then.
void WorkspacePropertyHandler::createWidgets(Application::IApplication *application,
                                             QWidget *parent)
{
    // The callback may run later and holds bare pointers, so the handler, the application and the
    // parent must still exist then.
    if (m_frame.inspector)
        m_frame.inspector->whenTabsBuilt(
            [this, application, parent] { makeWidgets(application, parent); });
    else
        makeWidgets(application, parent);
}

// Each widget gets its value before its changes are followed, so filling it in is not taken for a
// change of the property.
void WorkspacePropertyHandler::makeWidgets(Application::IApplication *application, QWidget *parent)
{
    QList<PropertyWidget *> widgets;
    widgets << new ::DominantWavelengthWhitePointProperty(application, parent)
            << new ::RGBColorProfileProperty(application, parent)
            << new ::LabSample2ReadingProperty(application, parent)
            << new ::LuvSample2ReadingProperty(application, parent);
    // This creator is optional. Without it the reference can still be set and applied; it just has
    // no widget.
    if (workspaceComponents().criReferenceProperty)
        widgets << workspaceComponents().criReferenceProperty(application, parent);
    widgets << new ::ColorMatchingFunctionProperty(application, parent);
    for (PropertyWidget *widget : qAsConst(widgets)) {
        // Only the optional creator can have put a null into the list.
        if (!widget)
            continue;
        switch (widget->id()) {
        case DominantWavelengthReferenceId:
        case LabSample2Id:
        case LuvSample2Id:
        case CRIReferenceId:
            if (auto *reading = qobject_cast<::ReadingProperty *>(widget))
                reading->setReading(m_values.reading(widget->id()));
            break;
        case RGBColorProfileId:
            if (auto *profile = qobject_cast<::ColorProfileProperty *>(widget))
                profile->setColorProfile(m_values.rgbColorProfile);
            break;
        case ColorMatchingFunctionId:
            if (auto *cmf = qobject_cast<::ColorMatchingFunctionProperty *>(widget))
                cmf->setColorMatchingFunction(m_values.colorMatchingFunction);
            break;
        default:
            break;
        }
        m_host.followPropertyWidget(widget);
        if (m_frame.inspector)
            m_frame.inspector->addProperty(widget);
        // apply() finds the widgets through this table. Before they are made its lookups give null
        // and only the data fields are updated; the widgets then start from the values held at
        // that time.
        m_values.propertyWidgets.insert(widget->id(), widget);
    }
}

void WorkspacePropertyHandler::setReading(int id, Meter::IReadingPtr const &reading)
{
    // An id that is not one of the four reading properties gives null here, and the call does
    // nothing.
    Meter::IReadingPtr *held = m_values.readingOf(id);
    if (!held || reading == *held)
        return;
    *held = reading;
    // The new reading is stored before it is announced, because apply() takes it from m_values and
    // not from the announced variant. Should apply() setting the widget lead back here through
    // widgetChanged(), the comparison above ends the round.
    settingChanged(id, wrap(reading));
}

void WorkspacePropertyHandler::setRGBColorProfile(Spectrane::ColorProfilePtr const &profile)
{
    // A null profile is a valid value: apply() then hands the fields a default ColorProfile.
    if (profile == m_values.rgbColorProfile)
        return;
    m_values.rgbColorProfile = profile;
    settingChanged(RGBColorProfileId, wrap(profile));
}

void WorkspacePropertyHandler::setColorMatchingFunction(
    Spectrane::ColorMatchingFunctionPtr const &function)
{
    // Unlike the other properties, this one reaches the data fields here and not in apply(), so
    // they already use the function when the change is announced.
    if (function != m_values.colorMatchingFunction) {
        m_values.colorMatchingFunction = function;
        // The model addresses a field by its position in this list, not by its id. The list is
        // fetched once for the whole loop.
        QList<Application::MeasurementDataFieldPtr> const columns = m_measurements.model->fields();
        for (Application::MeasurementDataFieldPtr const &field : qAsConst(m_measurements.fields)) {
            if (!field->supportsColorMatchingFunction())
                continue;
            field->setColorMatchingFunction(function);
            m_measurements.model->invalidateField(columns.indexOf(field));
        }
        settingChanged(ColorMatchingFunctionId, wrap(function));
    }
    // This stands outside the comparison, so that setting null while null is held still hides the
    // indicator, though nothing is announced.
    if (m_frame.customCmfAction)
        m_frame.customCmfAction->setVisible(!m_values.colorMatchingFunction.isNull());
}

// Every setting the archive holds beside the measurements passes here, so
// that the recovery copy writes its base again after any of them changed.
void WorkspacePropertyHandler::settingChanged(int id, QVariant const &value)
{
    // Counted first, so that whatever the announcement sets off finds the change already counted.
    m_recovery.countSettingChange();
    m_host.announceProperty(id, value);
}

void WorkspacePropertyHandler::widgetChanged(PropertyWidget *widget)
{
    if (!widget)
        return;
    int const id = widget->id();
    // The reading properties are reading widgets, made for their ids.
    if (m_values.readingOf(id)) {
        // readingOf() serves only as a test of the id here; the value goes through the setter,
        // which drops it if it is the one already held.
        if (auto *p = qobject_cast<::ReadingProperty *>(widget))
            setReading(id, p->reading());
    } else if (id == RGBColorProfileId) {
        if (auto *p = qobject_cast<::RGBColorProfileProperty *>(widget))
            setRGBColorProfile(p->colorProfile());
    } else if (id == ColorMatchingFunctionId) {
        if (auto *p = qobject_cast<::ColorMatchingFunctionProperty *>(widget))
            setColorMatchingFunction(p->colorMatchingfunction());
    }
}

void WorkspacePropertyHandler::invalidate(int fieldId) const
{
    // The position is looked up anew at each call. Callers come here only after fieldAs() has
    // found the field, so the pointer searched for is not null.
    m_measurements.model->invalidateField(
        m_measurements.model->fields().indexOf(m_measurements.fields.value(fieldId)));
}

void WorkspacePropertyHandler::apply(int id)
{
    // A widget not made yet is a null entry, which qobject_cast passes on as null, and the call is
    // skipped.
    auto readingWidget = [&](int propertyId, Meter::IReadingPtr const &reading) {
        if (auto *widget
            = qobject_cast<::ReadingProperty *>(m_values.propertyWidgets.value(propertyId)))
            widget->setReading(reading);
    };
    switch (id) {
    case DominantWavelengthReferenceId: {
        readingWidget(id, m_values.dominantWavelengthReference);
        // The cast gives null both for no reading and for one without tristimulus values; either
        // way the fields get a default Tristimulus as white point.
        auto *reading = dynamic_cast<Colorimeter::ITristimulusReading *>(
            m_values.dominantWavelengthReference.data());
        Spectrane::Tristimulus const white
            = reading ? reading->tristimulus(Spectrane::CIE1931_2Degree) : Spectrane::Tristimulus();
        for (int fieldId : { FieldId::DominantWavelength, FieldId::Purity }) {
            if (auto *field = m_measurements.fieldAs<DominantWavelengthDataField>(fieldId)) {
                // The value is set before the column is invalidated, so that what is fetched
                // afterwards is worked out with the new one. The other cases keep the same order.
                field->setIlluminant(white);
                invalidate(fieldId);
            }
        }
        break;
    }
    case RGBColorProfileId: {
        if (auto *widget
            = qobject_cast<::ColorProfileProperty *>(m_values.propertyWidgets.value(id)))
            widget->setColorProfile(m_values.rgbColorProfile);
        Spectrane::ColorProfile const profile
            = m_values.rgbColorProfile ? *m_values.rgbColorProfile : Spectrane::ColorProfile();
        // The two combined texts belong here although they are not columns: they are still in the
        // table of fields.
        for (int fieldId : { FieldId::R, FieldId::G, FieldId::B, FieldId::R8Bit, FieldId::G8Bit,
                             FieldId::B8Bit, FieldId::RGB8Bit, FieldId::R16Bit, FieldId::G16Bit,
                             FieldId::B16Bit, FieldId::RGB16Bit }) {
            if (auto *field = m_measurements.fieldAs<RGBDataField>(fieldId)) {
                field->setColorProfile(profile);
                invalidate(fieldId);
            }
        }
        break;
    }
    case LabSample2Id:
    case LuvSample2Id: {
        Meter::IReadingPtr const reading = m_values.reading(id);
        readingWidget(id, reading);
        // Each sample touches only its own pair: LabSample2Id updates DeltaEAB and DeltaHAB and
        // leaves the two Luv differences alone. Both branches name QList<int> because a bare
        // braced list cannot stand in a conditional expression.
        for (int fieldId : id == LabSample2Id
                 ? QList<int> { FieldId::DeltaEAB, FieldId::DeltaHAB }
                 : QList<int> { FieldId::DeltaEUV, FieldId::DeltaHUV }) {
            if (auto *field = m_measurements.fieldAs<LSpaceDataField>(fieldId)) {
                field->setReferenceSample(reading);
                invalidate(fieldId);
            }
        }
        break;
    }
    case CRIReferenceId: {
        readingWidget(id, m_values.criReference);
        // A reading without a spectrum still shows in the widget, but the field gets a null
        // reference, as it does with no reading.
        auto *spectral
            = dynamic_cast<Colorimeter::ISpectralReading *>(m_values.criReference.data());
        if (auto *field = m_measurements.fieldAs<CRIField>(FieldId::CRIRa)) {
            field->setReference(spectral ? spectral->spectrum()
                                         : QSharedPointer<Spectrane::Spectrum>());
            invalidate(FieldId::CRIRa);
        }
        break;
    }
    case FlickerFilterId:
        applyFlickerSettings();
        break;
    case ColorMatchingFunctionId:
        // Only the widget is left to update; setColorMatchingFunction() has already seen to the
        // fields.
        if (auto *widget
            = qobject_cast<::ColorMatchingFunctionProperty *>(m_values.propertyWidgets.value(id)))
            widget->setColorMatchingFunction(m_values.colorMatchingFunction);
        break;
    default:
        break;
    }
}

void WorkspacePropertyHandler::applyFlickerSettings()
{
    // The settings come from m_flicker, since a flicker change can be announced with an empty
    // variant. Each field gets all three before its column is invalidated once.
    for (int fieldId : { FieldId::FlickerFrequency, FieldId::JeitaFlicker, FieldId::PercentFlicker,
                         FieldId::FlickerIndex, FieldId::FmaFlicker }) {
        if (auto *field = m_measurements.fieldAs<TemporalDataField>(fieldId)) {
            field->setFilter(m_flicker.filter());
            field->setMaximumFlickerSearchFrequency(m_flicker.frequency());
            field->setOverrideMaximumFlickerSearchFrequency(m_flicker.overrideFrequency());
            invalidate(fieldId);
        }
    }
}

} // namespace Internal
} // namespace Pexaro

// The seven workspace properties: their widgets, setters and what a change
// does to the data fields, the property widgets and the views.

#include "colorimeterworkspace.h"

#include "../workspacecomponents.h"
#include "../workspaceviews.h"
#include "analysisdatafields.h"
#include "colorimeterworkspaceprivate.h"
#include "colorimetricdatafields.h"
#include "colormatchingfunctionproperty.h"
#include "colorprofileproperty.h"
#include "readingproperty.h"
#include "temporaldatafield.h"

#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/shell/iview.h>

#include <colorimeter/ireadings.h>
#include <spectrane/spectra/spectrum.h>

#include <QAction>

namespace Pexaro {

namespace FieldId = Application::DataFieldId;

namespace {

template<typename Pointer> QVariant wrap(Pointer const &pointer)
{
    return QVariant::fromValue(pointer);
}

} // namespace

// The property widgets live in the inspector's Properties tab: they are
// made when its tabs are built, with the properties' values then.
void ColorimeterWorkspace::createProperties()
{
    if (d->inspector)
        d->inspector->whenTabsBuilt([this] { makePropertyWidgets(); });
    else
        makePropertyWidgets();
}

void ColorimeterWorkspace::makePropertyWidgets()
{
    QList<PropertyWidget *> widgets;
    widgets << new ::DominantWavelengthWhitePointProperty(application(), this)
            << new ::RGBColorProfileProperty(application(), this)
            << new ::LabSample2ReadingProperty(application(), this)
            << new ::LuvSample2ReadingProperty(application(), this);
    if (workspaceComponents().criReferenceProperty)
        widgets << workspaceComponents().criReferenceProperty(application(), this);
    widgets << new ::ColorMatchingFunctionProperty(application(), this);
    for (PropertyWidget *widget : qAsConst(widgets)) {
        if (!widget)
            continue;
        switch (widget->id()) {
        case DominantWavelengthReferenceId:
        case LabSample2Id:
        case LuvSample2Id:
        case CRIReferenceId:
            if (auto *reading = qobject_cast<::ReadingProperty *>(widget)) {
                Meter::IReadingPtr const value = widget->id() == DominantWavelengthReferenceId
                    ? d->dominantWavelengthReference
                    : widget->id() == LabSample2Id ? d->labSample2
                    : widget->id() == LuvSample2Id ? d->luvSample2
                                                   : d->criReference;
                reading->setReading(value);
            }
            break;
        case RGBColorProfileId:
            if (auto *profile = qobject_cast<::ColorProfileProperty *>(widget))
                profile->setColorProfile(d->rgbColorProfile);
            break;
        case ColorMatchingFunctionId:
            if (auto *cmf = qobject_cast<::ColorMatchingFunctionProperty *>(widget))
                cmf->setColorMatchingFunction(d->colorMatchingFunction);
            break;
        default:
            break;
        }
        connect(widget, &PropertyWidget::changed, this,
                &ColorimeterWorkspace::propertyWidgetChanged);
        if (d->inspector)
            d->inspector->addProperty(widget);
        d->propertyWidgets.insert(widget->id(), widget);
    }
}

Meter::IReadingPtr ColorimeterWorkspace::dominantWavelengthReference() const
{
    return d->dominantWavelengthReference;
}

void ColorimeterWorkspace::setDominantWavelengthReference(Meter::IReadingPtr reading)
{
    if (reading == d->dominantWavelengthReference)
        return;
    d->dominantWavelengthReference = reading;
    settingChanged(DominantWavelengthReferenceId, wrap(reading));
}

Spectrane::ColorProfilePtr ColorimeterWorkspace::RGBColorProfile() const
{
    return d->rgbColorProfile;
}

void ColorimeterWorkspace::setRGBColorProfile(Spectrane::ColorProfilePtr profile)
{
    if (profile == d->rgbColorProfile)
        return;
    d->rgbColorProfile = profile;
    settingChanged(RGBColorProfileId, wrap(profile));
}

Meter::IReadingPtr ColorimeterWorkspace::LabSample2() const
{
    return d->labSample2;
}

void ColorimeterWorkspace::setLabSample2(Meter::IReadingPtr reading)
{
    if (reading == d->labSample2)
        return;
    d->labSample2 = reading;
    settingChanged(LabSample2Id, wrap(reading));
}

Meter::IReadingPtr ColorimeterWorkspace::LuvSample2() const
{
    return d->luvSample2;
}

void ColorimeterWorkspace::setLuvSample2(Meter::IReadingPtr reading)
{
    if (reading == d->luvSample2)
        return;
    d->luvSample2 = reading;
    settingChanged(LuvSample2Id, wrap(reading));
}

Meter::IReadingPtr ColorimeterWorkspace::CRIReference() const
{
    return d->criReference;
}

void ColorimeterWorkspace::setCRIReference(Meter::IReadingPtr reading)
{
    if (reading == d->criReference)
        return;
    d->criReference = reading;
    settingChanged(CRIReferenceId, wrap(reading));
}

Spectrane::ColorMatchingFunctionPtr ColorimeterWorkspace::colorMatchingFunction() const
{
    return d->colorMatchingFunction;
}

void ColorimeterWorkspace::setColorMatchingFunction(Spectrane::ColorMatchingFunctionPtr function)
{
    if (function != d->colorMatchingFunction) {
        d->colorMatchingFunction = function;
        QList<Application::MeasurementDataFieldPtr> const columns = d->model->fields();
        for (Application::MeasurementDataFieldPtr const &field : qAsConst(d->fields)) {
            if (!field->supportsColorMatchingFunction())
                continue;
            field->setColorMatchingFunction(function);
            d->model->invalidateField(columns.indexOf(field));
        }
        settingChanged(ColorMatchingFunctionId, wrap(function));
    }
    if (d->customCmfAction)
        d->customCmfAction->setVisible(!d->colorMatchingFunction.isNull());
}

// Every setting the archive holds beside the measurements passes here, so
// that the recovery copy writes its base again after any of them changed.
void ColorimeterWorkspace::settingChanged(int id, QVariant const &value)
{
    ++d->settingsChanges;
    setPropertyChanged(id, value);
}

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

namespace {

template<typename Field>
Field *fieldAs(QHash<int, Application::MeasurementDataFieldPtr> const &fields, int id)
{
    return qobject_cast<Field *>(fields.value(id).data());
}

} // namespace

void ColorimeterWorkspace::onPropertyChanged(int id, QVariant const &value)
{
    // Kept for the views built later, which hear none of it.
    for (auto each = d->announced.begin(); each != d->announced.end(); ++each) {
        if (each->first == id) {
            d->announced.erase(each);
            break;
        }
    }
    d->announced.append({ id, value });
    QList<Application::MeasurementDataFieldPtr> const columns = d->model->fields();
    auto invalidate = [&](int fieldId) {
        d->model->invalidateField(columns.indexOf(d->fields.value(fieldId)));
    };
    auto readingWidget = [&](int propertyId, Meter::IReadingPtr const &reading) {
        if (auto *widget = qobject_cast<::ReadingProperty *>(d->propertyWidgets.value(propertyId)))
            widget->setReading(reading);
    };
    switch (id) {
    case DominantWavelengthReferenceId: {
        readingWidget(id, d->dominantWavelengthReference);
        auto *reading = dynamic_cast<Colorimeter::ITristimulusReading *>(
            d->dominantWavelengthReference.data());
        Spectrane::Tristimulus const white
            = reading ? reading->tristimulus(Spectrane::CIE1931_2Degree) : Spectrane::Tristimulus();
        for (int fieldId : { FieldId::DominantWavelength, FieldId::Purity }) {
            if (auto *field = fieldAs<DominantWavelengthDataField>(d->fields, fieldId)) {
                field->setIlluminant(white);
                invalidate(fieldId);
            }
        }
        break;
    }
    case RGBColorProfileId: {
        if (auto *widget = qobject_cast<::ColorProfileProperty *>(d->propertyWidgets.value(id)))
            widget->setColorProfile(d->rgbColorProfile);
        Spectrane::ColorProfile const profile
            = d->rgbColorProfile ? *d->rgbColorProfile : Spectrane::ColorProfile();
        for (int fieldId : { FieldId::R, FieldId::G, FieldId::B, FieldId::R8Bit, FieldId::G8Bit,
                             FieldId::B8Bit, FieldId::RGB8Bit, FieldId::R16Bit, FieldId::G16Bit,
                             FieldId::B16Bit, FieldId::RGB16Bit }) {
            if (auto *field = fieldAs<RGBDataField>(d->fields, fieldId)) {
                field->setColorProfile(profile);
                invalidate(fieldId);
            }
        }
        break;
    }
    case LabSample2Id:
    case LuvSample2Id: {
        Meter::IReadingPtr const reading = id == LabSample2Id ? d->labSample2 : d->luvSample2;
        readingWidget(id, reading);
        for (int fieldId : id == LabSample2Id
                 ? QList<int> { FieldId::DeltaEAB, FieldId::DeltaHAB }
                 : QList<int> { FieldId::DeltaEUV, FieldId::DeltaHUV }) {
            if (auto *field = fieldAs<LSpaceDataField>(d->fields, fieldId)) {
                field->setReferenceSample(reading);
                invalidate(fieldId);
            }
        }
        break;
    }
    case CRIReferenceId: {
        readingWidget(id, d->criReference);
        auto *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(d->criReference.data());
        if (auto *field = fieldAs<CRIField>(d->fields, FieldId::CRIRa)) {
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
        if (auto *widget
            = qobject_cast<::ColorMatchingFunctionProperty *>(d->propertyWidgets.value(id)))
            widget->setColorMatchingFunction(d->colorMatchingFunction);
        break;
    default:
        break;
    }
    for (ViewSlot const &slot : qAsConst(d->viewSlots))
        if (slot.view)
            tellProperty(slot.view, id);
}

void ColorimeterWorkspace::applyFlickerSettings()
{
    QList<Application::MeasurementDataFieldPtr> const columns = d->model->fields();
    for (int fieldId : { FieldId::FlickerFrequency, FieldId::JeitaFlicker, FieldId::PercentFlicker,
                         FieldId::FlickerIndex, FieldId::FmaFlicker }) {
        if (auto *field = fieldAs<TemporalDataField>(d->fields, fieldId)) {
            field->setFilter(d->flickerFilter);
            field->setMaximumFlickerSearchFrequency(d->maximumFlickerSearchFrequency);
            field->setOverrideMaximumFlickerSearchFrequency(
                d->overrideMaximumFlickerSearchFrequency);
            d->model->invalidateField(columns.indexOf(d->fields.value(fieldId)));
        }
    }
}

bool ColorimeterWorkspace::autoShowFields(Application::IMeasurementPtr measurement)
{
    return autoShowFields(QList<Application::IMeasurementPtr> { measurement });
}

bool ColorimeterWorkspace::autoShowFields(QList<Application::IMeasurementPtr> const &measurements)
{
    // Only the hidden fields set to show automatically are asked, and each
    // only until one measurement has data for it: a field once shown stays
    // shown.
    QList<Application::MeasurementDataFieldPtr> hidden;
    for (Application::MeasurementDataFieldPtr const &field : d->model->fields())
        if (field && !field->isVisible() && field->autoShow())
            hidden.append(field);
    bool shown = false;
    for (Application::IMeasurementPtr const &measurement : measurements) {
        if (hidden.isEmpty())
            break;
        if (!measurement)
            continue;
        for (auto field = hidden.begin(); field != hidden.end();) {
            if ((*field)->isVisible() || !(*field)->hasData(measurement)) {
                ++field;
                continue;
            }
            (*field)->setVisible(true);
            shown = true;
            field = hidden.erase(field);
        }
    }
    return shown;
}

} // namespace Pexaro

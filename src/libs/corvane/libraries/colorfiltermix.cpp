/*
 * Computes how well a stack of colour filters, placed before a detector, matches a reference
 * spectrum. Changes to the filter list run through updateCompositeResponse(), which multiplies the
 * layers and then calls updateCalculations(); a new reference or open response needs only that
 * second step. The results live in the private object beside the inputs and are replaced as a
 * whole by each run. Saved states hold the inputs only, as a QVariant map, and reading one
 * computes the results again.
 */
#include "colorfiltermix.h"

#include <corvane/serialization/variantcheck.h>

#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectrum.h>

#include <QDataStream>
#include <QVariant>

#include <cmath>

namespace Application {
namespace Internal {

class ColorFilterMixPrivate
{
public:
    QString name;
    QColor color = QColor(Qt::black);
    // Stays -1 until a reference is set or a state is read.
    int filterType = -1;
    ColorFilterList colorFilters;
    // Shared with whoever set it. Editing the spectrum in place triggers no calculation here.
    QSharedPointer<Spectrane::Spectrum> referenceFilter;
    QSharedPointer<Spectrane::Spectrum> openResponse;
    QSharedPointer<Spectrane::Spectrum> filterResponse;
    QSharedPointer<Spectrane::Spectrum> normalizedFilterResponse;
    QSharedPointer<Spectrane::Spectrum> compositeResponse;
    // 100 is also the value when no rating can be computed; a null compositeResponse tells the two
    // cases apart.
    double f1prime = 100.0;
    double compositeThickness = 0.0;
};

} // namespace Internal

namespace {

// The common wavelength grid in nm. Open response, transmittance and reference are brought onto it
// before they are combined, so that point by point arithmetic pairs equal wavelengths.
double const gridStart = 200.0;
double const gridEnd = 1100.0;
double const gridStep = 1.0;

QString const colorFilterMixNameKey = QStringLiteral("Name");
QString const colorKey = QStringLiteral("Color");
QString const filterTypeKey = QStringLiteral("FilterType");
QString const colorFiltersKey = QStringLiteral("ColorFilters");
QString const openResponseKey = QStringLiteral("OpenResponse");
QString const referenceKey = QStringLiteral("Reference");

// Pinned so that the bytes do not change with the Qt version in use. saveState() and
// restoreState() must both set it.
QDataStream::Version const colorFilterMixStateStreamVersion = QDataStream::Qt_4_8;

Spectrane::Spectrum onGrid(Spectrane::Spectrum const &spectrum)
{
    return Spectrane::Interpolation::linear(spectrum, gridStart, gridEnd, gridStep);
}

// Looks for the same object, not an equal one: two filters with equal contents are told apart.
// Returns -1 when there is none.
int indexOf(ColorFilterList const &list, ColorFilter const *filter)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).data() == filter)
            return i;
    return -1;
}

// A null pointer is written as an empty spectrum, so the map always has the entry. After reading
// it comes back as a pointer to a spectrum, no longer as null.
QVariant spectrumVariant(QSharedPointer<Spectrane::Spectrum> const &spectrum)
{
    QVariant variant;
    variant << (spectrum ? *spectrum : Spectrane::Spectrum());
    return variant;
}

} // namespace

ColorFilterMix::ColorFilterMix(QObject *parent)
    : QObject(parent)
    , d(new Internal::ColorFilterMixPrivate)
{ }

// The copy has no parent, and connections of the other mix do not carry over. The lists hold the
// same filter objects afterwards, so a change made to one of them is seen by both mixes, though
// each recalculates only through its own methods. Results are computed anew, not copied.
ColorFilterMix::ColorFilterMix(ColorFilterMix &other)
    : QObject(nullptr)
    , d(new Internal::ColorFilterMixPrivate)
{
    d->colorFilters = other.d->colorFilters;
    d->filterType = other.d->filterType;
    d->referenceFilter = other.d->referenceFilter;
    d->openResponse = other.d->openResponse;
    d->name = other.d->name;
    d->color = other.d->color;
    updateCompositeResponse();
}

ColorFilterMix::~ColorFilterMix() = default;

QString ColorFilterMix::name() const
{
    return d->name;
}

void ColorFilterMix::setName(QString const &name)
{
    d->name = name;
}

QColor ColorFilterMix::color() const
{
    return d->color;
}

void ColorFilterMix::setColor(QColor const &color)
{
    d->color = color;
}

int ColorFilterMix::filterType() const
{
    return d->filterType;
}

QSharedPointer<Spectrane::Spectrum> ColorFilterMix::referenceFilter() const
{
    return d->referenceFilter;
}

QSharedPointer<Spectrane::Spectrum> ColorFilterMix::openResponse()
{
    return d->openResponse;
}

QSharedPointer<Spectrane::Spectrum> ColorFilterMix::filterResponse()
{
    return d->filterResponse;
}

QSharedPointer<Spectrane::Spectrum> ColorFilterMix::normalizedFilterResponse()
{
    return d->normalizedFilterResponse;
}

QSharedPointer<Spectrane::Spectrum> ColorFilterMix::compositeResponse()
{
    return d->compositeResponse;
}

double ColorFilterMix::f1prime() const
{
    return d->f1prime;
}

double ColorFilterMix::compositeThickness() const
{
    return d->compositeThickness;
}

double ColorFilterMix::compositeTransmittance() const
{
    return 0.0;
}

ColorFilterList ColorFilterMix::colorFilters() const
{
    return d->colorFilters;
}

void ColorFilterMix::setReferenceFilter(Colorimeter::FilterType type,
                                        QSharedPointer<Spectrane::Spectrum> reference)
{
    if (reference == d->referenceFilter)
        return;
    d->filterType = int(type);
    d->referenceFilter = reference;
    // Calculated before the signal, so slots of referenceChanged() read the new results.
    updateCalculations();
    emit referenceChanged();
}

void ColorFilterMix::setOpenResponse(QSharedPointer<Spectrane::Spectrum> response)
{
    // Compares pointers, so passing the same object again after editing it does nothing.
    if (response == d->openResponse)
        return;
    d->openResponse = response;
    // Sent before the calculation: a slot that needs the new f1prime should listen to
    // calculationsChanged() instead.
    emit openResponseChanged();
    updateCalculations();
}

bool ColorFilterMix::addColorFilter(QString const &name, double thickness,
                                    Spectrane::Spectrum &spectrum)
{
    if (spectrum.isEmpty())
        return false;
    // The constructor turns a thickness not above 0 into 1. The caller's spectrum is left as it
    // was; the resampled one goes into the new filter.
    auto const filter = ColorFilterPtr::create(name, thickness, onGrid(spectrum));
    d->colorFilters.append(filter);
    // The list is already changed here but the results are not yet; filterChanged() and
    // calculationsChanged() follow from the update below. Removing and replacing keep the same
    // order.
    emit colorFilterAdded(filter);
    updateCompositeResponse();
    return true;
}

bool ColorFilterMix::addColorFilter(ColorFilter &filter)
{
    ColorFilterPtr const copy = filter.clone();
    copy->setSpectrum(onGrid(filter.spectrum()));
    // With thickness 1 the spectrum enters the product as it stands, without being raised to a
    // power, and the layer adds 1 to the composite thickness. The filter passed in keeps its own
    // thickness.
    copy->setThickness(1.0);
    d->colorFilters.append(copy);
    emit colorFilterAdded(copy);
    updateCompositeResponse();
    return true;
}

// The pointer is taken by value, which keeps the filter alive for the signal after the list has
// let go of it. The index overload relies on this too, as it passes an element of the list itself.
bool ColorFilterMix::removeColorFilter(ColorFilterPtr filter)
{
    if (!filter || indexOf(d->colorFilters, filter.data()) < 0)
        return false;
    // Runs from the end so that a removal does not shift the entries still to be looked at. Each
    // entry with this pointer goes, with one signal for all.
    for (int i = d->colorFilters.size() - 1; i >= 0; --i)
        if (d->colorFilters.at(i).data() == filter.data())
            d->colorFilters.removeAt(i);
    emit colorFilterRemoved(filter);
    updateCompositeResponse();
    return true;
}

bool ColorFilterMix::removeColorFilter(int index)
{
    if (index < 0 || index >= d->colorFilters.size())
        return false;
    return removeColorFilter(d->colorFilters.at(index));
}

bool ColorFilterMix::replaceColorFilter(ColorFilterPtr const &old, ColorFilter const &replacement)
{
    int const index = indexOf(d->colorFilters, old.data());
    if (!old || index < 0)
        return false;
    // Holds the old filter through the assignment below, since the parameter is only a reference
    // and could name the very pointer being overwritten.
    ColorFilterPtr const previous = old;
    ColorFilterPtr const clone = replacement.clone();
    d->colorFilters[index] = clone;
    emit colorFilterReplaced(previous, clone);
    updateCompositeResponse();
    return true;
}

// Drops the filters only; name, colour, reference and open response stay. The update then starts
// from a default spectrum and thickness 0.
void ColorFilterMix::clear()
{
    d->colorFilters.clear();
    emit reset();
    updateCompositeResponse();
}

// Each filter's transmittance is raised to its thickness and the layers are multiplied. A value of
// 0.5 at thickness 2 with one of 0.8 at thickness 1 gives 0.25 * 0.8 = 0.2, and a composite
// thickness of 3.
void ColorFilterMix::updateCompositeResponse()
{
    Spectrane::Spectrum product;
    double thickness = 0.0;
    for (int i = 0; i < d->colorFilters.size(); ++i) {
        ColorFilterPtr const &filter = d->colorFilters.at(i);
        // The product starts as a default spectrum without data, so the first layer is taken over
        // and multiplication begins with the second.
        Spectrane::Spectrum const layer = Spectrane::pow(filter->spectrum(), filter->thickness());
        if (i == 0)
            product = layer;
        else
            product *= layer;
        thickness += filter->thickness();
    }
    d->compositeThickness = thickness;
    d->filterResponse = QSharedPointer<Spectrane::Spectrum>::create(product);
    emit filterChanged();
    updateCalculations();
}

// Scales the response to the area of the reference and rates the remaining difference. With
// reference 1, 2, 1 (sum 4) and response 1, 1, 0 (sum 2), k is 2, the composite is 2, 2, 0, the
// absolute differences sum to 2 and f1prime is 100 * 2 / 4 = 50.
void ColorFilterMix::updateCalculations()
{
    // Reset first, so that each way out without a result leaves 100 and a null composite, not
    // values from an earlier run.
    d->f1prime = 100.0;
    d->compositeResponse.reset();
    if (d->filterResponse && d->filterResponse->isValid() && d->referenceFilter) {
        // Without a valid open response the detector is taken as flat, 1 at each wavelength, so
        // the transmittance alone is rated.
        Spectrane::Spectrum const open = d->openResponse && d->openResponse->isValid()
            ? onGrid(*d->openResponse)
            : Spectrane::Spectrum(gridStart, gridEnd, gridStep, 1.0);
        Spectrane::Spectrum const transmittance = onGrid(*d->filterResponse);
        Spectrane::Spectrum const reference = onGrid(*d->referenceFilter);
        Spectrane::Spectrum const response = open * transmittance;
        double const referenceSum = reference.sum();
        double const responseSum = response.sum();
        // A reference without area gives nothing to scale to or rate by.
        if (referenceSum != 0.0 && std::isfinite(referenceSum) && reference.isValid()) {
            // A response with sum 0 cannot be scaled, and k = 1 avoids the division. If it is 0
            // everywhere, a reference without negative values then yields exactly 100.
            double const k = responseSum != 0.0 ? referenceSum / responseSum : 1.0;
            Spectrane::Spectrum const composite = response * k;
            double const f1prime = 100.0 * (composite - reference).absSum() / referenceSum;
            // An infinite or NaN rating is discarded together with its composite, so the two stay
            // consistent.
            if (std::isfinite(f1prime)) {
                d->f1prime = f1prime;
                d->compositeResponse = QSharedPointer<Spectrane::Spectrum>::create(composite);
            }
        }
    }
    // Sent even when nothing could be computed, since the earlier results are gone then as well.
    emit calculationsChanged();
}

QByteArray ColorFilterMix::saveState() const
{
    QVariant variant;
    variant << *this;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(colorFilterMixStateStreamVersion);
    stream << variant;
    return bytes;
}

bool ColorFilterMix::restoreState(QByteArray const &bytes)
{
    // The bytes are checked before they are streamed, and the variant must be a map before it is
    // applied. Each refusal therefore comes before the mix is touched.
    if (bytes.isEmpty() || !isReadableVariant(bytes))
        return false;
    QDataStream stream(bytes);
    stream.setVersion(colorFilterMixStateStreamVersion);
    QVariant variant;
    stream >> variant;
    if (stream.status() != QDataStream::Ok || variant.userType() != QMetaType::QVariantMap)
        return false;
    variant >> *this;
    return true;
}

QVariant &operator<<(QVariant &variant, ColorFilterMix const &mix)
{
    QVariantList filters;
    for (ColorFilterPtr const &filter : mix.d->colorFilters) {
        QVariant element;
        element << *filter;
        filters.append(element);
    }
    QVariantMap map;
    map.insert(colorFilterMixNameKey, mix.d->name);
    map.insert(colorKey, mix.d->color);
    // Stored as a short; the reader narrows to the same type, and -1 survives the round trip.
    map.insert(filterTypeKey, QVariant::fromValue<short>(static_cast<short>(mix.d->filterType)));
    map.insert(colorFiltersKey, filters);
    map.insert(openResponseKey, spectrumVariant(mix.d->openResponse));
    map.insert(referenceKey, spectrumVariant(mix.d->referenceFilter));
    variant = map;
    return variant;
}

QVariant const &operator>>(QVariant const &variant, ColorFilterMix &mix)
{
    QVariantMap const map = variant.toMap();
    mix.d->name = map.value(colorFilterMixNameKey).toString();
    QVariant const color = map.value(colorKey);
    // A missing or foreign colour becomes an invalid QColor, not the black a new mix starts with.
    mix.d->color = color.userType() == QMetaType::QColor ? color.value<QColor>() : QColor();
    bool ok = false;
    int const type = map.value(filterTypeKey).toInt(&ok);
    mix.d->filterType = ok ? int(static_cast<short>(type)) : 0;
    for (QVariant element : map.value(colorFiltersKey).toList()) {
        // An element can be a variant that itself holds a variant; one layer is taken off so that
        // the filter operator gets the map. The loop variable is a copy, so the list is not
        // altered.
        if (element.userType() == QMetaType::QVariant)
            element = element.value<QVariant>();
        auto const filter = ColorFilterPtr::create();
        element >> *filter;
        mix.d->colorFilters.append(filter);
    }
    auto open = QSharedPointer<Spectrane::Spectrum>::create();
    map.value(openResponseKey) >> *open;
    mix.d->openResponse = open;
    auto reference = QSharedPointer<Spectrane::Spectrum>::create();
    map.value(referenceKey) >> *reference;
    mix.d->referenceFilter = reference;
    // Brings all results up to date with the inputs just read. It sends filterChanged() and
    // calculationsChanged(), but neither referenceChanged() nor openResponseChanged().
    mix.updateCompositeResponse();
    return variant;
}

// Uses the version already set on the caller's stream, where saveState() fixes its own; the two
// byte forms need not be the same.
QDataStream &operator<<(QDataStream &stream, ColorFilterMix const &mix)
{
    QVariant variant;
    variant << mix;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, ColorFilterMix &mix)
{
    QVariant variant;
    stream >> variant;
    variant >> mix;
    return stream;
}

} // namespace Application

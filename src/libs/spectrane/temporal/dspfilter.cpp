/*
 * Applies Butterworth filters from the DSPFilters library to sample vectors and keeps the settings
 * in a private object owned by each DSPFilter. Setters only store values; filter() judges them and
 * builds a new library filter for every call, so no signal history carries over between calls.
 * Whenever the settings cannot be used, the samples come back unchanged and no error is reported.
 */
#include "dspfilter.h"

#include "internal/filtersimilarity.h"

#include <dspfilters/butterworth.h>
#include <dspfilters/simplefilter.h>

#include <QDataStream>
#include <QTextStream>
#include <QVariant>

namespace Spectrane {
namespace Internal {

// Family 0 and type 0 name no design, so a default-constructed filter is invalid and passes
// samples through until both are set.
class DSPFilterPrivate
{
public:
    FilterFamily family = 0;
    FilterType type = 0;
    bool enabled = true;
    double cutoffFrequency = 4000.0;
    double bandwidth = 880.0;
    int order = 4;
};

namespace {

// Filters in place on a single channel. The arguments go to the design's setup() in the order
// given, which is order, sampling rate, frequency and, for some designs, one more value.
template<class Design, typename... Args> void runFilter(QVector<double> &samples, Args... args)
{
    Dsp::SimpleFilter<Design, 1, Dsp::DirectFormII> filter;
    // A design the kit refuses (order or frequencies out of range) leaves an
    // empty cascade, which passes the samples unchanged.
    filter.setup(args...);
    // The non-const data() detaches the vector, so a caller's copy sharing the same memory is not
    // altered.
    double *channels[] = { samples.data() };
    filter.process(samples.size(), channels);
}

} // namespace
} // namespace Internal

DSPFilter::DSPFilter()
    : d(new Internal::DSPFilterPrivate)
{ }

// Delegating to the default constructor allocates the private object once and leaves the remaining
// settings at their defaults.
DSPFilter::DSPFilter(FilterFamily family, FilterType type)
    : DSPFilter()
{
    d->family = family;
    d->type = type;
}

DSPFilter::DSPFilter(FilterFamily family, FilterType type, int order, double cutoffFrequency,
                     double bandwidth)
    : DSPFilter(family, type)
{
    d->order = order;
    d->cutoffFrequency = cutoffFrequency;
    d->bandwidth = bandwidth;
}

// The private object is duplicated, not shared; sharing it would make both destructors delete the
// same object.
DSPFilter::DSPFilter(DSPFilter const &other)
    : IDigitalFilter(other)
    , d(new Internal::DSPFilterPrivate(*other.d))
{ }

DSPFilter &DSPFilter::operator=(DSPFilter const &other)
{
    *d = *other.d;
    return *this;
}

DSPFilter::~DSPFilter()
{
    delete d;
}

// Frequencies are compared exactly, and the enabled flag counts, so a disabled copy is not equal
// to its enabled source.
bool DSPFilter::operator==(DSPFilter const &other) const
{
    return d->family == other.d->family && d->type == other.d->type
        && d->enabled == other.d->enabled && d->cutoffFrequency == other.d->cutoffFrequency
        && d->bandwidth == other.d->bandwidth && d->order == other.d->order;
}

DigitalFilterPtr DSPFilter::clone() const
{
    return DigitalFilterPtr(new DSPFilter(*this));
}

bool DSPFilter::isSimilar(IDigitalFilter const *other)
{
    return Internal::isSimilarFilter(*this, other);
}

bool DSPFilter::isSimilar(QSharedPointer<IDigitalFilter> other)
{
    return isSimilar(other.data());
}

// Gives \"Unknown\" as soon as either the family or the type has no text. Families 3 and 4 are
// named here although filter() processes only family 2, so a readable name does not mean the
// filter has an effect.
QString DSPFilter::name() const
{
    QString family;
    switch (d->family) {
    case 2:
        family = QStringLiteral("Butterworth");
        break;
    case 3:
        family = QStringLiteral("Chebyshev I");
        break;
    case 4:
        family = QStringLiteral("Chebyshev II");
        break;
    default:
        return QStringLiteral("Unknown");
    }
    QString type;
    switch (d->type) {
    case 1:
        type = QStringLiteral("Low Pass");
        break;
    case 2:
        type = QStringLiteral("High Pass");
        break;
    // Types 3 and 4 share the name, as they share the band pass design in filter().
    case 3:
    case 4:
        type = QStringLiteral("Band Pass");
        break;
    case 5:
        type = QStringLiteral("Band Stop");
        break;
    case 6:
        type = QStringLiteral("Low Shelf");
        break;
    case 7:
        type = QStringLiteral("High Shelf");
        break;
    case 8:
        type = QStringLiteral("Band Shelf");
        break;
    default:
        return QStringLiteral("Unknown");
    }
    return family + QLatin1Char(' ') + type;
}

// Looks at family and type only; a valid filter may still be disabled or have a cutoff too high
// for a given sampling rate.
bool DSPFilter::isValid() const
{
    return d->family == 2 && d->type >= 1 && d->type <= 5;
}

bool DSPFilter::isEnabled() const
{
    return d->enabled;
}

void DSPFilter::setEnabled(bool enabled)
{
    d->enabled = enabled;
}

// The samples arrive by value, so every early return hands back the input as it was.
QVector<double> DSPFilter::filter(double samplingRate, QVector<double> samples)
{
    if (!d->enabled || samples.isEmpty())
        return samples;
    // The cutoff may be at most half the sampling rate: 4000 passes at a rate of 8000 but not at
    // 7999. Writing the test as a negated <= also catches NaN, for which a plain > would be false
    // and let the value through.
    if (!(d->cutoffFrequency <= samplingRate * 0.5) || d->family != 2 || d->type < 1 || d->type > 6)
        return samples;

    namespace B = Dsp::Butterworth;
    // The check above leaves only types 1 to 6, so the switch needs no default.
    switch (d->type) {
    case 1:
        Internal::runFilter<B::LowPass>(samples, d->order, samplingRate, d->cutoffFrequency);
        break;
    case 2:
        Internal::runFilter<B::HighPass>(samples, d->order, samplingRate, d->cutoffFrequency);
        break;
    case 3:
    // Here the cutoff frequency serves as the centre and the bandwidth as the full width: 1000
    // with a bandwidth of 200 passes about 900 to 1100.
    case 4:
        Internal::runFilter<B::BandPass>(samples, d->order, samplingRate, d->cutoffFrequency,
                                         d->bandwidth);
        break;
    case 5:
        Internal::runFilter<B::BandStop>(samples, d->order, samplingRate, d->cutoffFrequency,
                                         d->bandwidth);
        break;
    case 6:
        Internal::runFilter<B::LowShelf>(samples, d->order, samplingRate, d->cutoffFrequency,
                                         d->bandwidth);
        break;
    }
    return samples;
}

double DSPFilter::correction(double a, double b) const
{
    return IDigitalFilter::correction(a, b);
}

double DSPFilter::cutoffFrequency() const
{
    return d->cutoffFrequency;
}

// Nothing is checked here, because the limit depends on the sampling rate, which is known only
// when filter() is called.
void DSPFilter::setCutoffFrequency(double frequency)
{
    d->cutoffFrequency = frequency;
}

double DSPFilter::bandwidth() const
{
    return d->bandwidth;
}

void DSPFilter::setBandwidth(double bandwidth)
{
    d->bandwidth = bandwidth;
}

int DSPFilter::order() const
{
    return d->order;
}

void DSPFilter::setOrder(int order)
{
    d->order = order;
}

FilterFamily DSPFilter::family() const
{
    return d->family;
}

void DSPFilter::setFamily(FilterFamily family)
{
    d->family = family;
}

FilterType DSPFilter::type() const
{
    return d->type;
}

void DSPFilter::setType(FilterType type)
{
    d->type = type;
}

QTextStream &operator<<(QTextStream &stream, DSPFilter const &)
{
    return stream;
}

QTextStream &operator>>(QTextStream &stream, DSPFilter &)
{
    return stream;
}

// Writes one invalid QVariant as a placeholder. The reading operator takes exactly one QVariant,
// so data that follows in the stream stays aligned; the two must change together.
QDataStream &operator<<(QDataStream &stream, DSPFilter const &)
{
    stream << QVariant();
    return stream;
}

QDataStream &operator>>(QDataStream &stream, DSPFilter &)
{
    QVariant ignored;
    stream >> ignored;
    return stream;
}

// Whatever the variant held before is replaced by an empty map.
QVariant &operator<<(QVariant &variant, DSPFilter const &)
{
    variant = QVariantMap();
    return variant;
}

QVariant const &operator>>(QVariant const &variant, DSPFilter &)
{
    variant.toMap();
    return variant;
}

} // namespace Spectrane

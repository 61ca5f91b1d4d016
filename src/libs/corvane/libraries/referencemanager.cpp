/*
 * Builds the fixed set of standard references and keeps it beside the list the user fills. Both
 * lists hold shared pointers, so callers work on the same Reference objects as the library, and a
 * factor set through a returned pointer is what serialize() later writes. User references are
 * saved as objects through the context, factory references only as factor and switch under their
 * name, since the constructor rebuilds the rest. restoreState() reads into a second manager and
 * takes over its lists only once that has succeeded, then announces the exchange with reset().
 */
#include "referencemanager.h"

#include <corvane/model/serializationcontext.h>

#include <colorimeter/readings.h>
#include <spectrane/colorimetry/illuminant.h>
#include <spectrane/colourspaces/standardtables.h>
#include <spectrane/spectra/spectrum.h>

#include <QDateTime>

namespace Application {
namespace Internal {

class ReferenceManagerPrivate
{
public:
    // Filled by the constructor. deserialize() adjusts the entries in place, restoreState()
    // exchanges the whole list.
    QList<ReferencePtr> factoryReferences;
    QList<ReferencePtr> references;
};

} // namespace Internal

namespace {

QString const referencesKey = QStringLiteral("References");
QString const factorsKey = QStringLiteral("FactoryReferenceFactors");
QString const referenceManagerFactorKey = QStringLiteral("Factor");
QString const referenceManagerNormalizeKey = QStringLiteral("Normalize");

Spectrane::ColorMatchingFunctionType const referenceManagerCie1931
    = static_cast<Spectrane::ColorMatchingFunctionType>(0);

// Compares addresses, so two references with equal name and reading are different entries.
bool referenceManagerContains(QList<ReferencePtr> const &list, Reference const *reference)
{
    for (ReferencePtr const &entry : list)
        if (entry.data() == reference)
            return true;
    return false;
}

// "CIE X 2" and the like followed by the degree sign, as the pattern "%2%1"
// filled first with the sign and then with "%1" gives.
QString observerName(char const *base)
{
    // QString::arg() replaces the lowest-numbered marker each time: "%2%1" becomes "%2°", then
    // "%1°", and the last call turns that into "CIE X 2°" for the base "CIE X 2".
    QString const pattern = QStringLiteral("%2%1").arg(QChar(0x00B0)).arg(QStringLiteral("%1"));
    return pattern.arg(QLatin1String(base));
}

// The names must stay unique and unchanged, because saved factors are matched to these entries by
// name.
QList<ReferencePtr> buildFactoryReferences()
{
    using namespace Spectrane;
    QDateTime const now = QDateTime::currentDateTime();
    QList<ReferencePtr> list;
    // The three-argument constructor switches normalization on, so a spectrum is handed out scaled
    // to 100 and a white point, below, to 1.
    auto spectral = [&](QString const &name, Spectrum const &spectrum) {
        list.append(ReferencePtr::create(
            name, 100.0, Meter::IReadingPtr(new Colorimeter::SpectralReading(spectrum, now))));
    };
    auto white = [&](QString const &name, Tristimulus const &values) {
        list.append(ReferencePtr::create(name, 1.0,
                                         Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                             values, referenceManagerCie1931, now))));
    };
    spectral(QStringLiteral("Illuminant A"), IlluminantSpectra::a());
    spectral(QStringLiteral("Illuminant B"), IlluminantSpectra::b());
    white(QStringLiteral("Illuminant 9300K"), StandardWhitePoints::kelvin9300());
    spectral(QStringLiteral("Illuminant C"), IlluminantSpectra::c());
    spectral(QStringLiteral("Illuminant D50"), IlluminantSpectra::d50());
    spectral(QStringLiteral("Illuminant D55"), IlluminantSpectra::d55());
    spectral(QStringLiteral("Illuminant D65"), IlluminantSpectra::d65());
    spectral(QStringLiteral("Illuminant D75"), IlluminantSpectra::d75());
    white(QStringLiteral("Illuminant E (Equal Energy)"), StandardWhitePoints::illuminantE());
    Spectrum const &(*const fluorescent[])()
        = { IlluminantSpectra::f1,  IlluminantSpectra::f2,  IlluminantSpectra::f3,
            IlluminantSpectra::f4,  IlluminantSpectra::f5,  IlluminantSpectra::f6,
            IlluminantSpectra::f7,  IlluminantSpectra::f8,  IlluminantSpectra::f9,
            IlluminantSpectra::f10, IlluminantSpectra::f11, IlluminantSpectra::f12 };
    // The number in the name is the index plus one: index 0 gives "Illuminant F1" with f1, index
    // 11 gives "Illuminant F12" with f12. The bound 12 has to match the length of the table.
    for (int i = 0; i < 12; ++i)
        spectral(QStringLiteral("Illuminant F%1").arg(i + 1), fluorescent[i]());
    spectral(observerName("CIE X 2"), ObserverSpectra::cie1931X());
    spectral(observerName("CIE Y 2"), ObserverSpectra::cie1931Y());
    spectral(observerName("CIE Z 2"), ObserverSpectra::cie1931Z());
    spectral(observerName("CIE X 10"), ObserverSpectra::cie1964X());
    spectral(observerName("CIE Y 10"), ObserverSpectra::cie1964Y());
    spectral(observerName("CIE Z 10"), ObserverSpectra::cie1964Z());
    spectral(observerName("CIE XM 2"), ObserverSpectra::juddVosX());
    spectral(observerName("CIE YM 2"), ObserverSpectra::juddVosY());
    spectral(observerName("CIE ZM 2"), ObserverSpectra::juddVosZ());
    return list;
}

} // namespace

ReferenceManager::ReferenceManager(QObject *parent)
    : QObject(parent)
    , d(new Internal::ReferenceManagerPrivate)
{
    // Each manager builds objects of its own, so a factor changed in one library does not show in
    // another.
    d->factoryReferences = buildFactoryReferences();
}

ReferenceManager::~ReferenceManager() = default;

bool ReferenceManager::addReference(Meter::IReadingPtr reading, QString const &name)
{
    if (!reading)
        return false;
    // A new object is made on each call, so adding the same reading twice gives two entries.
    ReferencePtr const reference = ReferencePtr::create(name, reading);
    d->references.append(reference);
    // Emitted after the append, so a slot that calls references() already finds the new entry.
    emit referenceAdded(reference);
    return true;
}

bool ReferenceManager::addReference(ReferencePtr reference)
{
    if (!reference || referenceManagerContains(d->references, reference.data()))
        return false;
    d->references.append(reference);
    emit referenceAdded(reference);
    return true;
}

bool ReferenceManager::removeReference(ReferencePtr reference)
{
    if (!reference || !referenceManagerContains(d->references, reference.data()))
        return false;
    // Runs backwards because removeAt() moves the later entries down; going forwards would skip
    // the one after a removed entry.
    for (int i = d->references.size() - 1; i >= 0; --i)
        if (d->references.at(i).data() == reference.data())
            d->references.removeAt(i);
    return true;
}

void ReferenceManager::clear()
{
    // The factory references and their factors stay as they are.
    d->references.clear();
    emit reset();
}

QList<ReferencePtr> ReferenceManager::factoryReferences() const
{
    return d->factoryReferences;
}

QList<ReferencePtr> ReferenceManager::references() const
{
    return d->references;
}

// Without a context the user list is written empty, while the factors are written in either case.
void ReferenceManager::serialize(QMap<QString, QVariant> &data,
                                 Core::ISerializationContext *context) const
{
    QList<QVariant> references;
    if (context)
        for (ReferencePtr const &reference : qAsConst(d->references))
            references.append(context->serialize(reference.data()));
    data.insert(referencesKey, references);
    QMap<QString, QVariant> factors;
    for (ReferencePtr const &reference : qAsConst(d->factoryReferences)) {
        QMap<QString, QVariant> entry;
        entry.insert(referenceManagerFactorKey, reference->normalizingFactor());
        entry.insert(referenceManagerNormalizeKey, reference->isFactorEnabled());
        factors.insert(reference->name(), entry);
    }
    data.insert(factorsKey, factors);
}

void ReferenceManager::deserialize(QMap<QString, QVariant> const &data,
                                   Core::ISerializationContext *context)
{
    QList<ReferencePtr> references;
    QList<QVariant> const elements = data.value(referencesKey).toList();
    if (auto *graph = dynamic_cast<SerializationContext *>(context)) {
        // One owner per object: an element naming a reference twice, the
        // library itself or an object owned elsewhere adds nothing.
        for (QVariant const &element : elements) {
            // The cast gives null for an object that is no Reference, and such an element is
            // skipped.
            ReferencePtr const reference
                = qSharedPointerObjectCast<Reference>(graph->deserializeShared(element));
            if (reference && !referenceManagerContains(references, reference.data()))
                references.append(reference);
        }
    } else if (context) {
        for (QVariant const &element : elements) {
            QObject *object = context->deserialize(element);
            if (!object)
                continue;
            auto *reference = qobject_cast<Reference *>(object);
            if (!reference) {
                delete object;
                continue;
            }
            // Each raw pointer may be wrapped only once: a second ReferencePtr around the same
            // object would have its own count and delete the object again.
            if (!referenceManagerContains(references, reference))
                references.append(ReferencePtr(reference));
        }
    }
    // Replaces the user list as a whole, so data without that key leaves it empty. No signal is
    // emitted here; restoreState() does that.
    d->references = references;

    QMap<QString, QVariant> const factors = data.value(factorsKey).toMap();
    // Goes through the built references, not the saved entries: a saved name without a counterpart
    // is ignored, and a reference without a saved entry keeps its values.
    for (ReferencePtr const &reference : qAsConst(d->factoryReferences)) {
        auto const found = factors.constFind(reference->name());
        if (found == factors.constEnd())
            continue;
        QMap<QString, QVariant> const entry = found.value().toMap();
        QVariant const factor = entry.value(referenceManagerFactorKey);
        // Goes through the setter, which refuses what is not above 0. Text that is no number
        // converts to 0 and so leaves the built-in factor.
        if (factor.isValid() && !factor.isNull())
            reference->setNormalizingFactor(factor.toDouble());
        QVariant const normalize = entry.value(referenceManagerNormalizeKey);
        if (normalize.isValid() && !normalize.isNull())
            reference->setFactorEnabled(normalize.toBool());
    }
}

QByteArray ReferenceManager::saveState() const
{
    // The cast is needed because saveObjectGraph() takes a non-const pointer.
    return saveObjectGraph(const_cast<ReferenceManager *>(this));
}

bool ReferenceManager::restoreState(QByteArray const &bytes)
{
    SerializationContext context;
    if (!readObjectGraph(bytes, context))
        return false;
    // Element 0 has to be the library itself; an object of another class is deleted and the call
    // fails with both lists untouched.
    QObject *object = context.deserialize(QVariant(0));
    auto *restored = qobject_cast<ReferenceManager *>(object);
    if (!restored) {
        delete object;
        return false;
    }
    d->references = restored->d->references;
    // The factory references are exchanged too, so pointers fetched from factoryReferences()
    // before the call no longer belong to this library.
    d->factoryReferences = restored->d->factoryReferences;
    // The lists were copied first, so the references live on through their shared pointers when
    // the second manager goes.
    delete restored;
    emit reset();
    return true;
}

} // namespace Application

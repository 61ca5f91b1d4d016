#pragma once

// The checks of the fuzz targets over the views' saved states, for either
// build of the views (the namespace of the build that includes it). Whatever
// the bytes, the shared reader either gives one whole map or refuses them,
// and what it gave writes back and reads again. Every view restoring them
// either applies them or refuses them and stays as it saved itself before;
// what it took it writes back and takes again, saving the same once more.

#include "../common/viewstate.h"

#include <corvane/workspace/iviewwidget.h>

#include <testsupport/fuzzcheck.h>

#include <QByteArray>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <vector>

namespace PEXARO_VIEWS_NAMESPACE {
namespace ViewStateChecks {

// A view made once for the whole run (the charts are costly to build), and
// the state it saved last: a view must take any bytes after any earlier
// ones, as a view does that opens one file after another.
struct LiveView
{
    Application::IViewWidget *view;
    QByteArray saved;
};

// Two values read alike: the same type and content, a map or a hash by its
// keys whatever their order (a hash written again need not keep it), and a
// number that is no number like another.
inline bool sameValue(QVariant const &a, QVariant const &b);

// Every value under the key (one read from a file may hold several).
template<typename Map> QList<QVariant> valuesOf(Map const &map, typename Map::key_type const &key)
{
    QList<QVariant> values;
    for (auto entry = map.find(key); entry != map.end() && entry.key() == key; ++entry)
        values << entry.value();
    return values;
}

template<typename Map> bool sameEntries(Map const &a, Map const &b)
{
    if (a.size() != b.size())
        return false;
    // Equal keys come one after another.
    bool first = true;
    typename Map::key_type previous;
    for (auto entry = a.cbegin(); entry != a.cend(); ++entry) {
        auto const &key = entry.key();
        if (!first && key == previous)
            continue;
        first = false;
        previous = key;
        QList<QVariant> const these = valuesOf(a, key);
        QList<QVariant> those = valuesOf(b, key);
        if (these.size() != those.size())
            return false;
        for (QVariant const &value : these) {
            auto const match
                = std::find_if(those.begin(), those.end(),
                               [&value](QVariant const &other) { return sameValue(value, other); });
            if (match == those.end())
                return false;
            those.erase(match);
        }
    }
    return true;
}

inline bool sameValue(QVariant const &a, QVariant const &b)
{
    if (a.userType() != b.userType())
        return false;
    switch (a.userType()) {
    case QMetaType::QVariantMap:
        return sameEntries(a.toMap(), b.toMap());
    case QMetaType::QVariantHash:
        return sameEntries(a.toHash(), b.toHash());
    case QMetaType::QVariantList: {
        QVariantList const these = a.toList();
        QVariantList const those = b.toList();
        if (these.size() != those.size())
            return false;
        for (int i = 0; i < these.size(); ++i)
            if (!sameValue(these.at(i), those.at(i)))
                return false;
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        if (std::isnan(a.toDouble()) || std::isnan(b.toDouble()))
            return std::isnan(a.toDouble()) && std::isnan(b.toDouble());
        return a.toDouble() == b.toDouble();
    default:
        return a == b;
    }
}

inline void checkReader(QByteArray const &bytes)
{
    QVariantMap map;
    if (!Internal::ViewState::read(bytes, map))
        return;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        Internal::ViewState::toShort(it.value());
        Internal::ViewState::toFiniteDouble(it.value(), 0.0);
    }
    // What was read writes back and reads again as the same map.
    QByteArray const written = Internal::ViewState::write(map);
    QVariantMap again;
    Testing::fuzzCheck(Internal::ViewState::read(written, again)
                           && sameValue(QVariant(again), QVariant(map)),
                       QStringLiteral("a map read, written and read again"));
}

// The state saved before is kept from the last input: a view that applies
// a state redraws its chart, which costs far more than refusing bytes, and
// most inputs are refused.
inline void checkViews(std::vector<LiveView> &views, QByteArray const &bytes)
{
    for (LiveView &live : views) {
        QString const name = QString::fromLatin1(live.view->metaObject()->className());
        bool const taken = live.view->restoreState(bytes);
        QByteArray const after = live.view->saveState();
        Testing::fuzzCheck(taken || after == live.saved,
                           name + QStringLiteral(": a state refused"));
        if (taken) {
            Testing::fuzzCheck(live.view->restoreState(after),
                               name + QStringLiteral(": a state saved is taken again"));
            Testing::fuzzCheck(live.view->saveState() == after,
                               name + QStringLiteral(": a state saved, taken and saved again"));
        }
        live.saved = after;
    }
}

} // namespace ViewStateChecks
} // namespace PEXARO_VIEWS_NAMESPACE

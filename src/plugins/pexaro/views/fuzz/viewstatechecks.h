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
#include <QVariantMap>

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

inline void checkReader(QByteArray const &bytes)
{
    QVariantMap map;
    if (!Internal::ViewState::read(bytes, map))
        return;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        Internal::ViewState::toShort(it.value());
        Internal::ViewState::toFiniteDouble(it.value(), 0.0);
    }
    // What was read writes back and reads again as the same map (compared
    // written: a number that is no number equals nothing).
    QByteArray const written = Internal::ViewState::write(map);
    QVariantMap again;
    Testing::fuzzCheck(Internal::ViewState::read(written, again)
                           && Internal::ViewState::write(again) == written,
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

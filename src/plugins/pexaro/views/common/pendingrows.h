#pragma once

#include "../viewsnamespace.h"

#include <corvane/model/imeasurement.h>

#include <QList>
#include <QModelIndex>
#include <QVector>
#include <QWeakPointer>

class QAbstractItemModel;

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The top-level rows a chart heard inserted and has not drawn yet, in the
// order they came: a chart takes them a turn later, after every other view
// has seen the insertion, and one out of sight when it is shown again.
// Each row is kept as its measurement beside the row it came at, not as a
// persistent index: the model moves every persistent index below an
// inserted row, so a hidden chart that kept one per capture made each
// capture inserted in front slower than the last. Taken, a row is looked
// for where the insertions after it moved it (a few captures may come
// before a chart's next turn), else found by one pass over the model's
// rows; a row gone from the model meanwhile is left out.
class PendingRows
{
public:
    // The rows `first` to `last` of `model`, as inserted just now.
    void add(QAbstractItemModel const &model, int first, int last);
    bool isEmpty() const { return m_rows.isEmpty(); }
    void clear()
    {
        m_rows.clear();
        m_insertions.clear();
    }
    // The waiting rows still in `model`, where they stand now, in the order
    // they came; none waits afterwards.
    QList<QModelIndex> take(QAbstractItemModel const &model);

private:
    struct Row
    {
        int row = 0;
        // The insertion that brought it.
        int insertion = 0;
        QWeakPointer<Application::IMeasurement> measurement;
    };
    struct Insertion
    {
        int first = 0;
        int count = 0;
    };
    QVector<Row> m_rows;
    QVector<Insertion> m_insertions;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

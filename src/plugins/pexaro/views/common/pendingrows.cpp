#include "pendingrows.h"

#include "cieplotitems.h"

#include <QAbstractItemModel>
#include <QHash>

#include <utility>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

// Beyond this many insertions waiting the rows are found by one pass over
// the model: following each row through all of them would cost more.
int const followedInsertions = 32;

} // namespace

void PendingRows::add(QAbstractItemModel const &model, int first, int last)
{
    int const insertion = m_insertions.size();
    m_insertions.append({ first, last - first + 1 });
    for (int row = first; row <= last; ++row) {
        Application::IMeasurementPtr const measurement = rowMeasurement(model.index(row, 0));
        if (measurement)
            m_rows.append({ row, insertion, measurement.toWeakRef() });
    }
}

QList<QModelIndex> PendingRows::take(QAbstractItemModel const &model)
{
    QVector<Row> const rows = std::move(m_rows);
    QVector<Insertion> const insertions = std::move(m_insertions);
    clear();
    bool const follow = insertions.size() <= followedInsertions;
    QList<QModelIndex> found;
    // Filled on the first row not where the insertions put it: where each
    // measurement stands.
    QHash<Application::IMeasurement const *, int> standing;
    bool scanned = false;
    int const count = model.rowCount();
    for (Row const &row : rows) {
        Application::IMeasurementPtr const measurement = row.measurement.toStrongRef();
        if (!measurement)
            continue;
        QModelIndex index;
        if (follow) {
            // Each later insertion at or above the row moved it down.
            int at = row.row;
            for (int later = row.insertion + 1; later < insertions.size(); ++later)
                if (insertions.at(later).first <= at)
                    at += insertions.at(later).count;
            if (at < count)
                index = model.index(at, 0);
        }
        if (rowMeasurement(index) != measurement) {
            if (!scanned) {
                scanned = true;
                standing.reserve(count);
                for (int r = 0; r < count; ++r)
                    if (Application::IMeasurementPtr const m = rowMeasurement(model.index(r, 0)))
                        standing.insert(m.data(), r);
            }
            auto const at = standing.constFind(measurement.data());
            if (at == standing.constEnd())
                continue;
            index = model.index(at.value(), 0);
        }
        found.append(index);
    }
    return found;
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

/*
 * Turns a list of measurements into a table of their pixel counts, as wide as the longest vector.
 * Over the workspace's model a source change takes three paths: lambdas that drop the cached
 * vectors, the base class that forwards the change to views, then this class's own slots, which
 * look after the lengths and the width. Cells are read through data(), rowPixels() and the cache,
 * while lengths are measured with rawPixels() straight from the reading. setSourceModel() sets up
 * the order of these paths.
 */
#include "rawpixelsmeasurementproxymodel.h"

#include <colorimeter/ireadings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementcolormap.h>

#include <algorithm>

namespace Visualization {

RawPixelsMeasurementProxyModel::RawPixelsMeasurementProxyModel(QObject *parent)
    : QIdentityProxyModel(parent)
{ }

RawPixelsMeasurementProxyModel::~RawPixelsMeasurementProxyModel() = default;

void RawPixelsMeasurementProxyModel::connectSource(QAbstractItemModel *source, bool connecting)
{
    if (!source)
        return;
    struct Pair
    {
        char const *signal;
        char const *slot;
    };
    // One table serves both directions, so what was connected for a source is what gets
    // disconnected from it. The empty slots further down are listed here too, so removing one
    // means removing its entry.
    static Pair const pairs[] = {
        { SIGNAL(rowsAboutToBeInserted(QModelIndex, int, int)),
          SLOT(sourceRowsAboutToBeInserted(QModelIndex, int, int)) },
        { SIGNAL(rowsInserted(QModelIndex, int, int)),
          SLOT(sourceRowsInserted(QModelIndex, int, int)) },
        { SIGNAL(rowsAboutToBeRemoved(QModelIndex, int, int)),
          SLOT(sourceRowsAboutToBeRemoved(QModelIndex, int, int)) },
        { SIGNAL(rowsRemoved(QModelIndex, int, int)),
          SLOT(sourceRowsRemoved(QModelIndex, int, int)) },
        { SIGNAL(rowsAboutToBeMoved(QModelIndex, int, int, QModelIndex, int)),
          SLOT(sourceRowsAboutToBeMoved(QModelIndex, int, int, QModelIndex, int)) },
        { SIGNAL(rowsMoved(QModelIndex, int, int, QModelIndex, int)),
          SLOT(sourceRowsMoved(QModelIndex, int, int, QModelIndex, int)) },
        { SIGNAL(columnsAboutToBeInserted(QModelIndex, int, int)),
          SLOT(sourceColumnsAboutToBeInserted(QModelIndex, int, int)) },
        { SIGNAL(columnsInserted(QModelIndex, int, int)),
          SLOT(sourceColumnsInserted(QModelIndex, int, int)) },
        { SIGNAL(columnsAboutToBeRemoved(QModelIndex, int, int)),
          SLOT(sourceColumnsAboutToBeRemoved(QModelIndex, int, int)) },
        { SIGNAL(columnsRemoved(QModelIndex, int, int)),
          SLOT(sourceColumnsRemoved(QModelIndex, int, int)) },
        { SIGNAL(columnsAboutToBeMoved(QModelIndex, int, int, QModelIndex, int)),
          SLOT(sourceColumnsAboutToBeMoved(QModelIndex, int, int, QModelIndex, int)) },
        { SIGNAL(columnsMoved(QModelIndex, int, int, QModelIndex, int)),
          SLOT(sourceColumnsMoved(QModelIndex, int, int, QModelIndex, int)) },
        { SIGNAL(dataChanged(QModelIndex, QModelIndex)),
          SLOT(sourceDataChanged(QModelIndex, QModelIndex)) },
        { SIGNAL(headerDataChanged(Qt::Orientation, int, int)),
          SLOT(sourceHeaderDataChanged(Qt::Orientation, int, int)) },
        { SIGNAL(layoutAboutToBeChanged()), SLOT(sourceLayoutAboutToBeChanged()) },
        { SIGNAL(layoutChanged()), SLOT(sourceLayoutChanged()) },
        { SIGNAL(modelAboutToBeReset()), SLOT(sourceModelAboutToBeReset()) },
        { SIGNAL(modelReset()), SLOT(sourceModelReset()) },
    };
    for (Pair const &pair : pairs) {
        if (connecting)
            connect(source, pair.signal, this, pair.slot);
        else
            disconnect(source, pair.signal, this, pair.slot);
    }
}

void RawPixelsMeasurementProxyModel::watchSourceForCache(QAbstractItemModel *source)
{
    // The stored handles undo the old connections without needing the old source, which also works
    // when the new source is null.
    for (QMetaObject::Connection const &connection : qAsConst(m_cacheConnections))
        disconnect(connection);
    m_cacheConnections.clear();
    clearRowPixels();
    // The cache key is a node pointer, which this class reads from one model class alone; over
    // another source, or null, rowPixels() reads afresh on each call.
    m_cacheRows = qobject_cast<Application::HierarchicalMeasurementsModel *>(source) != nullptr;
    if (!m_cacheRows)
        return;
    // Made before the base class forwards the source's signals, so that
    // whatever a view reads while a change is forwarded is read afresh: a
    // removed row's node may be reused by a later row.
    auto drop = [this] { clearRowPixels(); };
    using Model = QAbstractItemModel;
    m_cacheConnections << connect(source, &Model::rowsAboutToBeRemoved, this, drop)
                       << connect(source, &Model::rowsRemoved, this, drop)
                       << connect(source, &Model::rowsAboutToBeMoved, this, drop)
                       << connect(source, &Model::rowsMoved, this, drop)
                       << connect(source, &Model::layoutAboutToBeChanged, this, drop)
                       << connect(source, &Model::layoutChanged, this, drop)
                       << connect(source, &Model::modelAboutToBeReset, this, drop)
                       << connect(source, &Model::modelReset, this, drop)
                       << connect(source, &Model::dataChanged, this, drop);
}

void RawPixelsMeasurementProxyModel::clearRowPixels()
{
    m_rowPixels.clear();
}

// Looks up the row's node, then checks that the measurement still gives the same reading object
// before using the stored vector. A measurement that took another reading misses here and its
// entry is overwritten. The entry holds plain pointers and keeps nothing alive, so it depends on
// the drops connected in watchSourceForCache().
QVector<int> RawPixelsMeasurementProxyModel::rowPixels(QModelIndex const &index) const
{
    if (!m_cacheRows)
        return rawPixels(index);
    void const *node = index.internalPointer();
    auto const found = m_rowPixels.constFind(node);
    if (found != m_rowPixels.constEnd() && found->measurement
        && found->measurement->reading().data() == found->reading)
        return found->pixels;
    RowPixels entry;
    QSharedPointer<Application::Measurement> const m = measurement(index);
    // Without a measurement the entry is stored with a null pointer, which the test above never
    // accepts, so such a row is looked up again on the next call.
    if (m) {
        entry.measurement = m.data();
        entry.reading = m->reading().data();
        entry.pixels = rawPixels(m);
    }
    m_rowPixels.insert(node, entry);
    return entry.pixels;
}

void RawPixelsMeasurementProxyModel::setSourceModel(QAbstractItemModel *source)
{
    // The order matters. Direct slots on one signal run in the order they were connected, so the
    // cache drop comes before the base class's forwarding and this class's own slots after it.
    // loadModel() comes last because it goes through index() and sourceModel(), which need the new
    // source.
    connectSource(sourceModel(), false);
    watchSourceForCache(source);
    QIdentityProxyModel::setSourceModel(source);
    connectSource(source, true);
    loadModel();
}

void RawPixelsMeasurementProxyModel::setColorMap(Application::MeasurementColorMap const *colorMap)
{
    m_colorMap = colorMap;
}

Colorimeter::PixelDataType RawPixelsMeasurementProxyModel::pixelDataType() const
{
    return m_pixelDataType;
}

void RawPixelsMeasurementProxyModel::setPixelDataType(Colorimeter::PixelDataType type)
{
    if (type == m_pixelDataType)
        return;
    // Type and cache change between the two reset signals, so views that read again at the end get
    // counts of the new type and no vector kept for the old one.
    beginResetModel();
    m_pixelDataType = type;
    clearRowPixels();
    endResetModel();
}

int RawPixelsMeasurementProxyModel::columnCount(QModelIndex const &) const
{
    return m_currentRawPixelsLengths;
}

bool RawPixelsMeasurementProxyModel::hasChildren(QModelIndex const &parent) const
{
    return rowCount(parent) > 0;
}

QSharedPointer<Application::Measurement>
RawPixelsMeasurementProxyModel::measurement(QModelIndex const &index) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    // Only the workspace's model carries measurement nodes in its indexes.
    QModelIndex const source = mapToSource(index);
    if (!source.isValid()
        || !qobject_cast<Application::HierarchicalMeasurementsModel const *>(source.model()))
        return {};
    // The cast from the untyped pointer relies on the model check above. The object cast then
    // gives null when the node's measurement is not an Application::Measurement.
    auto *node = static_cast<Application::MeasurementNode *>(source.internalPointer());
    if (!node)
        return {};
    return qSharedPointerObjectCast<Application::Measurement>(node->measurement());
}

QVector<int> RawPixelsMeasurementProxyModel::rawPixels(
    QSharedPointer<Application::Measurement> measurement) const
{
    if (!measurement)
        return {};
    Meter::IReadingPtr const reading = measurement->reading();
    // The cast gives null both for no reading and for one of another kind, and either ends in an
    // empty vector.
    auto const *colorimeter = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
    if (!colorimeter)
        return {};
    return colorimeter->pixels(m_pixelDataType);
}

QVector<int> RawPixelsMeasurementProxyModel::rawPixels(QModelIndex const &index) const
{
    return rawPixels(measurement(index));
}

int RawPixelsMeasurementProxyModel::updateRawPixelsLengths() const
{
    // The result is returned and not stored, so a caller can compare it with the current width
    // before it signals: lengths 256, 512 and 128 give 512.
    int longest = 0;
    for (int length : m_lengths)
        longest = std::max(longest, length);
    return longest;
}

int RawPixelsMeasurementProxyModel::currentRawPixelsLengths() const
{
    return m_currentRawPixelsLengths;
}

void RawPixelsMeasurementProxyModel::setCurrentRawPixelsLengths(int length)
{
    // No signal goes out, so the caller has to tell the views that the column count has changed.
    m_currentRawPixelsLengths = length;
}

void RawPixelsMeasurementProxyModel::loadModel()
{
    // Starts from nothing and measures the rows directly, not through the cache. Rows without
    // counts get no entry, which also keeps a null measurement out of the keys. Views learn of the
    // new width from the caller, as in sourceModelReset().
    m_currentRawPixelsLengths = 0;
    m_lengths.clear();
    QAbstractItemModel *source = sourceModel();
    int const rows = source ? source->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        QModelIndex const rowIndex = index(row, 0);
        if (!rowIndex.isValid())
            continue;
        QSharedPointer<Application::Measurement> const m = measurement(rowIndex);
        QVector<int> const pixels = rawPixels(m);
        if (!pixels.isEmpty())
            m_lengths.insert(m.data(), pixels.size());
    }
    if (!m_lengths.isEmpty())
        m_currentRawPixelsLengths = updateRawPixelsLengths();
}

QVariant RawPixelsMeasurementProxyModel::headerData(int section, Qt::Orientation orientation,
                                                    int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::DisplayRole && section >= 0)
            return section + 1;
        return {};
    }
    if (role == Qt::DisplayRole) {
        QModelIndex const rowIndex = index(section, 0);
        if (rowIndex.isValid())
            if (QSharedPointer<Application::Measurement> const m = measurement(rowIndex))
                return m->name();
        // A row without a measurement falls back to its number, counted from 1: section 2 reads
        // #3.
        return QStringLiteral("#%1").arg(section + 1);
    }
    if (role == Qt::DecorationRole) {
        QSharedPointer<Application::Measurement> const m = measurement(index(section, 0));
        if (m && m_colorMap)
            return m_colorMap->pixmap(m->color().rgb(),
                                      m->hasVoiceMemo()
                                          ? Application::MeasurementColorMap::AudioIcon
                                          : Application::MeasurementColorMap::SquareIcon);
    }
    return {};
}

QVariant RawPixelsMeasurementProxyModel::data(QModelIndex const &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
    case Qt::UserRole: {
        QVector<int> const pixels = rowPixels(index);
        // Rows shorter than the table end here: with 512 columns and a vector of 256, columns 256
        // to 511 give an empty value.
        if (index.column() < 0 || index.column() >= pixels.size())
            return {};
        int const value = pixels.at(index.column());
        return role == Qt::UserRole ? QVariant(value) : QVariant(QString::number(value));
    }
    default:
        return {};
    }
}

void RawPixelsMeasurementProxyModel::sourceRowsAboutToBeInserted(QModelIndex const &, int, int) { }

// Measures the new rows and widens the table if one is longer than the present width; it never
// narrows it. With a width of 256 and new rows of 128 and 512, the width becomes 512, without a
// scan of the whole length table.
void RawPixelsMeasurementProxyModel::sourceRowsInserted(QModelIndex const &parent, int first,
                                                        int last)
{
    // Lengths are kept for top-level rows, so changes below a parent are ignored.
    if (parent.isValid() || last < first)
        return;
    int longest = m_currentRawPixelsLengths;
    for (int row = first; row <= last; ++row) {
        QModelIndex const rowIndex = index(row, 0);
        if (!rowIndex.isValid())
            continue;
        QSharedPointer<Application::Measurement> const m = measurement(rowIndex);
        QVector<int> const pixels = rawPixels(m);
        if (pixels.isEmpty()) {
            m_lengths.remove(m.data());
            continue;
        }
        m_lengths.insert(m.data(), pixels.size());
        longest = std::max(longest, pixels.size());
    }
    if (longest > m_currentRawPixelsLengths) {
        // The width changes between the two layout signals, which is how views learn of it: no
        // column insertion is announced.
        emit layoutAboutToBeChanged();
        m_currentRawPixelsLengths = longest;
        emit layoutChanged();
    }
}

// Runs while the rows are still in the source, so their measurements can be looked up as keys. A
// rescan is needed only when a removed row had the full width: from 512, 256 and 256, losing the
// 512 leaves 256; from 512 and 512, losing one changes nothing and emits nothing.
void RawPixelsMeasurementProxyModel::sourceRowsAboutToBeRemoved(QModelIndex const &parent,
                                                                int first, int last)
{
    if (parent.isValid() || last < first)
        return;
    bool longestRemoved = false;
    for (int row = first; row <= last; ++row) {
        QModelIndex const rowIndex = index(row, 0);
        if (!rowIndex.isValid())
            continue;
        auto const entry = m_lengths.find(measurement(rowIndex).data());
        if (entry == m_lengths.end())
            continue;
        if (entry.value() == m_currentRawPixelsLengths)
            longestRemoved = true;
        m_lengths.erase(entry);
    }
    if (!longestRemoved)
        return;
    int const remaining = updateRawPixelsLengths();
    if (remaining < m_currentRawPixelsLengths) {
        emit layoutAboutToBeChanged();
        m_currentRawPixelsLengths = remaining;
        emit layoutChanged();
    }
}

void RawPixelsMeasurementProxyModel::sourceRowsRemoved(QModelIndex const &, int, int) { }

// A move changes neither the lengths nor the longest of them, and m_lengths is keyed by
// measurement, not by row, so nothing needs to be updated.
void RawPixelsMeasurementProxyModel::sourceRowsAboutToBeMoved(QModelIndex const &, int, int,
                                                              QModelIndex const &, int)
{ }

void RawPixelsMeasurementProxyModel::sourceRowsMoved(QModelIndex const &, int, int,
                                                     QModelIndex const &, int)
{ }

void RawPixelsMeasurementProxyModel::sourceColumnsAboutToBeInserted(QModelIndex const &, int, int)
{ }

void RawPixelsMeasurementProxyModel::sourceColumnsInserted(QModelIndex const &, int, int) { }

void RawPixelsMeasurementProxyModel::sourceColumnsAboutToBeRemoved(QModelIndex const &, int, int) {
}

void RawPixelsMeasurementProxyModel::sourceColumnsRemoved(QModelIndex const &, int, int) { }

void RawPixelsMeasurementProxyModel::sourceColumnsAboutToBeMoved(QModelIndex const &, int, int,
                                                                 QModelIndex const &, int)
{ }

void RawPixelsMeasurementProxyModel::sourceColumnsMoved(QModelIndex const &, int, int,
                                                        QModelIndex const &, int)
{ }

void RawPixelsMeasurementProxyModel::sourceDataChanged(QModelIndex const &, QModelIndex const &) { }

void RawPixelsMeasurementProxyModel::sourceHeaderDataChanged(Qt::Orientation, int, int) { }

void RawPixelsMeasurementProxyModel::sourceLayoutAboutToBeChanged() { }

void RawPixelsMeasurementProxyModel::sourceLayoutChanged() { }

void RawPixelsMeasurementProxyModel::sourceModelAboutToBeReset()
{
    beginResetModel();
}

void RawPixelsMeasurementProxyModel::sourceModelReset()
{
    // The new lengths and width have to be in place before endResetModel(), since views ask for
    // the column count on that signal.
    loadModel();
    endResetModel();
}

} // namespace Visualization

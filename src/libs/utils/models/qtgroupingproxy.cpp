/*
 * Turns the rows under one source index into a tree of groups and members, with deeper levels
 * passed through from the source. belongsTo decides which groups a source row gets, addSourceRow
 * files its row number in m_rowsByGroup, and the mapping, count and data methods read that hash
 * back. A key is a position in m_groupColumnData, or ungrouped for rows that no group takes. The
 * lists hold ascending source row numbers, so each source insertion or removal has to renumber
 * them. Whole-model changes empty the hash and file every row again within a reset.
 */
#include "qtgroupingproxy.h"

#include <QDebug>

// The buildTree call below runs the base version, as does the belongsTo it reaches, because
// virtual calls in a constructor do not get to a subclass. A subclass that groups differently has
// to build again from its own constructor or later. With groupedColumn -1 no rows are filed here,
// so the proxy starts out empty.
QtGroupingProxy::QtGroupingProxy(QAbstractItemModel *model, QModelIndex rootIndex,
                                 int groupedColumn)
    : QAbstractProxyModel()
    , m_rootIndex(rootIndex)
{
    setSourceModel(model);
    if (model) {
        using M = QAbstractItemModel;
        using G = QtGroupingProxy;
        connect(model, &M::dataChanged, this, &G::modelDataChanged, Qt::UniqueConnection);
        connect(model, &M::rowsInserted, this, &G::modelRowsInserted);
        connect(model, &M::rowsAboutToBeInserted, this, &G::modelRowsAboutToBeInserted);
        connect(model, &M::rowsRemoved, this, &G::modelRowsRemoved);
        connect(model, &M::rowsAboutToBeRemoved, this, &G::modelRowsAboutToBeRemoved);
        // Whole-model changes regroup every row; the proxy announces them as
        // a reset around the source's own change.
        connect(model, &M::layoutAboutToBeChanged, this, &G::beginWholeChange);
        connect(model, &M::layoutChanged, this, &G::endWholeChange);
        connect(model, &M::modelAboutToBeReset, this, &G::beginWholeChange);
        connect(model, &M::modelReset, this, &G::endWholeChange);
        connect(model, &M::rowsAboutToBeMoved, this, &G::beginWholeChange);
        connect(model, &M::rowsMoved, this, &G::endWholeChange);
    }
    if (groupedColumn != -1) {
        m_groupedColumn = groupedColumn;
        buildTree();
    } else {
        m_groupedColumn = 0;
    }
}

QtGroupingProxy::~QtGroupingProxy() = default;

// With the default rootIndex the root is an invalid index, and an invalid sourceParent then counts
// as the root. Callers must therefore ask here before they discard an invalid index.
bool QtGroupingProxy::isRoot(const QModelIndex &sourceParent) const
{
    return sourceParent == QModelIndex(m_rootIndex);
}

void QtGroupingProxy::setGroupedColumn(int groupedColumn)
{
    m_groupedColumn = groupedColumn;
    buildTree();
}

void QtGroupingProxy::beginWholeChange()
{
    // A source may announce one whole change inside another, such as a reset during a layout
    // change; a single begin and a single end must still pair up.
    if (m_resetPending)
        return;
    m_resetPending = true;
    beginResetModel();
}

void QtGroupingProxy::endWholeChange()
{
    // Without a matching begin, as when a source emits layoutChanged alone, buildTree wraps the
    // work in a reset of its own. An announced change calls rebuild directly, so an override of
    // buildTree does not run on that path.
    if (!m_resetPending) {
        buildTree();
        return;
    }
    rebuild();
    // Cleared before endResetModel, so that a source change set off by a modelReset listener
    // starts a new reset and is not swallowed.
    m_resetPending = false;
    endResetModel();
}

void QtGroupingProxy::buildTree()
{
    if (!sourceModel())
        return;
    beginResetModel();
    rebuild();
    endResetModel();
}

// Must run inside a reset: clearing m_parentList breaks the internal ids of indexes handed out
// earlier. m_groupColumnData is kept, so known groups, among them those from addEmptyGroup, keep
// their row numbers and remain even when no row is filed under them.
void QtGroupingProxy::rebuild()
{
    m_rowsByGroup.clear();
    m_parentList.clear();
    if (!sourceModel())
        return;
    // Filing announces insertions; inside a reset nobody listens for them.
    const bool blocked = blockSignals(true);
    const int rows = sourceModel()->rowCount(m_rootIndex);
    // Rows are filed in ascending order, so each goes to the end of its lists with nothing to
    // renumber.
    for (int row = 0; row < rows; ++row)
        addSourceRow(sourceModel()->index(row, m_groupedColumn, m_rootIndex));
    // Puts back the earlier state, so a block set by a caller stays in force.
    blockSignals(blocked);
}

// Returns one RowData for each group the row goes into, or none for an ungrouped row. Roles are
// visited in ascending order. A list value is spread by position: a display list of "a" and "b"
// gives two entries, the first showing "a" and the second "b", and an empty list adds none. The
// first plain non-null value adds one entry with the item's whole data and ends the scan.
QList<QtGroupingProxy::RowData> QtGroupingProxy::belongsTo(const QModelIndex &sourceIndex)
{
    QList<RowData> result;
    const QMap<int, QVariant> itemData = sourceModel()->itemData(sourceIndex);
    for (auto it = itemData.cbegin(); it != itemData.cend(); ++it) {
        const int role = it.key();
        const QVariant &value = it.value();
        // A QStringList has a different type id and counts as one plain value here.
        if (value.type() == QVariant::List) {
            const QVariantList list = value.toList();
            for (int i = 0; i < list.size(); ++i) {
                // An entry begun by an earlier list role is extended, so that lists under several
                // roles combine position by position.
                RowData rowData = i < result.size() ? result.at(i) : RowData();
                QMap<int, QVariant> column = rowData.value(0);
                column.insert(role, list.at(i));
                rowData.insert(0, column);
                rowData.insert(m_groupedColumn, column);
                if (i < result.size())
                    result[i] = rowData;
                else
                    result.append(rowData);
            }
            continue;
        }
        if (value.isNull())
            continue;
        RowData rowData;
        rowData.insert(0, itemData);
        result.append(rowData);
        break;
    }
    return result;
}

// Files the source row under each of its groups, makes room for it in the row numbers of all
// lists, and returns the touched groups, with -1 for ungrouped. The source must already hold the
// row. Several new rows must be passed in ascending order, because each call shifts the later
// numbers by just one.
QList<int> QtGroupingProxy::addSourceRow(const QModelIndex &sourceIndex)
{
    QList<int> touched;
    const QList<RowData> groups = belongsTo(sourceIndex);
    if (groups.isEmpty()) {
        // The filing loop below visits existing keys, so the list has to be there even while it is
        // empty.
        touched << -1;
        if (!m_rowsByGroup.contains(ungrouped))
            m_rowsByGroup.insert(ungrouped, QList<int>());
    }
    for (RowData data : groups) {
        int group = -1;
        if (!data.isEmpty()) {
            const QVariant display = data.value(0).value(Qt::DisplayRole);
            // Groups are matched by the display value in column 0 alone. Taking over the known
            // data lets indexOf find that group even when the new row differs in other roles, such
            // as its icon.
            for (const RowData &known : qAsConst(m_groupColumnData)) {
                if (known.value(0).value(Qt::DisplayRole) == display) {
                    data = known;
                    break;
                }
            }
            group = m_groupColumnData.indexOf(data);
            if (group == -1) {
                // A new group row appears at the end of the groups, above
                // the ungrouped rows.
                const int position = m_groupColumnData.size();
                // Appending leaves the positions of earlier groups, which are the keys of
                // m_rowsByGroup, as they are. The group has to exist before the filing loop, where
                // index(key, 0) yields a valid parent for existing rows only.
                beginInsertRows(QModelIndex(), position, position);
                m_groupColumnData.append(data);
                endInsertRows();
                group = position;
            }
        }
        if (!m_rowsByGroup.contains(unsigned(group)))
            m_rowsByGroup.insert(unsigned(group), QList<int>());
        // Two list entries with the same display value lead to one group, and the row must be
        // filed there once.
        if (!touched.contains(group))
            touched << group;
    }

    const int sourceRow = sourceIndex.row();
    for (auto it = m_rowsByGroup.begin(); it != m_rowsByGroup.end(); ++it) {
        QList<int> &rows = it.value();
        int position = rows.size();
        // The list is ascending, so the walk from the back can stop at the first smaller number.
        // With a list of 2, 5 and a new source row 3, the 5 becomes 6 and position ends at 1,
        // which gives 2, 3, 6. Lists that do not take the row are shifted as well.
        for (int i = rows.size() - 1; i >= 0 && rows.at(i) >= sourceRow; --i) {
            rows[i] = rows.at(i) + 1;
            position = i;
        }
        const int key = int(it.key());
        if (touched.contains(key)) {
            const QModelIndex parent = key == -1 ? QModelIndex() : index(key, 0);
            // Ungrouped rows come after the groups: with 2 groups, position 1 is top-level row 3.
            const int proxyRow = key == -1 ? m_groupColumnData.size() + position : position;
            beginInsertRows(parent, proxyRow, proxyRow);
            rows.insert(position, sourceRow);
            endInsertRows();
        }
    }
    return touched;
}

// An index has room for one internal id, so the way up is stored as pairs of the parent's own id
// and row. For a child of group 2 the pair is (-1, 2); if that lands at position 0, the child gets
// id 0, and if the child is in row 4, its children use the pair (0, 4). The same parent must give
// the same position each time, since comparing two indexes compares their ids.
int QtGroupingProxy::indexOfParentCreate(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return -1;
    const QPair<int, int> pair(int(parent.internalId()), parent.row());
    int position = m_parentList.indexOf(pair);
    if (position == -1) {
        m_parentList << pair;
        position = m_parentList.size() - 1;
    }
    return position;
}

QModelIndex QtGroupingProxy::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (parent.column() > 0)
        return QModelIndex();
    return createIndex(row, column, quintptr(indexOfParentCreate(parent)));
}

QModelIndex QtGroupingProxy::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    const int id = int(index.internalId());
    // Top-level indexes carry the id -1 and so end here without a parent.
    if (id < 0 || id >= m_parentList.size())
        return QModelIndex();
    const QPair<int, int> pair = m_parentList.at(id);
    // The pair holds no column, so a parent is rebuilt in column 0, the column under which the
    // count methods report children.
    return createIndex(pair.second, 0, quintptr(pair.first));
}

bool QtGroupingProxy::isGroup(const QModelIndex &index) const
{
    // Groups and ungrouped rows share the id -1; the row number tells them apart.
    return index.isValid() && int(index.internalId()) == -1
        && index.row() < m_groupColumnData.size();
}

int QtGroupingProxy::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_groupColumnData.size() + m_rowsByGroup.value(ungrouped).size();
    if (parent.column() > 0)
        return 0;
    if (isGroup(parent))
        return m_rowsByGroup.value(unsigned(parent.row())).size();
    // Below the grouped rows the tree is the source's own, so children are counted there.
    const QModelIndex source = mapToSource(parent);
    return source.isValid() ? sourceModel()->rowCount(source) : 0;
}

int QtGroupingProxy::columnCount(const QModelIndex &parent) const
{
    if (!sourceModel())
        return 0;
    if (!parent.isValid())
        return sourceModel()->columnCount(m_rootIndex);
    if (parent.column() != 0)
        return 0;
    if (isGroup(parent))
        return sourceModel()->columnCount(m_rootIndex);
    const QModelIndex source = mapToSource(parent);
    return source.isValid() ? sourceModel()->columnCount(source) : 0;
}

bool QtGroupingProxy::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowCount(parent) > 0;
    return rowCount(parent) > 0 && columnCount(parent) > 0;
}

QVariant QtGroupingProxy::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !sourceModel())
        return QVariant();
    if (isGroup(index)) {
        const int group = index.row();
        const RowData &stored = m_groupColumnData.at(group);
        // What the group stores wins; its members are asked for the columns and roles it lacks.
        const auto column = stored.constFind(index.column());
        if (column != stored.constEnd() && column->contains(role))
            return column->value(role);

        // Column 0 of a group stands for the grouped column, wherever that is in the source.
        const int sourceColumn = index.column() == 0 ? m_groupedColumn : index.column();
        const QList<int> rows = m_rowsByGroup.value(unsigned(group));
        if (rows.isEmpty())
            return QVariant();
        // The members' distinct valid values are merged: 3, 3 gives a plain 3, whereas 3, 5, 3
        // gives a list of 3 and 5.
        QVariantList values;
        for (int row : rows) {
            const QVariant value = sourceModel()->index(row, sourceColumn, m_rootIndex).data(role);
            if (value.isValid() && !values.contains(value))
                values << value;
        }
        if (values.isEmpty())
            return QVariant();
        if (values.size() == 1)
            return values.first();
        return values;
    }
    const QModelIndex source = mapToSource(index);
    return source.model() ? source.data(role) : QVariant();
}

bool QtGroupingProxy::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !index.model() || !sourceModel())
        return false;
    if (index.data(role) == value)
        return false;
    if (isGroup(index)) {
        const int group = index.row();
        QMap<int, QVariant> &column = m_groupColumnData[group][index.column()];
        column.insert(role, value);
        // data reads the stored display value, and addSourceRow matches groups by the one in
        // column 0, so an edit has to change both roles.
        if (role == Qt::EditRole)
            column.insert(Qt::DisplayRole, value);
        const int sourceColumn = index.column() == 0 ? m_groupedColumn : index.column();
        // A copy, because the writes below can make the source emit signals whose handlers change
        // m_rowsByGroup.
        const QList<int> rows = m_rowsByGroup.value(unsigned(group));
        for (int row : rows) {
            const QModelIndex source = sourceModel()->index(row, sourceColumn, m_rootIndex);
            if (source.isValid())
                sourceModel()->setData(source, value, role);
        }
        emit dataChanged(index, index);
        return true;
    }
    return sourceModel()->setData(mapToSource(index), value, role);
}

QVariant QtGroupingProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags QtGroupingProxy::flags(const QModelIndex &index) const
{
    if (!sourceModel())
        return Qt::NoItemFlags;
    if (!index.isValid())
        return sourceModel()->flags(m_rootIndex) & Qt::ItemIsDropEnabled;
    if (isGroup(index)) {
        const Qt::ItemFlags editable
            = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
        const Qt::ItemFlags plain = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const QList<int> rows = m_rowsByGroup.value(unsigned(index.row()));
        if (rows.isEmpty()) {
            // A group without rows has no member to ask, so the cell in the root's own row and the
            // grouped column decides.
            const QModelIndex probe
                = sourceModel()->index(m_rootIndex.row(), m_groupedColumn, m_rootIndex.parent());
            return sourceModel()->flags(probe) & Qt::ItemIsEditable ? editable : plain;
        }
        // Editing a group writes to all its rows, so a single member that cannot be edited makes
        // the group read-only.
        for (int row : rows) {
            const QModelIndex source = sourceModel()->index(row, m_groupedColumn, m_rootIndex);
            if (!(sourceModel()->flags(source) & Qt::ItemIsEditable))
                return plain;
        }
        return editable;
    }
    const QModelIndex source = mapToSource(index);
    Qt::ItemFlags result = sourceModel()->flags(source);
    // Dragging depends on the row's cell in the grouped column, whichever column the index is in.
    const QModelIndex grouped = source.sibling(source.row(), m_groupedColumn);
    if (grouped.isValid() && (sourceModel()->flags(grouped) & Qt::ItemIsEditable))
        result |= Qt::ItemIsDragEnabled;
    return result;
}

bool QtGroupingProxy::canFetchMore(const QModelIndex &parent) const
{
    if (!parent.isValid() || isGroup(parent) || !sourceModel())
        return false;
    return sourceModel()->canFetchMore(mapToSource(parent));
}

void QtGroupingProxy::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() || isGroup(parent) || !sourceModel())
        return;
    sourceModel()->fetchMore(mapToSource(parent));
}

// Groups, like the invalid index, have no source item and map to the root index. Other indexes map
// their parent first, recursing until a parent comes out as the root. There the row is looked up
// in m_rowsByGroup, while deeper rows keep their source row number.
QModelIndex QtGroupingProxy::mapToSource(const QModelIndex &index) const
{
    if (!index.isValid() || !index.model() || !sourceModel() || isGroup(index))
        return m_rootIndex;
    const QModelIndex proxyParent = parent(index);
    const QModelIndex sourceParent = mapToSource(proxyParent);
    if (isRoot(sourceParent)) {
        const unsigned key = proxyParent.isValid() ? unsigned(proxyParent.row()) : ungrouped;
        const int position
            = proxyParent.isValid() ? index.row() : index.row() - m_groupColumnData.size();
        const QList<int> rows = m_rowsByGroup.value(key);
        if (rows.isEmpty() || position < 0 || position >= rows.size())
            return QModelIndex();
        return sourceModel()->index(rows.at(position), index.column(), m_rootIndex);
    }
    if (!sourceParent.isValid())
        return QModelIndex();
    return sourceModel()->index(index.row(), index.column(), sourceParent);
}

// Indexes without a valid source are dropped, so the result can be shorter than the input and
// positions need not match. A group adds the root index if that is valid, and nothing otherwise.
QList<QModelIndex> QtGroupingProxy::mapToSource(const QList<QModelIndex> &indexes) const
{
    QList<QModelIndex> result;
    for (const QModelIndex &index : indexes) {
        const QModelIndex source = mapToSource(index);
        if (source.isValid())
            result << source;
    }
    return result;
}

// A source row filed in several groups has several proxy indexes. The one returned belongs to the
// first matching list that the iteration meets, and QHash iterates in no set order.
QModelIndex QtGroupingProxy::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    const QModelIndex sourceParent = sourceIndex.parent();
    QModelIndex proxyParent;
    int proxyRow = sourceIndex.row();
    // Below the root's direct rows the proxy keeps the source's row numbers, so just the parent
    // needs mapping.
    if (sourceParent.isValid() && !isRoot(sourceParent)) {
        proxyParent = mapFromSource(sourceParent);
    } else {
        unsigned found = ungrouped;
        bool inGroup = false;
        for (auto it = m_rowsByGroup.cbegin(); it != m_rowsByGroup.cend(); ++it) {
            if (it.value().contains(sourceIndex.row())) {
                found = it.key();
                inGroup = true;
                break;
            }
        }
        if (inGroup && found != ungrouped) {
            proxyParent = index(int(found), 0);
            proxyRow = m_rowsByGroup.value(found).indexOf(sourceIndex.row());
        } else {
            proxyRow = m_groupColumnData.size()
                + m_rowsByGroup.value(ungrouped).indexOf(sourceIndex.row());
        }
    }
    return index(proxyRow, 0, proxyParent);
}

// The group gets no entry in m_rowsByGroup, where lookups then give an empty list, so it has no
// children until addSourceRow files a row there.
QModelIndex QtGroupingProxy::addEmptyGroup(const RowData &data)
{
    const int position = m_groupColumnData.size();
    beginInsertRows(QModelIndex(), position, position);
    m_groupColumnData << data;
    endInsertRows();
    return index(position, 0);
}

bool QtGroupingProxy::removeGroup(const QModelIndex &index)
{
    beginRemoveRows(index.parent(), index.row(), index.row());
    m_rowsByGroup.remove(unsigned(index.row()));
    if (index.row() < m_groupColumnData.size())
        m_groupColumnData.removeAt(index.row());
    const int id = int(index.internalId());
    if (id >= 0 && id < m_parentList.size())
        m_parentList.removeAt(id);
    endRemoveRows();
    return true;
}

bool QtGroupingProxy::isAGroupSelected(const QList<QModelIndex> &list) const
{
    for (const QModelIndex &index : list) {
        if (isGroup(index))
            return true;
    }
    return false;
}

void QtGroupingProxy::dumpGroups() const { }

void QtGroupingProxy::modelDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    const QModelIndex proxyTopLeft = mapFromSource(topLeft);
    if (!proxyTopLeft.isValid())
        return;
    if (topLeft == bottomRight) {
        emit dataChanged(proxyTopLeft, proxyTopLeft);
        return;
    }
    const QModelIndex proxyBottomRight = mapFromSource(bottomRight);
    if (proxyBottomRight.isValid() && proxyBottomRight.parent() == proxyTopLeft.parent()
        && proxyBottomRight.row() >= proxyTopLeft.row())
        emit dataChanged(proxyTopLeft, proxyBottomRight);
}

// Rows directly under the root are not announced here, because their groups depend on values that
// can be read once the source holds them; addSourceRow announces them then. Deeper rows are
// counted straight from the source, so begin and end have to enclose the source's own change.
void QtGroupingProxy::modelRowsAboutToBeInserted(const QModelIndex &parent, int start, int end)
{
    if (isRoot(parent))
        return;
    const QModelIndex proxyParent = mapFromSource(parent);
    if (!proxyParent.isValid())
        return;
    // Records that a begin was issued. modelRowsInserted needs this to leave out the end for a
    // parent that had no proxy index.
    ++m_pendingNestedInsertions;
    beginInsertRows(proxyParent, start, end);
}

void QtGroupingProxy::modelRowsInserted(const QModelIndex &parent, int start, int end)
{
    if (isRoot(parent)) {
        for (int row = start; row <= end; ++row)
            addSourceRow(sourceModel()->index(row, m_groupedColumn, m_rootIndex));
        return;
    }
    if (m_pendingNestedInsertions > 0) {
        --m_pendingNestedInsertions;
        endInsertRows();
    }
}

void QtGroupingProxy::modelRowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    if (!isRoot(parent)) {
        const QModelIndex proxyParent = mapFromSource(parent);
        if (!proxyParent.isValid())
            return;
        ++m_pendingNestedRemovals;
        beginRemoveRows(proxyParent, start, end);
        return;
    }
    // Each proxy row of the doomed source rows is removed, and the removal
    // completed, now, while the source still holds them; the row numbers of
    // the rows behind them are brought up to date once the source is done.
    const QList<unsigned> keys = m_rowsByGroup.keys();
    for (unsigned key : keys) {
        // The search starts over after each removal because the later positions have moved up. For
        // a list of 1, 4, 5, 8 and source rows 4 to 5, position 1 is removed twice, which leaves
        // 1, 8.
        for (;;) {
            QList<int> &rows = m_rowsByGroup[key];
            int position = -1;
            for (int i = 0; i < rows.size(); ++i) {
                if (rows.at(i) >= start && rows.at(i) <= end) {
                    position = i;
                    break;
                }
            }
            if (position < 0)
                break;
            const QModelIndex proxyParent = key == ungrouped ? QModelIndex() : index(int(key), 0);
            const int proxyRow = key == ungrouped ? m_groupColumnData.size() + position : position;
            beginRemoveRows(proxyParent, proxyRow, proxyRow);
            m_rowsByGroup[key].removeAt(position);
            endRemoveRows();
        }
    }
}

void QtGroupingProxy::modelRowsRemoved(const QModelIndex &parent, int start, int end)
{
    if (!isRoot(parent)) {
        if (m_pendingNestedRemovals > 0) {
            --m_pendingNestedRemovals;
            endRemoveRows();
        }
        return;
    }
    // start and end are row numbers from before the removal. Removing rows 4 to 5 gives a count of
    // 2, so a list of 1, 8 becomes 1, 6. The proxy positions stay the same, so nothing is
    // announced.
    const int count = end - start + 1;
    for (auto it = m_rowsByGroup.begin(); it != m_rowsByGroup.end(); ++it) {
        for (int &row : it.value()) {
            if (row > end)
                row -= count;
        }
    }
}

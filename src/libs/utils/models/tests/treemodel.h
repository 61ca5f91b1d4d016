/*
 * Keeps rows of strings in a tree of heap nodes under one hidden root and serves them through the
 * Qt model interface. An index stores the node of its parent row, not its own, so nodeOf() finds a
 * node by position and parent() can walk upwards. The editing methods look nodes up while the old
 * positions still hold, then change the child lists between the matching begin and end calls. An
 * index must not be used once the node it stores has been deleted.
 */
#pragma once

// A small editable tree model for the proxy tests: every change goes
// through Qt's begin/end announcements, moves included.

#include <QAbstractItemModel>
#include <QStringList>
#include <QVector>

#include <memory>

class TreeModel : public QAbstractItemModel
{
public:
    // A node owns its children, so deleting one frees its whole subtree. The root alone has a null
    // parent.
    struct Node
    {
        QStringList cells;
        Node *parent = nullptr;
        QVector<Node *> children;
        ~Node() { qDeleteAll(children); }
    };

    explicit TreeModel(int columns, QObject *parent = nullptr)
        : QAbstractItemModel(parent)
        , m_columns(columns)
        , m_root(new Node)
    { }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (!hasIndex(row, column, parent))
            return QModelIndex();
        return createIndex(row, column, nodeOf(parent));
    }

    QModelIndex parent(const QModelIndex &child) const override
    {
        if (!child.isValid())
            return QModelIndex();
        Node *p = static_cast<Node *>(child.internalPointer());
        // A child of the root is a top-level row, whose parent is the invalid index. For deeper
        // rows the position of p is searched among its siblings.
        if (p == m_root.get())
            return QModelIndex();
        return createIndex(p->parent->children.indexOf(p), 0, p->parent);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // Only column 0 has children, as Qt views expect; the other cells of a row are leaves.
        if (parent.column() > 0)
            return 0;
        return nodeOf(parent)->children.size();
    }

    int columnCount(const QModelIndex & = QModelIndex()) const override { return m_columns; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        // value() gives an empty string for a row with fewer cells than columns, and an empty cell
        // reads as an invalid QVariant.
        const QString cell = nodeOf(index)->cells.value(index.column());
        return cell.isEmpty() ? QVariant() : QVariant(cell);
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        Node *node = nodeOf(index);
        // Rows may be shorter than the column count: writing column 2 of a one-cell row first
        // grows it to three cells.
        while (node->cells.size() <= index.column())
            node->cells << QString();
        node->cells[index.column()] = value.toString();
        emit dataChanged(index, index);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return QAbstractItemModel::flags(index) | Qt::ItemIsEditable;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        return QStringLiteral("%1%2").arg(orientation == Qt::Horizontal ? 'H' : 'V').arg(section);
    }

    QModelIndex insert(const QModelIndex &parent, int row, const QStringList &cells)
    {
        Node *p = nodeOf(parent);
        beginInsertRows(parent, row, row);
        auto *node = new Node;
        node->cells = cells;
        node->parent = p;
        p->children.insert(row, node);
        endInsertRows();
        return index(row, 0, parent);
    }

    QModelIndex append(const QModelIndex &parent, const QStringList &cells)
    {
        return insert(parent, rowCount(parent), cells);
    }

    void remove(const QModelIndex &parent, int first, int last)
    {
        Node *p = nodeOf(parent);
        beginRemoveRows(parent, first, last);
        // Going backwards keeps the lower positions valid, and takeAt() unlinks each node before
        // it is freed.
        for (int i = last; i >= first; --i)
            delete p->children.takeAt(i);
        endRemoveRows();
    }

    // Qt counts row as it stands before the move and refuses a target within or next to the moved
    // range of the same parent; nothing changes then. Among three siblings, moving row 0 to row 3
    // inserts at 3 - 1 = 2, because the moved node has been taken out first.
    bool move(const QModelIndex &from, int first, int last, const QModelIndex &to, int row)
    {
        if (!beginMoveRows(from, first, last, to, row))
            return false;
        Node *source = nodeOf(from);
        Node *target = nodeOf(to);
        QVector<Node *> moving;
        for (int i = first; i <= last; ++i)
            moving << source->children.at(i);
        int destination = row;
        if (source == target && row > last)
            destination -= moving.size();
        source->children.remove(first, moving.size());
        for (int i = 0; i < moving.size(); ++i) {
            moving[i]->parent = target;
            target->children.insert(destination + i, moving.at(i));
        }
        endMoveRows();
        return true;
    }

    void reset(const QVector<QStringList> &topLevel)
    {
        beginResetModel();
        // Frees the old tree, so earlier indexes go stale here; the column count stays as it was.
        m_root.reset(new Node);
        for (const QStringList &cells : topLevel) {
            auto *node = new Node;
            node->cells = cells;
            node->parent = m_root.get();
            m_root->children << node;
        }
        endResetModel();
    }

private:
    Node *nodeOf(const QModelIndex &index) const
    {
        if (!index.isValid())
            return m_root.get();
        return static_cast<Node *>(index.internalPointer())->children.at(index.row());
    }

    int m_columns;
    std::unique_ptr<Node> m_root;
};

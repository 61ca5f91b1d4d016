/*
 * Shows a measurement project as a tree for Qt's item views, with a node per row and a column per
 * data field. A node for a project or a multiple measurement builds child nodes for its members,
 * then follows the added and removed signals, and a project's cleared signal, to change its rows.
 * Nodes and model share a flag that silences row announcements while the whole tree is rebuilt or
 * torn down, and row counts that tell whether a measurement is shown at all. Changes to a
 * measurement itself are collected and announced in one queued call, using a cache of row places
 * that is discarded whenever rows change.
 */
#include "hierarchicalmeasurementsmodel.h"

#include "measurement.h"
#include "measurementchanges.h"
#include "measurementcolormap.h"
#include "measurementdatafieldmanager.h"
#include "measurementproject.h"
#include "multiplemeasurements.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <QStyle>

#include <algorithm>

namespace Application {

namespace {

// The style's standard palette is used when a QApplication runs; under another kind of application
// the cast gives null and the default palette stays. Alpha 128 of 255 makes the colour about half
// transparent.
QColor disabledWindowColor()
{
    QPalette palette;
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        palette = application->style()->standardPalette();
    QColor color = palette.color(QPalette::Disabled, QPalette::Window);
    color.setAlpha(128);
    return color;
}

QString const colorMatchingFunctionIcon = QStringLiteral(":/application/images/cmf_8x8.png");

} // namespace

// --- MeasurementNode ---------------------------------------------------------

struct MeasurementNode::Branch
{
    // In row order and owned by this node: whoever takes a node out of the list has to delete it
    // or give it a new parent.
    QList<MeasurementNode *> children;
    // Rows per measurement among the children.
    ObjectCounts<IMeasurement> rows;
    // Receives the signals of the project or multiple measurement, in the
    // model's thread; gone with its connections and their queued calls when
    // the node detaches.
    std::unique_ptr<QObject> receiver;
};

MeasurementNode::MeasurementNode(HierarchicalMeasurementsModel *model,
                                 QSharedPointer<IMeasurement> measurement, MeasurementNode *parent)
    : m_model(model)
    , m_parent(parent)
    , m_measurement(measurement)
{
    // Builds the whole subtree at once, since each child made here attaches in its own
    // constructor. The measurement and parent must be set before, because attach() looks up the
    // ancestors.
    attach();
}

MeasurementNode::~MeasurementNode()
{
    detach();
}

int MeasurementNode::type() const
{
    return m_measurement ? int(m_measurement->type()) : -100;
}

IMeasurementPtr MeasurementNode::measurement() const
{
    return m_measurement;
}

// Leaves have no branch and share one empty list. The reference follows later changes of the rows,
// so code that deletes children takes a copy of the list first.
QList<MeasurementNode *> const &MeasurementNode::childNodes() const
{
    static QList<MeasurementNode *> const none;
    return m_branch ? m_branch->children : none;
}

// Creates the branch on first use, so that leaves, usually the bulk of the tree, carry only a null
// pointer. Read-only code goes through childNodes() or rowsFor() instead, which create nothing.
MeasurementNode::Branch &MeasurementNode::branch()
{
    if (!m_branch)
        m_branch = std::make_unique<Branch>();
    return *m_branch;
}

MeasurementNode *MeasurementNode::parent() const
{
    return m_parent;
}

MeasurementNode *MeasurementNode::child(int row)
{
    QList<MeasurementNode *> const &children = childNodes();
    return row >= 0 && row < children.size() ? children.at(row) : nullptr;
}

QList<MeasurementNode *> MeasurementNode::children() const
{
    return childNodes();
}

int MeasurementNode::childCount() const
{
    return childNodes().size();
}

// A linear search in the parent's list. Gives 0 without a parent, and -1 while the parent does not
// list the node yet, which membersAdded() uses to recognise a node that is still waiting to be
// inserted.
int MeasurementNode::row() const
{
    return m_parent ? m_parent->childNodes().indexOf(const_cast<MeasurementNode *>(this)) : 0;
}

MeasurementNode *MeasurementNode::find(QSharedPointer<IMeasurement> measurement) const
{
    for (MeasurementNode *node : childNodes())
        if (node->m_measurement.data() == measurement.data())
            return node;
    return nullptr;
}

// Moves the node here from its former parent, if any. The row counts after the node has left its
// old place: with children A, B, C, adding A at row 2 finds B, C, so 2 reaches the end and the
// result is B, C, A. Row -1 appends, other negative rows become 0.
void MeasurementNode::add(MeasurementNode *node, int row)
{
    if (!node || node == this)
        return;
    if (node->m_parent)
        node->m_parent->branch().children.removeAll(node);
    if (node->m_parent)
        node->m_parent->countRows(node->m_measurement.data(), -1);
    node->m_parent = this;
    QList<MeasurementNode *> &children = branch().children;
    if (row == -1 || row >= children.size())
        children.append(node);
    else
        children.insert(qMax(0, row), node);
    countRows(node->m_measurement.data(), 1);
    m_model->forgetPlaces();
}

// Deletes the node, so the caller's pointer is dangling afterwards; a node that is not a direct
// child is left alone.
void MeasurementNode::remove(MeasurementNode *node)
{
    if (!node || !childNodes().contains(node))
        return;
    // With the parent cleared, the destructor's detach() does not look for the node's row again or
    // announce its removal.
    node->m_parent = nullptr;
    branch().children.removeAll(node);
    countRows(node->m_measurement.data(), -1);
    m_model->forgetPlaces();
    delete node;
}

bool MeasurementNode::operator==(MeasurementNode const &) const
{
    return true;
}

// Starts at the parent and goes up to the root, so a node can ask about its own measurement
// without finding itself.
bool MeasurementNode::hasAncestor(IMeasurement *measurement) const
{
    for (MeasurementNode const *node = m_parent; node; node = node->m_parent)
        if (node->m_measurement.data() == measurement)
            return true;
    return false;
}

void MeasurementNode::attach()
{
    // A node that already has children is not filled again, which would double its rows.
    if (!m_measurement || !childNodes().isEmpty())
        return;
    // A project or multiple measurement that contains itself, directly or
    // further down, is shown once: its repetition is a leaf.
    if (hasAncestor(m_measurement.data()))
        return;
    if (type() == ProjectMeasurementTypeId) {
        auto *project = qobject_cast<MeasurementProject *>(m_measurement.data());
        if (!project)
            return;
        membersAdded(project->measurements());
        // The lambdas capture this node, which is no QObject, so the connections hang on the
        // receiver instead. It must not outlive the node, or a late signal would call into freed
        // memory.
        QObject *receiver = (branch().receiver = std::make_unique<QObject>(m_model)).get();
        QObject::connect(project, &MeasurementProject::added, receiver,
                         [this](IMeasurementList const &added) { onProjectAdded(added); });
        QObject::connect(project, &MeasurementProject::removed, receiver,
                         [this](IMeasurementList const &removed) { onProjectRemoved(removed); });
        QObject::connect(project, &MeasurementProject::cleared, receiver,
                         [this] { onProjectCleared(); });
    } else if (type() == MultipleMeasurementsTypeId) {
        auto *multiple = qobject_cast<MultipleMeasurements *>(m_measurement.data());
        if (!multiple)
            return;
        membersAdded(multiple->measurements());
        QObject *receiver = (branch().receiver = std::make_unique<QObject>(m_model)).get();
        QObject::connect(multiple, &MultipleMeasurements::added, receiver,
                         [this](IMeasurementList const &added) { onMultipleAdded(added); });
        QObject::connect(multiple, &MultipleMeasurements::removed, receiver,
                         [this](IMeasurementList const &removed) { onMultipleRemoved(removed); });
    }
}

void MeasurementNode::detach()
{
    // Paths that have already taken the node out, such as takeChild() and remove(), clear m_parent
    // first and so skip this block; otherwise the removal would be announced twice.
    if (type() == MultipleMeasurementsTypeId && m_parent && m_model->announces()) {
        // Taken out of the tree while it is shown: its row goes with its
        // members.
        int const ownRow = m_parent->childNodes().indexOf(this);
        if (ownRow >= 0) {
            m_model->beginRemoveRows(m_model->indexForNode(m_parent), ownRow, ownRow);
            m_parent->branch().children.removeAt(ownRow);
            m_parent->countRows(m_measurement.data(), -1);
            // The copy keeps the pointers for deletion. Each child loses its parent before it is
            // deleted, so that its own detach() announces nothing inside this removal.
            QList<MeasurementNode *> const children = childNodes();
            for (MeasurementNode *child : children)
                child->m_parent = nullptr;
            qDeleteAll(children);
            if (m_branch)
                m_branch->children.clear();
            forgetRows();
            m_model->forgetPlaces();
            m_model->endRemoveRows();
        }
    }
    // Goes before the members are deleted, so that no signal can add rows to a node that is being
    // taken apart.
    if (m_branch)
        m_branch->receiver.reset();
    // The members' nodes are no part of the tree any more; they would only
    // keep their measurements alive until the model goes.
    QList<MeasurementNode *> const children = childNodes();
    if (m_branch)
        m_branch->children.clear();
    // Has to run while m_measurement is still set: isRoot() compares it, and without it the root's
    // rows would be subtracted from the model's member counts, where they were never added. After
    // the announced removal above the counts are already empty and this does nothing.
    forgetRows();
    if (!children.isEmpty())
        m_model->forgetPlaces();
    for (MeasurementNode *child : children) {
        child->m_parent = nullptr;
        delete child;
    }
    m_measurement.reset();
    m_parent = nullptr;
}

IMeasurementList MeasurementNode::currentMembers() const
{
    if (auto *project = qobject_cast<MeasurementProject *>(m_measurement.data()))
        return project->measurements();
    if (auto *multiple = qobject_cast<MultipleMeasurements *>(m_measurement.data()))
        return multiple->measurements();
    return IMeasurementList();
}

// Takes the pointer as a key only, so a count can be asked for a measurement that may no longer
// exist.
int MeasurementNode::rowsFor(IMeasurement *measurement) const
{
    return m_branch ? m_branch->rows.value(measurement) : 0;
}

// Compares measurements rather than nodes, so it already holds while the root's constructor runs
// and m_root is not assigned yet. The project inside itself also matches, but attach() leaves that
// node without children to count.
bool MeasurementNode::isRoot() const
{
    return m_measurement && m_measurement.data() == m_model->m_project.data();
}

// Rows directly under the root are counted in its branch alone, deeper ones in the model's total
// as well. A measurement standing once at the top level and once in a multiple measurement has 1
// in the root's branch, 1 in the other branch and 1 in the model's total.
void MeasurementNode::countRows(IMeasurement *measurement, int change)
{
    branch().rows.add(measurement, change);
    if (!isRoot())
        m_model->countMemberRows(measurement, change);
}

// Takes this node's whole share out of the model's total, then empties its own counts, so a second
// call subtracts nothing.
void MeasurementNode::forgetRows()
{
    if (!m_branch)
        return;
    if (!isRoot())
        m_branch->rows.forEach([this](IMeasurement *measurement, int rows) {
            m_model->countMemberRows(measurement, -rows);
        });
    m_branch->rows.clear();
}

void MeasurementNode::membersAdded(IMeasurementList const &newMeasurements)
{
    // Null for a multiple measurement, whose members are then searched in a list fetched once
    // below; a project answers by itself for counts and positions.
    auto *project = qobject_cast<MeasurementProject *>(m_measurement.data());
    // A node that is not in its parent's list yet has row -1 and fills itself silently: its
    // members come into view with its own row. The root under construction is silent too, being
    // neither m_root nor a child.
    bool const announce
        = m_model->announces() && (m_model->m_root == this || (m_parent && row() >= 0));
    QModelIndex const own = m_model->indexForNode(this);
    // Rows that follow one another are inserted and announced together: the
    // tree ends up as with one insertion per row, the views hear of a batch
    // once.
    int runStart = -1;
    QList<MeasurementNode *> run;
    // Inserts the collected run between the begin and end calls, so the views never see the list
    // changed without notice. The run is emptied before endInsertRows(), whose receivers may
    // already read the model.
    auto flush = [&] {
        if (run.isEmpty())
            return;
        if (announce)
            m_model->beginInsertRows(own, runStart, runStart + run.size() - 1);
        // A run at the end is appended in one go; in the middle each node goes one row after the
        // one before, which keeps their order.
        QList<MeasurementNode *> &children = branch().children;
        if (runStart == children.size()) {
            children.append(run);
        } else {
            for (int i = 0; i < run.size(); ++i)
                children.insert(runStart + i, run.at(i));
        }
        m_model->forgetPlaces();
        run.clear();
        if (announce)
            m_model->endInsertRows();
    };
    IMeasurementList const members = project ? IMeasurementList() : currentMembers();
    // Room for all at once: an archive brings thousands.
    if (newMeasurements.size() > 1) {
        ObjectCounts<IMeasurement> &rows = branch().rows;
        rows.reserve(rows.size() + newMeasurements.size());
    }
    int hint = -1;
    for (IMeasurementPtr const &measurement : newMeasurements) {
        // The signal may arrive queued, after the list changed again: a
        // measurement gets a row only while it has fewer rows than entries,
        // at its present position clamped to the rows there are.
        // A measurement that stands more than once takes the position of its
        // next entry without a row.
        int const shown = rowsFor(measurement.data());
        int present = 0;
        int position = -1;
        if (project) {
            present = project->occurrences(measurement.data());
            if (shown < present)
                position = project->position(measurement.data(), shown, hint);
        } else {
            // Counts the entries and picks the first one without a row. With members A, B, A and
            // one row for A, shown is 1: the entry at 0 only raises present to 1, the entry at 2
            // becomes the position, and present ends at 2.
            for (int i = 0; i < members.size(); ++i) {
                if (members.at(i).data() != measurement.data())
                    continue;
                if (present == shown)
                    position = i;
                ++present;
            }
        }
        // Covers late signals: a measurement added and taken out again before delivery has no
        // entry any more, so it gets no row here and membersRemoved() later finds none to remove.
        if (position < 0 || shown >= present)
            continue;
        hint = position + 1;
        // Nodes waiting in the run count as rows, though they are not in the list yet. With 3
        // rows, an empty run and position 5, the row is 3; the next new entry, at position 6, gets
        // 3 + 1 = 4 and joins the run.
        int const row = qMin(position, childNodes().size() + run.size());
        // A gap ends the run. Flushing moves its nodes into the list, so the sum of rows and run,
        // and with it the row just worked out, stays right.
        if (!run.isEmpty() && row != runStart + run.size())
            flush();
        if (run.isEmpty())
            runStart = row;
        run.append(new MeasurementNode(m_model, measurement, this));
        // Counted now and not when the run is flushed: a measurement that comes twice in one batch
        // must find its first row counted to take the next entry the second time.
        countRows(measurement.data(), 1);
    }
    flush();
}

// The row must exist. The node is handed over without a parent, and the caller has to delete it.
MeasurementNode *MeasurementNode::takeChild(int row)
{
    MeasurementNode *node = branch().children.takeAt(row);
    node->m_parent = nullptr;
    countRows(node->m_measurement.data(), -1);
    m_model->forgetPlaces();
    return node;
}

// Compares counts with the list as it is now rather than trusting the signal: with two rows and
// one entry left, one row goes; if the measurement was added again in the meantime, none does.
void MeasurementNode::membersRemoved(IMeasurementList const &staleMeasurements)
{
    auto *project = qobject_cast<MeasurementProject *>(m_measurement.data());
    bool const announce
        = m_model->announces() && (m_model->m_root == this || (m_parent && row() >= 0));
    QModelIndex const own = m_model->indexForNode(this);
    for (IMeasurementPtr const &measurement : staleMeasurements) {
        int present = 0;
        if (project) {
            present = project->occurrences(measurement.data());
        } else {
            for (IMeasurementPtr const &member : currentMembers())
                if (member.data() == measurement.data())
                    ++present;
        }
        // Each round lowers the count by one through takeChild(), which ends the loop. find()
        // gives the first row of the measurement.
        while (rowsFor(measurement.data()) > present) {
            MeasurementNode *node = find(measurement);
            int const row = childNodes().indexOf(node);
            if (announce)
                m_model->beginRemoveRows(own, row, row);
            delete takeChild(row);
            if (announce)
                m_model->endRemoveRows();
        }
    }
}

// Uses one reset in place of a removal per row. When the model is already silent, as in its
// clear(), the reset belongs to the caller and none is started here.
void MeasurementNode::membersCleared()
{
    bool const announce = m_model->announces();
    if (announce) {
        m_model->beginResetModel();
        m_model->m_announce = false;
    }
    // The list, counts and places are emptied before the nodes are deleted, so that nothing run by
    // the deletions meets a pointer to a deleted node.
    QList<MeasurementNode *> const children = childNodes();
    if (m_branch)
        m_branch->children.clear();
    forgetRows();
    m_model->forgetPlaces();
    for (MeasurementNode *child : children) {
        child->m_parent = nullptr;
        delete child;
    }
    if (announce) {
        m_model->m_announce = true;
        m_model->endResetModel();
    }
}

void MeasurementNode::onProjectAdded(IMeasurementList const &newMeasurements)
{
    membersAdded(newMeasurements);
}

void MeasurementNode::onProjectRemoved(IMeasurementList const &staleMeasurements)
{
    membersRemoved(staleMeasurements);
}

void MeasurementNode::onMultipleAdded(IMeasurementList const &newMeasurements)
{
    membersAdded(newMeasurements);
}

void MeasurementNode::onMultipleRemoved(IMeasurementList const &staleMeasurements)
{
    membersRemoved(staleMeasurements);
}

void MeasurementNode::onProjectCleared()
{
    membersCleared();
}

void MeasurementNode::onMultipleCleared()
{
    membersCleared();
}

// --- HierarchicalMeasurementsModel --------------------------------------------

HierarchicalMeasurementsModel::HierarchicalMeasurementsModel(
    QSharedPointer<MeasurementProject> project, QObject *parent)
    : QAbstractItemModel(parent)
    , m_fields(MeasurementDataFieldManager::instance()->fields())
    , m_project(project)
{
    if (m_project)
        m_root = new MeasurementNode(this, m_project, nullptr);
    // Switched on only once the first tree stands; from here on each change of rows has to be
    // announced.
    m_announce = true;
    // The views show a measurement's name, colour and marks in its rows.
    if (MeasurementChanges *changes = MeasurementChanges::instance())
        connect(changes, &MeasurementChanges::changed, this,
                &HierarchicalMeasurementsModel::measurementChanged);
}

HierarchicalMeasurementsModel::~HierarchicalMeasurementsModel()
{
    // Deletes the tree while the model's members still exist, because the nodes use its project,
    // counts and places as they detach. Announcing is off so that no view hears from a model being
    // destroyed.
    m_announce = false;
    delete m_root;
    m_root = nullptr;
}

// An index carries its node as a raw pointer, so it is usable only until that node's row is
// removed or the model is reset. Indexes of another model are refused, since their pointer would
// be something else.
MeasurementNode *HierarchicalMeasurementsModel::nodeOf(QModelIndex const &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<MeasurementNode *>(index.internalPointer());
}

int HierarchicalMeasurementsModel::rowCount(QModelIndex const &parent) const
{
    if (!parent.isValid())
        return m_root ? m_root->childCount() : 0;
    // Only the first column has children, as item views expect.
    if (parent.column() != 0)
        return 0;
    MeasurementNode *node = nodeOf(parent);
    return node ? node->childCount() : 0;
}

int HierarchicalMeasurementsModel::columnCount(QModelIndex const &) const
{
    return m_fields.size();
}

QModelIndex HierarchicalMeasurementsModel::index(int row, int column,
                                                 QModelIndex const &parent) const
{
    // An invalid parent stands for the root, which has no index of its own; parent() and
    // indexForNode() keep to the same rule by giving an invalid index for it.
    MeasurementNode *node = parent.isValid() ? nodeOf(parent) : m_root;
    if (!node || column < 0 || (parent.isValid() && parent.column() != 0))
        return QModelIndex();
    MeasurementNode *child = node->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex HierarchicalMeasurementsModel::parent(QModelIndex const &index) const
{
    MeasurementNode *node = nodeOf(index);
    if (!node)
        return QModelIndex();
    MeasurementNode *parentNode = node->parent();
    if (!parentNode || parentNode == m_root)
        return QModelIndex();
    return createIndex(parentNode->row(), 0, parentNode);
}

Qt::ItemFlags HierarchicalMeasurementsModel::flags(QModelIndex const &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

bool HierarchicalMeasurementsModel::setData(QModelIndex const &index, QVariant const &, int role)
{
    return index.isValid() && role == Qt::EditRole;
}

QVariant HierarchicalMeasurementsModel::data(QModelIndex const &index, int role) const
{
    MeasurementNode *node = nodeOf(index);
    if (!node)
        return QVariant();
    IMeasurementPtr const measurement = node->measurement();
    auto *plain = qobject_cast<Measurement *>(measurement.data());
    MeasurementDataFieldPtr const field = index.column() < m_fields.size()
        ? m_fields.at(index.column())
        : MeasurementDataFieldPtr();

    // Answered before the field is looked at, so the export mark is available even in a column
    // without a field.
    if (role == Qt::UserRole + 1)
        return QVariant(plain ? plain->markForExport() : false);
    if (!plain || !field)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return shownFieldText(*field, field->data(measurement, true));
    case Qt::BackgroundRole:
        // A cell whose field has no value for this measurement gets the disabled colour; otherwise
        // the view's own background stays.
        return field->data(measurement, true).isNull() ? QVariant(disabledWindowColor())
                                                       : QVariant();
    case Qt::ForegroundRole:
        return QVariant(field->color(measurement));
    // The unformatted value, for code that needs the number rather than the shown text.
    case Qt::UserRole:
        return field->data(measurement, false);
    default:
        return QVariant();
    }
}

QVariant HierarchicalMeasurementsModel::headerData(int section, Qt::Orientation orientation,
                                                   int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_fields.size() || !m_fields.at(section))
            return QVariant();
        MeasurementDataFieldPtr const &field = m_fields.at(section);
        switch (role) {
        case Qt::DisplayRole:
            return field->headerText();
        case Qt::DecorationRole:
            if (field->supportsColorMatchingFunction() && field->colorMatchingFunction())
                return QPixmap(colorMatchingFunctionIcon);
            return QVariant();
        case Qt::ToolTipRole:
            return field->tooltipText();
        case Qt::TextAlignmentRole:
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        default:
            return QVariant();
        }
    }

    // Vertical sections are the top-level rows. One whose measurement is not a Measurement shows
    // its number counted from 1, so section 0 reads #1.
    MeasurementNode *node = nodeOf(index(section, 0));
    auto *plain = node ? qobject_cast<Measurement *>(node->measurement().data()) : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        return plain ? plain->name() : QStringLiteral("#%1").arg(section + 1);
    case Qt::ToolTipRole:
        if (!plain)
            return QVariant();
        if (plain->description().isEmpty())
            return QStringLiteral("<b>%1</b>").arg(plain->name());
        return QStringLiteral("<b>%1</b><hr><i>%2</i>").arg(plain->name(), plain->description());
    case Qt::DecorationRole:
        if (!plain || !m_colorMap)
            return QVariant();
        return m_colorMap->pixmap(plain->color().rgb(),
                                  plain->hasVoiceMemo() ? MeasurementColorMap::AudioIcon
                                                        : MeasurementColorMap::SquareIcon);
    default:
        return QVariant();
    }
}

// The root, a detached node and a node not yet in its parent's list all give an invalid index.
// Otherwise the parent's list is searched, so the cost grows with the number of siblings.
QModelIndex HierarchicalMeasurementsModel::indexForNode(MeasurementNode *node) const
{
    if (!node || node == m_root || !node->parent())
        return QModelIndex();
    int const row = node->parent()->children().indexOf(node);
    if (row < 0)
        return QModelIndex();
    return createIndex(row, 0, node);
}

bool HierarchicalMeasurementsModel::showsMeasurement(IMeasurement *measurement) const
{
    return (m_root && m_root->rowsFor(measurement) > 0) || m_memberRows.contains(measurement);
}

void HierarchicalMeasurementsModel::countMemberRows(IMeasurement *measurement, int change)
{
    if (change == 0)
        return;
    m_memberRows.add(measurement, change);
}

void HierarchicalMeasurementsModel::measurementChanged(IMeasurement *measurement)
{
    // Every change of every measurement passes here, also while a long
    // workspace opens: one that has no row costs two look-ups. The pointer
    // may be stale when the announcement came queued; it is only compared.
    if (!measurement || !showsMeasurement(measurement))
        return;
    // Repeated changes of one measurement fall together in the set, and the flag allows one
    // pending call: a hundred changes to three measurements before the event loop runs give one
    // call with three entries.
    m_changed.insert(measurement);
    if (m_announcementPosted)
        return;
    m_announcementPosted = true;
    QMetaObject::invokeMethod(this, &HierarchicalMeasurementsModel::announceChangedRows,
                              Qt::QueuedConnection);
}

// Must follow every change of rows, as the cache holds node pointers and row numbers. When nothing
// is cached it returns at once, so a long series of insertions pays for clearing only once.
void HierarchicalMeasurementsModel::forgetPlaces()
{
    if (!m_placesKnown)
        return;
    m_places.clear();
    m_parentRows.clear();
    m_placesKnown = false;
}

// Walks the whole tree once and keeps the result until rows change, so that announcing many
// measurements does not search the lists for each.
void HierarchicalMeasurementsModel::findPlaces()
{
    if (m_placesKnown || !m_root)
        return;
    QVector<MeasurementNode *> parents { m_root };
    while (!parents.isEmpty()) {
        MeasurementNode *parent = parents.takeLast();
        QList<MeasurementNode *> const &children = parent->childNodes();
        for (int row = 0; row < children.size(); ++row) {
            MeasurementNode *child = children.at(row);
            m_places.insert(child->m_measurement.data(), Place { parent, row });
            if (!child->childNodes().isEmpty()) {
                // The row of a node with children is kept as well, so that announceChangedRows()
                // can make its index without searching its siblings.
                m_parentRows.insert(child, row);
                parents.append(child);
            }
        }
    }
    m_placesKnown = true;
}

void HierarchicalMeasurementsModel::announceChangedRows()
{
    // The flag and the set are reset before anything is emitted: a change made by a receiver then
    // goes into a fresh set and posts a call of its own.
    m_announcementPosted = false;
    QSet<IMeasurement *> changed;
    changed.swap(m_changed);
    if (!m_root || changed.isEmpty())
        return;
    findPlaces();
    QHash<MeasurementNode *, QVector<int>> rowsByParent;
    // A measurement that stands in several places has several entries under its key, and all of
    // its rows are announced.
    for (IMeasurement *measurement : qAsConst(changed))
        for (auto it = m_places.constFind(measurement);
             it != m_places.cend() && it.key() == measurement; ++it)
            rowsByParent[it->parent].append(it->row);

    // Neighbouring rows are announced together. The runs are held as
    // persistent indexes: a receiver of the first announcement may change
    // the rows before the next is made.
    int const lastColumn = qMax(columnCount() - 1, 0);
    QVector<QPair<QPersistentModelIndex, QPersistentModelIndex>> runs;
    for (auto it = rowsByParent.begin(); it != rowsByParent.end(); ++it) {
        MeasurementNode *parentNode = it.key();
        QModelIndex const parent = parentNode == m_root
            ? QModelIndex()
            : createIndex(m_parentRows.value(parentNode), 0, parentNode);
        QVector<int> &rows = it.value();
        std::sort(rows.begin(), rows.end());
        // Splits the sorted rows into runs: 2, 3, 4 and 9 become 2 to 4 and 9 to 9.
        for (int i = 0; i < rows.size();) {
            int last = i;
            while (last + 1 < rows.size() && rows.at(last + 1) <= rows.at(last) + 1)
                ++last;
            // index() checks no upper limit for the column, so column 0 gives a valid index even
            // without fields, and the vertical header can still be announced.
            runs.append(qMakePair(QPersistentModelIndex(index(rows.at(i), 0, parent)),
                                  QPersistentModelIndex(index(rows.at(last), lastColumn, parent))));
            i = last + 1;
        }
    }
    // A run whose ends were removed or came under different parents is dropped. The ends are
    // checked again before the header signal, because receivers of dataChanged may have removed
    // rows too.
    for (auto const &run : qAsConst(runs)) {
        if (!run.first.isValid() || !run.second.isValid()
            || run.first.parent() != run.second.parent())
            continue;
        // Without columns the rows show no cells, only their header.
        if (columnCount() > 0)
            emit dataChanged(run.first, run.second);
        // The vertical header shows the top level's names and colours.
        if (run.first.isValid() && run.second.isValid() && !run.first.parent().isValid())
            emit headerDataChanged(Qt::Vertical, run.first.row(), run.second.row());
    }
}

QSharedPointer<MeasurementProject> HierarchicalMeasurementsModel::project() const
{
    return m_project;
}

void HierarchicalMeasurementsModel::setProject(QSharedPointer<MeasurementProject> project)
{
    if (project == m_project)
        return;
    beginResetModel();
    m_announce = false;
    if (m_project)
        disconnect(m_project.data(), nullptr, this, nullptr);
    // The old tree has to go while m_project still names the old project; otherwise its root would
    // no longer count as the root and would subtract its rows from the member counts. The new
    // project must in turn be set before its root is built.
    delete m_root;
    m_root = nullptr;
    m_project = project;
    if (m_project)
        m_root = new MeasurementNode(this, m_project, nullptr);
    m_announce = true;
    endResetModel();
    emit projectChanged();
}

QList<MeasurementDataFieldPtr> HierarchicalMeasurementsModel::fields()
{
    return m_fields;
}

void HierarchicalMeasurementsModel::setFields(
    QList<QSharedPointer<MeasurementDataField>> const &fields)
{
    // The same fields in the same order leave the model alone, which spares the views a reset and
    // the loss of their selection. Fields are compared by pointer, so a reordered list counts as a
    // change.
    if (fields.size() == m_fields.size()) {
        bool same = true;
        for (int i = 0; i < fields.size() && same; ++i)
            same = fields.at(i).data() == m_fields.at(i).data();
        if (same)
            return;
    }
    beginResetModel();
    // The old fields are disconnected first, so that one present in both lists is not connected
    // twice and announced twice per change.
    for (MeasurementDataFieldPtr const &field : qAsConst(m_fields))
        if (field)
            disconnect(field.data(), &MeasurementDataField::formatChanged, this,
                       &HierarchicalMeasurementsModel::fieldsFormatChanged);
    m_fields = fields;
    for (MeasurementDataFieldPtr const &field : qAsConst(m_fields))
        if (field)
            connect(field.data(), &MeasurementDataField::formatChanged, this,
                    &HierarchicalMeasurementsModel::fieldsFormatChanged, Qt::QueuedConnection);
    endResetModel();
    emit fieldsChanged();
}

// The empty role list tells the views that all roles of the cells may have changed.
void HierarchicalMeasurementsModel::invalidateField(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    int const rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, column), index(rows - 1, column), QVector<int>());
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void HierarchicalMeasurementsModel::fieldsFormatChanged()
{
    // The column is found through sender(), so this works only as a slot called by a field's
    // signal, not as a plain call.
    QObject *origin = sender();
    for (int column = 0; column < m_fields.size(); ++column) {
        if (m_fields.at(column).data() != origin)
            continue;
        int const rows = rowCount();
        if (rows > 0)
            emit dataChanged(index(0, column), index(rows - 1, column), QVector<int>());
        return;
    }
}

MeasurementColorMap const *HierarchicalMeasurementsModel::colorMap() const
{
    return m_colorMap;
}

// The model keeps the pointer without deleting the map. With null, the vertical header gives no
// icons.
void HierarchicalMeasurementsModel::setColorMap(MeasurementColorMap const *colorMap)
{
    m_colorMap = colorMap;
}

// Changes nothing in the tree; it only makes the views drop what they know and read the model
// anew.
void HierarchicalMeasurementsModel::reset()
{
    beginResetModel();
    endResetModel();
}

void HierarchicalMeasurementsModel::clear()
{
    beginResetModel();
    // Clearing the project leads to membersCleared() through its signal. With announcing off, that
    // empties the tree without starting a second reset inside this one.
    m_announce = false;
    if (m_root)
        if (auto *project = qobject_cast<MeasurementProject *>(m_root->measurement().data()))
            project->clear();
    m_announce = true;
    endResetModel();
}

} // namespace Application

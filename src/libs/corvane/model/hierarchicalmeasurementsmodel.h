#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/objectcounts.h>

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSharedPointer>

#include <memory>

namespace Application {

class HierarchicalMeasurementsModel;
class MeasurementColorMap;
class MeasurementProject;

// One row of the measurement tree; the root stands for the project. A node
// of a project or a multiple measurement follows that object's signals and
// inserts or removes its child rows. Every model index carries its node. A
// node is no QObject: a long session has a node per measurement, and only
// the few nodes that follow signals own an object to receive them.
class MeasurementNode
{
public:
    MeasurementNode(HierarchicalMeasurementsModel *model, QSharedPointer<IMeasurement> measurement,
                    MeasurementNode *parent);
    ~MeasurementNode();
    MeasurementNode(MeasurementNode const &) = delete;
    MeasurementNode &operator=(MeasurementNode const &) = delete;

    void attach();
    void detach();
    int type() const;
    IMeasurementPtr measurement() const;
    MeasurementNode *parent() const;
    MeasurementNode *child(int row);
    QList<MeasurementNode *> children() const;
    int childCount() const;
    int row() const;
    MeasurementNode *find(QSharedPointer<IMeasurement> measurement) const;
    void add(MeasurementNode *node, int row);
    void remove(MeasurementNode *node);
    bool operator==(MeasurementNode const &other) const;

    void onProjectAdded(IMeasurementList const &newMeasurements);
    void onProjectRemoved(IMeasurementList const &staleMeasurements);
    void onMultipleAdded(IMeasurementList const &newMeasurements);
    void onMultipleRemoved(IMeasurementList const &staleMeasurements);
    void onProjectCleared();
    void onMultipleCleared();

private:
    friend class HierarchicalMeasurementsModel;

    IMeasurementList currentMembers() const;
    void membersAdded(IMeasurementList const &newMeasurements);
    void membersRemoved(IMeasurementList const &staleMeasurements);
    void membersCleared();
    int rowsFor(IMeasurement *measurement) const;
    bool hasAncestor(IMeasurement *measurement) const;
    MeasurementNode *takeChild(int row);
    // The node of the model's project, whose rows are the top level.
    bool isRoot() const;
    // Changes the count of the measurement's rows among the children, and
    // the model's count of rows below the top level with it.
    void countRows(IMeasurement *measurement, int change);
    void forgetRows();

    // What only a node with rows below it holds (the project's, a multiple
    // measurement's): a long session's nodes are leaves, one per
    // measurement, and hold only the pointer.
    struct Branch;
    // The child rows; none without a branch.
    QList<MeasurementNode *> const &childNodes() const;
    // The branch, made when first asked for.
    Branch &branch();

    HierarchicalMeasurementsModel *m_model;
    MeasurementNode *m_parent;
    IMeasurementPtr m_measurement;
    std::unique_ptr<Branch> m_branch;
};

// The item model through which views see a measurement project: top-level
// rows are the project's measurements in project order, a multiple
// measurement has a child row per member, the columns are data fields. It
// lives in the main thread; changes made to the project on other threads
// reach it queued.
class HierarchicalMeasurementsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    HierarchicalMeasurementsModel(QSharedPointer<MeasurementProject> project,
                                  QObject *parent = nullptr);
    ~HierarchicalMeasurementsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column,
                      QModelIndex const &parent = QModelIndex()) const override;
    QModelIndex parent(QModelIndex const &index) const override;
    Qt::ItemFlags flags(QModelIndex const &index) const override;
    bool setData(QModelIndex const &index, QVariant const &value, int role = Qt::EditRole) override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    QModelIndex indexForNode(MeasurementNode *node) const;
    QSharedPointer<MeasurementProject> project() const;
    void setProject(QSharedPointer<MeasurementProject> project);
    QList<MeasurementDataFieldPtr> fields();
    void setFields(QList<QSharedPointer<MeasurementDataField>> const &fields);
    void invalidateField(int column);
    MeasurementColorMap const *colorMap() const;
    void setColorMap(MeasurementColorMap const *colorMap);
    void reset();
    void clear();

public slots:
    virtual void fieldsFormatChanged();

signals:
    void projectChanged();
    void fieldsChanged();

private:
    friend class MeasurementNode;

    struct Place
    {
        MeasurementNode *parent;
        int row;
    };

    MeasurementNode *nodeOf(QModelIndex const &index) const;
    // Nodes announce their rows only outside a reset and construction.
    bool announces() const { return m_announce; }
    // Whether a row of the tree, at any depth, holds the measurement.
    bool showsMeasurement(IMeasurement *measurement) const;
    void countMemberRows(IMeasurement *measurement, int change);
    // A measurement's name, colour or marks changed: its rows are announced
    // in the next turn of the event loop, together with every other change
    // made until then.
    void measurementChanged(IMeasurement *measurement);
    void announceChangedRows();
    void findPlaces();
    void forgetPlaces();

    QList<MeasurementDataFieldPtr> m_fields;
    MeasurementColorMap const *m_colorMap = nullptr;
    MeasurementNode *m_root = nullptr;
    QSharedPointer<MeasurementProject> m_project;
    bool m_announce = false;
    // Rows below the top level per measurement; the root counts the top
    // level's own rows.
    ObjectCounts<IMeasurement> m_memberRows;
    // Changed measurements whose rows are still to be announced.
    QSet<IMeasurement *> m_changed;
    bool m_announcementPosted = false;
    // Where each measurement stands, and the row of each node with children
    // in its parent; built when first needed after the rows last changed.
    QMultiHash<IMeasurement *, Place> m_places;
    QHash<MeasurementNode *, int> m_parentRows;
    bool m_placesKnown = false;
};

} // namespace Application

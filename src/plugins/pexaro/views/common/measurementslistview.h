#pragma once

#include "../viewsnamespace.h"

#include <corvane/model/imeasurement.h>

#include <QLatin1Char>
#include <QPointer>
#include <QTreeView>

class QMenu;

namespace Application {
class HierarchicalMeasurementsModel;
}

namespace PEXARO_VIEWS_NAMESPACE {

// The list of the MEASUREMENTS panel: a tree over the workspace's
// measurement model (or an identity proxy directly over it) that copies its
// selection, edits or removes measurements through its popup menu and opens
// a measurement's properties on a double click.
class MeasurementsListView : public QTreeView
{
    Q_OBJECT

public:
    explicit MeasurementsListView(QWidget *parent = nullptr);
    ~MeasurementsListView() override;

    void setModel(QAbstractItemModel *model) override;
    // The measurement model found behind the model, or null.
    Application::HierarchicalMeasurementsModel *measurementsModel() const;

    // The selected cells' unformatted values, by row then column; cells of a
    // row joined by the separator, each row ended by a line feed.
    QString selectedText(QLatin1Char const &separator) const;
    void copy();
    void paste();

    // The edit and remove menu for the selected measurements; the caller
    // owns it. Without measurements it has no entries.
    virtual QMenu *createPopupMenu();

    // The measurements the popup menu acts on: the selected rows, or else
    // every selected cell, each measurement once, in the order found.
    Application::IMeasurementList selectedMeasurements() const;

public slots:
    void editMeasurements();
    void maybeRemoveMeasurements();
    void measurementDoubleClicked(QModelIndex const &index);
    void resizeColumnsToContents();

protected:
    bool event(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool isIndexHidden(QModelIndex const &index) const override;

private:
    Application::IMeasurementList actionMeasurements() const;
    Application::IMeasurementPtr measurementAt(int row, int column) const;

    QPointer<Application::HierarchicalMeasurementsModel> m_measurements;
};

namespace Internal {

// "Edit %1" / "Remove %1" label: the names joined with ","; once the label
// reaches 11 characters "..." ends it.
QString measurementsLabel(Application::IMeasurementList const &measurements);
// Asks before removing; true when the user confirmed.
bool confirmRemoval(QWidget *parent, int count);

} // namespace Internal

} // namespace PEXARO_VIEWS_NAMESPACE

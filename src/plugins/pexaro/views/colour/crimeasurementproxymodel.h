/*
 * Presents measurements to the CRI data table, one source row per measurement and one column per
 * index. CRIView gives it a colour map at construction, later a source model and a reference
 * spectrum, and lays a transposing model over it for CRITable. In the table the measurements are
 * therefore columns and the indices are rows. The row numbers and titles offered here are relied
 * on by both classes.
 */
#pragma once

#include "../viewsnamespace.h"

#include <QIdentityProxyModel>
#include <QSharedPointer>

namespace Application {
class Measurement;
class MeasurementColorMap;
} // namespace Application

namespace Spectrane {
class Spectrum;
}

namespace PEXARO_VIEWS_NAMESPACE {

// The colour rendering indices of the workspace's measurements: the
// source's rows with fifteen columns, R1 to R14 and Ra, computed from each
// measurement's spectrum against the reference (or, without one, against a
// reference the computation builds from the measured spectrum).
class CRIMeasurementProxyModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit CRIMeasurementProxyModel(QObject *parent = nullptr);
    ~CRIMeasurementProxyModel() override;

    // Kept as a raw pointer. CRIView passes the measurement manager's map, which is null when the
    // workspace has no application or the application no manager.
    void setColorMap(Application::MeasurementColorMap const *map);
    QSharedPointer<Spectrane::Spectrum> reference() const;
    // Resets the model when the reference is another object.
    void setReference(QSharedPointer<Spectrane::Spectrum> reference);
    QSharedPointer<Spectrane::Spectrum> spectrum(QSharedPointer<Application::Measurement> m) const;

    // Row numbers have to stay those of the source: CRIView takes a column of the transposed table
    // as a source row when it edits or removes a measurement.
    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    bool hasChildren(QModelIndex const &parent = QModelIndex()) const override;
    // Through the transposing model, CRITable asks for Qt::UserRole when it copies or exports a
    // value, and for Qt::UserRole + 1 as a yes-or-no mark when only marked cells are wanted.
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;
    // The column titles end up as the table's row titles, where CRITable draws them as HTML and
    // strips the subscript tags for export.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // CRIView passes null while it is paused and the source again when it resumes, so both have to
    // work repeatedly.
    void setSourceModel(QAbstractItemModel *model) override;

public slots:
    void sourceRowsAboutToBeInserted(QModelIndex const &parent, int start, int end);
    void sourceRowsInserted(QModelIndex const &parent, int start, int end);
    void sourceRowsAboutToBeRemoved(QModelIndex const &parent, int start, int end);
    void sourceRowsRemoved(QModelIndex const &parent, int start, int end);
    void sourceRowsAboutToBeMoved(QModelIndex const &sourceParent, int sourceStart, int sourceEnd,
                                  QModelIndex const &destinationParent, int destinationRow);
    void sourceRowsMoved(QModelIndex const &sourceParent, int sourceStart, int sourceEnd,
                         QModelIndex const &destinationParent, int destinationRow);
    void sourceColumnsAboutToBeInserted(QModelIndex const &parent, int start, int end);
    void sourceColumnsInserted(QModelIndex const &parent, int start, int end);
    void sourceColumnsAboutToBeRemoved(QModelIndex const &parent, int start, int end);
    void sourceColumnsRemoved(QModelIndex const &parent, int start, int end);
    void sourceColumnsAboutToBeMoved(QModelIndex const &sourceParent, int sourceStart,
                                     int sourceEnd, QModelIndex const &destinationParent,
                                     int destinationColumn);
    void sourceColumnsMoved(QModelIndex const &sourceParent, int sourceStart, int sourceEnd,
                            QModelIndex const &destinationParent, int destinationColumn);
    void sourceModelAboutToBeReset();
    void sourceModelReset();
    void sourceDataChanged(QModelIndex const &topLeft, QModelIndex const &bottomRight);
    void sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void sourceLayoutAboutToBeChanged();
    void sourceLayoutChanged();

private:
    QSharedPointer<Application::Measurement> measurementAt(QModelIndex const &index) const;

    // The same object that CRIView hands to the chart, so table and chart are computed against one
    // reference. Null until one is set.
    QSharedPointer<Spectrane::Spectrum> m_reference;
    Application::MeasurementColorMap const *m_colorMap = nullptr;
};

} // namespace PEXARO_VIEWS_NAMESPACE

/*
 * Declares a chart widget that turns the rows of an item model into Qwt curves. The model and the
 * selection model are set separately, and the private slots take model and current-row changes in.
 * The mode decides how many rows have curves and the pixel data type which counts are drawn; both
 * are public slots, so a view can switch them while a model is attached.
 */
#pragma once

#include "rawpixelchart.h"

#include <colorimeter/colorimeterenums.h>
#include <corvane/model/imeasurement.h>

#include <qwt_plot_curve.h>

#include <QModelIndex>
#include <QVector>

#include <memory>

class QAbstractItemModel;
class QItemSelectionModel;

namespace Application {
class Measurement;
}

namespace Visualization {

// 0: only the current row has a curve; 1: every row has one.
enum RawPixelsMode : int { SingleRawPixels = 0, MultipleRawPixels = 1 };

namespace Internal {
class RawPixelsPlotPrivate;
} // namespace Internal

// The raw detector counts of measurements as curves over the pixel number:
// the current row's, or every row's.
class RawPixelsPlot : public RawPixelChart
{
    Q_OBJECT

public:
    explicit RawPixelsPlot(QWidget *parent = nullptr);
    // Defined in the source file, because the unique_ptr to the forward-declared private class can
    // only be destroyed where that class is complete.
    ~RawPixelsPlot() override;

    void createPlot();

    // RawPixelsView passes null here when it is paused and the same model again when it resumes.
    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const;
    // RawPixelsView hands in the selection model of its list, which works on a proxy over this
    // plot's model. An index from it therefore belongs to another model than one from model().
    void setSelectionModel(QItemSelectionModel *selectionModel);
    QItemSelectionModel *selectionModel() const;

    QSharedPointer<Application::Measurement> currentMeasurement() const;
    RawPixelsMode rawPixelsMode() const;

    QVector<int> rawPixels(QSharedPointer<Application::Measurement> measurement) const;
    QVector<int> rawPixels(QModelIndex const &index) const;
    QSharedPointer<Application::Measurement> measurement(QModelIndex const &index) const;

    void clearCurves();
    void insertCurve(QModelIndex const &index);
    void removeCurve(QModelIndex const &index);
    void highlightCurve(QModelIndex const &index);
    void unhighlightCurve(QModelIndex const &index);
    void loadModel();

    // For tests and the view: the curves.
    QList<QwtPlotCurve *> curves() const;

signals:
    void currentMeasurementChanged(Application::MeasurementPtr measurement);

public slots:
    void setRawPixelsMode(Visualization::RawPixelsMode mode);
    void setPixelDataType(Colorimeter::PixelDataType type);

private slots:
    void onModelDataChanged(QModelIndex const &topLeft, QModelIndex const &bottomRight);
    void onModelHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void onModelAboutToBeReset();
    void onModelReset();
    void onModelLayoutAboutToBeChanged();
    void onModelLayoutChanged();
    void onModelRowsAboutToBeInserted(QModelIndex const &parent, int first, int last);
    void onModelRowsInserted(QModelIndex const &parent, int first, int last);
    void onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last);
    void onModelRowsRemoved(QModelIndex const &parent, int first, int last);
    void onModelColumnsAboutToBeInserted(QModelIndex const &parent, int first, int last);
    void onModelColumnsInserted(QModelIndex const &parent, int first, int last);
    void onModelColumnsAboutToBeRemoved(QModelIndex const &parent, int first, int last);
    void onModelColumnsRemoved(QModelIndex const &parent, int first, int last);
    void selectionCurrentRowChanged(QModelIndex const &current, QModelIndex const &previous);
    void measurementChanged();

private:
    void connectModel(QAbstractItemModel *model, bool connecting);
    // A persistent index follows its row when rows are inserted or removed above it; a plain
    // QModelIndex would go stale.
    void setCurrentRow(QPersistentModelIndex const &row);
    QModelIndex ownIndex(QModelIndex const &index) const;
    void selectRow(QModelIndex const &index);

    std::unique_ptr<Internal::RawPixelsPlotPrivate> d;
};

} // namespace Visualization

// Lets the mode travel in a QVariant. The macro has to stand outside the namespace and name the
// type in full.
Q_DECLARE_METATYPE(Visualization::RawPixelsMode)

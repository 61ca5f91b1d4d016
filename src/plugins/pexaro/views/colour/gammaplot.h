#pragma once

#include "../viewbinding.h"

#include <spectrane/colourspaces/gamma.h>

#include <QImage>
#include <QModelIndex>
#include <QPointF>
#include <QVector>
#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QItemSelectionModel;
class QwtPlot;

namespace PEXARO_VIEWS_NAMESPACE {

namespace Internal {
class GammaPlotPrivate;
}

enum GammaMode { SingleGamma = 0, MultipleGamma = 1 };

// The grey-level response of gamma measurements: X, Y and Z of each
// reading against the digital level it was taken at (black 0 to white
// 255), for the current measurement or for all; absolute, as percent of
// the maximum, or as logarithms above black; Y alone or X, Y and Z.
class GammaPlot : public QWidget
{
    Q_OBJECT

public:
    enum Channel { X = 0, Y = 1, Z = 2 };

    explicit GammaPlot(QWidget *parent = nullptr);
    ~GammaPlot() override;

    // What the chart asks to capture while it shows nothing; empty while
    // it draws a measurement.
    QString hintText() const;

    virtual void setModel(QAbstractItemModel *model);
    virtual QAbstractItemModel *model() const;
    virtual void setSelectionModel(QItemSelectionModel *selectionModel);
    QItemSelectionModel *selectionModel() const;

    bool isGridEnabled() const;
    bool isNormalizationEnabled() const;
    bool isLogEnabled() const;
    bool isColorScaleEnabled() const;
    GammaMode gammaMode() const;

    // The chart as the plot widget shows it now.
    QImage image() const;
    QwtPlot *plot() const;

    // The observer-0 gamma of a measurement; a default one for anything
    // that is not a gamma measurement.
    static Spectrane::Gamma gamma(Bound::GammaMeasurement const *measurement);
    Spectrane::Gamma gamma(QModelIndex const &index) const;

    // The rows with curves, and the points and pen colour of one channel's
    // curve of a row (empty, invalid for a row without curves).
    QList<QPersistentModelIndex> curveRows() const;
    QVector<QPointF> curvePoints(QModelIndex const &row, Channel channel) const;
    QColor curveColor(QModelIndex const &row, Channel channel) const;

public slots:
    void toggleGrid();
    void setGridEnabled(bool enabled);
    void toggleNormalization();
    void setNormalizationEnabled(bool enabled);
    void toggleLog();
    void setLogEnabled(bool enabled);
    void toggleColorScale();
    void setColorScaleEnabled(bool enabled);
    void setGammaMode(PEXARO_VIEWS_NAMESPACE::GammaMode gammaMode);
    virtual void createPlot();

private slots:
    void onModelRowsInserted(QModelIndex const &parent, int first, int last);
    void onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last);
    void onModelReset();
    void selectionCurrentRowChanged(QModelIndex const &current, QModelIndex const &previous);

private:
    void loadModel();
    // The last row of the model that holds a gamma measurement.
    QModelIndex newestGammaRow() const;
    void clearCurves();
    void insertCurves(QModelIndex const &index);
    void removeCurves(QModelIndex const &index);
    void highlightCurve(QModelIndex const &index);
    void unhighlightCurve(QModelIndex const &index);
    Bound::GammaMeasurement *measurement(QModelIndex const &index) const;
    QModelIndex modelRow(QModelIndex const &index) const;
    void rowsInsertedNow(QModelIndex const &parent, int first, int last);
    void flushInsertedRows();

    std::unique_ptr<Internal::GammaPlotPrivate> d;
};

} // namespace PEXARO_VIEWS_NAMESPACE

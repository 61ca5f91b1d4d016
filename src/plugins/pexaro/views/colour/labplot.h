#pragma once

#include "../viewsnamespace.h"

#include <spectrane/colourspaces/lab.h>

#include <qwt_series_data.h>

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QwtPlot;
class QwtPlotCurve;

namespace PEXARO_VIEWS_NAMESPACE {

namespace Internal {

class LabPlotPrivate;

// The points of the L*a*b* chart: (a*, b*) of every shown row in the order
// the rows arrived.
class LabSeriesData : public QwtSeriesData<QPointF>
{
public:
    LabSeriesData();

    size_t size() const override;
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override;

    // Takes the row's L*a*b* result (a second insertion of a row updates
    // its value in place); rows of other kinds are skipped.
    void insert(QModelIndex const &index);
    void remove(QModelIndex const &index);
    void clear();

private:
    void updateBounds();

    QHash<QPersistentModelIndex, Spectrane::Lab> m_values;
    QList<QPersistentModelIndex> m_order;
    QRectF m_bounds;
};

// A gradient strip from one colour to another in 2-pixel bands: the L*
// scale beside the chart.
class ColorBar : public QWidget
{
public:
    explicit ColorBar(QWidget *parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    virtual void setOrientation(Qt::Orientation orientation);
    QColor fromColor() const { return m_from; }
    QColor toColor() const { return m_to; }
    void setColors(QColor const &from, QColor const &to);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Qt::Orientation m_orientation = Qt::Vertical;
    QColor m_from = Qt::white;
    QColor m_to = Qt::black;
};

} // namespace Internal

// The a*b* plane of the L*a*b* view: one point per L*a*b* measurement of a
// model (its sample against its own reference, 2-degree observer), beside a
// fixed 0 to 100 lightness bar on the right axis.
class LabPlot : public QWidget
{
    Q_OBJECT

public:
    explicit LabPlot(QWidget *parent = nullptr);
    ~LabPlot() override;

    virtual void setModel(QAbstractItemModel *model);
    virtual QAbstractItemModel *model() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The chart as the plot widget shows it now.
    QImage image() const;
    // The words over the empty chart on what it needs; empty while the
    // chart shows points.
    QString hintText() const;
    QwtPlot *plot() const;
    QwtPlotCurve *curve() const;
    Internal::ColorBar *colorBar() const;
    Internal::LabSeriesData *series() const;

public slots:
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

private:
    void attachGridAndCurve();
    void addColorBar();
    void reload();
    // Shows the hint exactly while there is no point, and replots.
    void refresh();
    // Rows announced by the model, taken as persistent indexes at once and
    // plotted in a later turn of the event loop.
    void rowsInsertedNow(QModelIndex const &parent, int first, int last);
    void flushInsertedRows();

    std::unique_ptr<Internal::LabPlotPrivate> d;
};

} // namespace PEXARO_VIEWS_NAMESPACE

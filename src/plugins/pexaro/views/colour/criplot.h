#pragma once

#include "../viewsnamespace.h"

#include <QImage>
#include <QModelIndex>
#include <QSharedPointer>
#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QItemSelectionModel;
class QwtPolarPlot;

namespace Application {
class IMeasurement;
}

namespace Spectrane {
class Spectrum;
}

namespace PEXARO_VIEWS_NAMESPACE {

namespace Internal {
class CRIPlotPrivate;
}

// The special colour rendering indices R1 to R14 on a polar chart: one
// direction per index, the value as distance from the centre (0 to 100),
// one curve per measurement with a spectrum; the current one only, or all.
class CRIPlot : public QWidget
{
    Q_OBJECT

public:
    enum CRIMode { SingleMode = 0, MultiMode = 1 };

    explicit CRIPlot(QWidget *parent = nullptr);
    ~CRIPlot() override;

    CRIMode criMode() const;
    QSharedPointer<Spectrane::Spectrum> reference() const;
    // Reloads every curve when the reference is another object.
    void setReference(QSharedPointer<Spectrane::Spectrum> reference);
    // The chart as the plot widget shows it now.
    QImage image() const;
    QwtPolarPlot *plot() const;

    // The rows with curves and the values of one row's curve.
    int curveCount() const;
    QList<QPersistentModelIndex> curveRows() const;
    QVector<double> curveValues(QModelIndex const &row) const;
    QColor curveColor(QModelIndex const &row) const;

    virtual void setModel(QAbstractItemModel *model);
    virtual QAbstractItemModel *model() const;
    virtual void setSelectionModel(QItemSelectionModel *selectionModel);

public slots:
    void setCRIMode(CRIMode mode);
    void onModelDataChanged(QModelIndex const &topLeft, QModelIndex const &bottomRight);
    void onModelHeaderDataChanged(Qt::Orientation orientation, int start, int end);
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
    void measurementChanged(Application::IMeasurement *changed);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void reload();
    void insertCurve(QModelIndex const &row);
    void removeCurve(QModelIndex const &row);
    void clearCurves();
    void makeCurrent(QModelIndex const &row);
    void rowsInsertedNow(QModelIndex const &parent, int first, int last);
    void flushInsertedRows();

    std::unique_ptr<Internal::CRIPlotPrivate> d;
};

} // namespace PEXARO_VIEWS_NAMESPACE

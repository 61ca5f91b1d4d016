#pragma once

#include "../viewsnamespace.h"

#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QImage>
#include <QModelIndex>
#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QItemSelectionModel;
class QPainterPath;
class QwtPlot;

namespace Spectrane {
class ColorProfile;
class Tristimulus;
} // namespace Spectrane

namespace PEXARO_VIEWS_NAMESPACE {

namespace Internal {
class CIEPlotPrivate;
}

// The chromaticity diagram: one of the four CIE spaces with the spectral and
// Planckian loci, the illuminants' white points, a colour background, a
// colour profile's gamut, one point per measurement row of a model, a marker
// for the current row and one for a tristimulus value handed in. Colour
// profiles dragged from the sidebar can be dropped on it.
class CIEPlot : public QWidget
{
    Q_OBJECT

public:
    enum Element {
        Color = 1,
        Locus = 2,
        Labels = 4,
        Gamut = 8,
        PlanckianLocus = 16,
        Grid = 64,
        Axes = 128,
        Title = 256,
        Tracker = 514
    };

    explicit CIEPlot(QWidget *parent = nullptr);
    CIEPlot(Spectrane::CIESpace space, QWidget *parent);
    ~CIEPlot() override;

    Spectrane::CIESpace CIESpace() const;
    Spectrane::ColorProfile colorProfile() const;
    void setTristimulusMarkerColor(QColor const &color);
    void setWhitePointVisible(bool visible);
    bool isWhitePointVisible() const;
    void setShowSelectedPoint(bool show);
    bool isElementVisible(Element element) const;
    void setElementVisible(Element element, bool visible);
    // The compact form for dialogs: no labels, axes, title or tracker.
    void enableEmbedded();
    void addWavelengthMarker(QPointF const &point, QString const &text, Qt::Alignment alignment);
    void addCCTMarker(QPointF const &point, QString const &text, Qt::Alignment alignment);
    // The chart as the plot widget shows it now.
    QImage image() const;
    QwtPlot *plot() const;

    // The number of rows with points and the position of the i-th, as drawn.
    int pointCount() const;
    QPointF point(int i) const;
    // Where the markers stand and whether they show.
    bool isTristimulusMarkerVisible() const;
    QPointF tristimulusMarkerPosition() const;
    bool isWhitePointMarkerVisible() const;
    QPointF whitePointMarkerPosition() const;
    // The spectral locus, the Planckian locus and the gamut triangle.
    QPolygonF locus() const;
    QPolygonF planckianLocus() const;
    QPolygonF gamut() const;
    bool isDragPreviewVisible() const;

    virtual void setModel(QAbstractItemModel *model);
    virtual QAbstractItemModel *model() const;
    virtual void setSelectionModel(QItemSelectionModel *selectionModel);

signals:
    void colorProfileChanged(Spectrane::ColorProfile const &colorProfile);

public slots:
    void toggleGrid();
    void toggleColor();
    void toggleLabels();
    void toggleGamut();
    void clearColorProfile();
    void setCIESpace(Spectrane::CIESpace space);
    void setColorProfile(Spectrane::ColorProfile const &colorProfile);
    void setTristimulus(Spectrane::Tristimulus const &tristimulus);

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

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void build();
    // The space's loci, white points and scales, shown afresh.
    void buildSpace();
    void showSpaceScales(int space);
    // The spectral locus and its labels; answers the wavelengths' ticks.
    QPainterPath buildSpectralLocus(int space);
    void buildPlanckianLocus(int space);
    void addWhitePoints(int space);
    void drawGamut(Spectrane::ColorProfile const &profile, bool dragged);
    void reload();
    // False when the row's point changed one already drawn instead of
    // being added at the end.
    bool insertRow(QModelIndex const &index);
    void replotInserted(bool appended);
    // Rows announced by the model, kept as persistent indexes at once and
    // added in a later turn of the event loop.
    void rowsInsertedNow(QModelIndex const &parent, int first, int last);
    void flushInsertedRows();

    std::unique_ptr<Internal::CIEPlotPrivate> d;
};

} // namespace PEXARO_VIEWS_NAMESPACE

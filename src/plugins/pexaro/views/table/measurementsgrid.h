#pragma once

#include "../common/lategeometrytable.h"

#include <functional>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The Data view's table, one column per measurement. A capture adds a
// column; Qt's table repaints its whole viewport and its column header when
// the number of columns changes, and all that lies right of a column whose
// width changes, every cell's text laid out again. This table moves the
// cells and header sections already drawn across instead (QWidget::scroll)
// and paints only the new column (and, in the header, the sections beside
// it, whose ends the style may draw otherwise), and moves what lies right of
// a column fitted to its texts. Where the cells on the screen may not be
// where moving them would put them (the columns were removed, reset or
// moved, the table runs right to left, the scroll offset or the header's
// size changed on the way, a column stretches or fits itself), it repaints
// as Qt does.
//
// Qt's table draws its grid lines with a cosmetic pen, a span per pixel,
// which cost more than the cells' texts. The grid draws the same lines as
// one-pixel rectangles in the style's grid colour: Qt's table paints the
// cells (through the grid's delegate) with its own lines off, and the grid
// then fills a rectangle for each line Qt would draw, over the same dirty
// areas. Its grid style therefore reads Qt::NoPen; the lines are solid.
// Out of sight, it fits the columns that come and lays out and paints when
// it is shown (LateGeometryTable).
class MeasurementsGrid : public LateGeometryTable
{
    Q_OBJECT

public:
    explicit MeasurementsGrid(QWidget *parent = nullptr);
    ~MeasurementsGrid() override;

    void setModel(QAbstractItemModel *model) override;
    // Called with the columns the model inserted, once the grid has them:
    // widths it sets there move the drawn cells as well.
    void setColumnFitter(std::function<void(int first, int last)> fitter);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The grid lines within the dirty area `dirty`, as Qt's table draws them.
    void paintGridLines(QPainter &painter, QRect dirty, QColor const &color) const;
    void columnsComing(QModelIndex const &parent, int first, int last);
    void columnsCame(QModelIndex const &parent, int first, int last);
    void countChanged(int oldCount, int newCount);
    void widthChanged(int column, int oldWidth, int newWidth);
    // Whether the columns at and right of `column` sit where the header
    // says, left to right, so that moving drawn cells by a width is right.
    bool canMoveCells(int column) const;
    // Geometries and the header's offset after a change of the columns, as
    // Qt's table sets them; false when the scroll offset changed.
    bool keepOffset();
    // Whether the columns' range across is all that a layout would change.
    bool onlyColumnRangeChanged() const;
    // The range of the scroll bar across, as Qt's table sets it.
    void setColumnRange();
    // Moves the drawn cells from viewport position `from` rightwards by
    // `dx` and paints [left, right) afresh.
    void moveCells(int from, int dx, int left, int right);
    void moveSections(int from, int dx, int left, int right);
    // The same within the area's rows above `bottom`.
    static void moveArea(QWidget *area, int from, int dx, int left, int right, int bottom);
    // While quiet, the header's own whole repaints on the new columns are
    // held back; the grid moves its sections instead.
    void quietHeader(bool quiet);

    // The columns the model announced and has not yet inserted.
    int m_comingFirst = -1;
    int m_comingLast = -1;
    std::function<void(int, int)> m_fitter;
    // The new columns are being fitted before the cells move.
    bool m_fitting = false;
    // The columns the model inserted were fitted when their count changed.
    bool m_fittedFirst = false;
    bool m_headerQuiet = false;
    // A change while quiet that the grid could not move.
    bool m_headerWhole = false;
    // The header's size and offset when it went quiet: if either changed,
    // it is repainted whole.
    QSize m_quietSize;
    int m_quietOffset = 0;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

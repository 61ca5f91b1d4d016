#pragma once

#include <QListView>

namespace Sondrel {
namespace Internal {

// The METERS list. A meter's state (closed, connected, busy) shows in its
// row's icon alone: a change of that state alone paints the icon again, not
// the row's texts, which a capture would otherwise lay out and draw twice
// (its meter turning busy, then idle).
//
// Where a row lies is kept from one question to the next until the rows,
// the view's size, its layout or its scrolling change: the busy icon's
// animation asks for its row's place at every frame, and Qt's list works it
// out afresh each time, asking the delegate for the rows' size.
class MeterRowsView : public QListView
{
    Q_OBJECT

public:
    MeterRowsView(int stateRole, QWidget *parent = nullptr);
    ~MeterRowsView() override;

    // visualRect() of a top-level row, kept.
    QRect rowRect(QModelIndex const &index) const;

    void reset() override;
    void doItemsLayout() override;

protected:
    void dataChanged(QModelIndex const &topLeft, QModelIndex const &bottomRight,
                     QVector<int> const &roles) override;
    void rowsInserted(QModelIndex const &parent, int start, int end) override;
    void rowsAboutToBeRemoved(QModelIndex const &parent, int start, int end) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void forgetRows() const;

    int m_stateRole;
    // Each row's place, by row; an invalid rect where not asked yet.
    mutable QVector<QRect> m_rows;
};

} // namespace Internal
} // namespace Sondrel

#pragma once

#include "../viewsnamespace.h"

#include <QPersistentModelIndex>
#include <QSize>
#include <QTableView>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// A table whose headers and scroll bars are laid out while it is in sight.
// Qt's table lays them out again at every column a capture adds (measuring
// the header's titles, the scroll bars' hints under the style sheet), hidden
// or not; out of sight (behind another view, on a page not shown) this one
// lays them out, and scrolls to what it was asked to, when it is shown. A
// table that shrank lays out at once, so that its scroll bars take their
// smaller ranges as they would on the screen. The scrolls come in the order
// they were asked for: the last place asked for, and Qt's own scroll to a
// current cell that changed while the table was hidden.
class LateGeometryTable : public QTableView
{
    Q_OBJECT

public:
    explicit LateGeometryTable(QWidget *parent = nullptr);
    ~LateGeometryTable() override;

    void scrollTo(QModelIndex const &index, ScrollHint hint = EnsureVisible) override;

protected:
    bool event(QEvent *event) override;
    void updateGeometries() override;
    void currentChanged(QModelIndex const &current, QModelIndex const &previous) override;
    // Whether the table is out of sight and holds its layout.
    bool holdsLayout() const;
    // A subclass laid out the table itself, in sight: the headers' lengths
    // now are those of the last layout.
    void noteLaidOut();

private:
    bool m_layoutDue = false;
    // The headers' lengths at the last layout.
    QSize m_laidLength;
    QPersistentModelIndex m_scrollDue;
    ScrollHint m_scrollHint = EnsureVisible;
    // The current cell changed after the last scroll asked for.
    bool m_currentLast = false;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

#pragma once

#include <QListView>

namespace Sondrel {
namespace Internal {

// The METERS list. A meter's state (closed, connected, busy) shows in its
// row's icon alone: a change of that state alone paints the icon again, not
// the row's texts, which a capture would otherwise lay out and draw twice
// (its meter turning busy, then idle).
class MeterRowsView : public QListView
{
    Q_OBJECT

public:
    MeterRowsView(int stateRole, QWidget *parent = nullptr);
    ~MeterRowsView() override;

protected:
    void dataChanged(QModelIndex const &topLeft, QModelIndex const &bottomRight,
                     QVector<int> const &roles) override;

private:
    int m_stateRole;
};

} // namespace Internal
} // namespace Sondrel

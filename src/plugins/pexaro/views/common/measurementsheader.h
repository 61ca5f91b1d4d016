#pragma once

#include "../viewsnamespace.h"

#include <QHeaderView>
#include <QMetaObject>
#include <QSize>
#include <QVector>

#include <deque>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The column header of a table of one section per measurement: the Data
// view's, and the spectral, CRI and raw-pixel tables' (transposed, one
// column per reading). Qt's header forgets its size hint whenever a section
// comes and then measures the titles of up to 200 sections again (laying out
// and shaping each text), on every capture, in every such table, shown or
// not; its height is asked for again after each column is fitted. This
// header keeps what each section's contents measured and measures a section
// again only when the model says its title changed, the font or the style
// changed, or the sections were reordered or reset. Its size hint is Qt's:
// the largest of the first and the last hundred shown sections.
//
// A header told to may also take the sections that come while it is out of
// sight (its table behind another view, on a page not shown) when it is
// shown: Qt's header moves every section after a new one in its own list,
// so that in a hidden table of one column per capture, new ones first, each
// capture cost more the longer the session ran. The sections that came are
// taken as one block, before anything else the model says of its columns.
// Only a table that does nothing of its own with its new columns (fits no
// widths, hides none) may be told so.
class MeasurementsHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit MeasurementsHeader(QWidget *parent = nullptr);
    ~MeasurementsHeader() override;

    void setModel(QAbstractItemModel *model) override;
    // Qt's header counts its sections again here, adding what the model
    // has beyond them at the end: the sections that wait are taken first,
    // at their own place.
    void doItemsLayout() override;
    QSize sizeHint() const override;
    void setHoldsSectionsOutOfSight(bool hold);

protected slots:
    // Qt's header takes the model's new columns here: its connection to the
    // model finds this one by name.
    void sectionsInserted(QModelIndex const &parent, int logicalFirst, int logicalLast);

protected:
    bool event(QEvent *event) override;

private:
    QSize measured(int section) const;
    void forgetAll();
    void takeSections(int first, int last);
    void takeDueSections();
    void sectionsWent(QModelIndex const &parent, int first, int last);
    void titlesChanged(Qt::Orientation orientation, int first, int last);

    // What each logical section's contents measured; invalid until measured.
    // New sections mostly come first: a deque takes them without moving the
    // others.
    mutable std::deque<QSize> m_measured;
    bool m_holdsOutOfSight = false;
    // The sections that came while out of sight, one block of the model's
    // columns; none when the count is 0.
    int m_dueFirst = 0;
    int m_dueCount = 0;
    // The sort indicator's place is part of every section's measure.
    mutable bool m_measuredWithIndicator = false;
    QVector<QMetaObject::Connection> m_connections;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

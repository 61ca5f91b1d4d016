#pragma once

#include "../viewsnamespace.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QMetaObject>
#include <QSize>
#include <QVector>

#include <deque>
#include <memory>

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
// Measuring a title shapes its text in the header's bold font, the most of
// what a capture's new column cost the header. A title of one line of
// Latin-1 characters of the font (a measurement's name) gets a bound
// instead, from its characters' advances (an average character more where
// the font kerns a pair of them) and what the style added to such a title
// measured before; it is measured only when the bound is larger than the
// hint of the measured ones, so that the hint stays Qt's.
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
    // The most the section's contents can measure, or an invalid size when
    // that cannot be told without measuring them.
    QSize bound(int section) const;
    // What the style added to the plain title of `section` measured as
    // `size`, kept for the bounds of the next ones.
    void learn(int section, QSize const &size) const;
    // The title of `section` when it is one line of the font's Latin-1
    // characters, with the sum of their advances in `advance` and whether
    // the font kerns a pair of them in `kerned`; else empty.
    QString plainTitle(int section, qreal *advance, bool *icon, bool *kerned) const;
    void forgetAll();
    void takeSections(int first, int last);
    void takeDueSections();
    void sectionsWent(QModelIndex const &parent, int first, int last);
    void titlesChanged(Qt::Orientation orientation, int first, int last);

    // What each logical section's contents measured; invalid until measured.
    // New sections mostly come first: a deque takes them without moving the
    // others.
    mutable std::deque<QSize> m_measured;
    // The bounds of the sections not measured (invalid: none yet).
    mutable std::deque<QSize> m_bounds;
    // The bold font titles are measured in, its advances and, for titles
    // without and with an icon, what the style added to the widest text
    // measured, the smallest measure and the height (negative: none yet).
    struct PlainTitles
    {
        QFontMetricsF metrics { QFont() };
        QFont font;
        qreal advances[256];
        // Whether each pair of characters met is laid out at the sum of
        // their advances.
        QHash<quint32, bool> unkerned;
        int added[2] = { -1, -1 };
        int narrowest[2] = { -1, -1 };
        int height[2] = { -1, -1 };
    };
    mutable std::unique_ptr<PlainTitles> m_plain;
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

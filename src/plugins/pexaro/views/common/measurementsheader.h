#pragma once

#include "../viewsnamespace.h"

#include <QHeaderView>
#include <QMetaObject>
#include <QSize>
#include <QVector>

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
class MeasurementsHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit MeasurementsHeader(QWidget *parent = nullptr);
    ~MeasurementsHeader() override;

    void setModel(QAbstractItemModel *model) override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    QSize measured(int section) const;
    void forgetAll();
    void sectionsCame(QModelIndex const &parent, int first, int last);
    void sectionsWent(QModelIndex const &parent, int first, int last);
    void titlesChanged(Qt::Orientation orientation, int first, int last);

    // What each logical section's contents measured; invalid until measured.
    mutable QVector<QSize> m_measured;
    // The sort indicator's place is part of every section's measure.
    mutable bool m_measuredWithIndicator = false;
    QVector<QMetaObject::Connection> m_connections;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

#pragma once

#include <utils/utils_global.h>

#include <QHeaderView>
#include <QStyleOptionHeader>

class HierarchicalHeaderViewPrivate;

// A header whose sections are grouped under spanning parent cells. The
// grouping comes from a header model that the item model hands out as its
// root data under Qt::UserRole (horizontal) or Qt::UserRole + 1 (vertical).
class UTILS_EXPORT HierarchicalHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit HierarchicalHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~HierarchicalHeaderView() override;

    void setModel(QAbstractItemModel *model) override;

    QAbstractItemModel *headerModel() const;
    QStyleOptionHeader styleOptionForCell(int logicalIndex) const;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private slots:
    void on_sectionResized(int logicalIndex);

private:
    HierarchicalHeaderViewPrivate *d;
};

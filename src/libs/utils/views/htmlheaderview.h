#pragma once

#include <utils/utils_global.h>

#include <QHash>
#include <QHeaderView>

// A header view that draws its titles as rich text (units with superscripts).
class UTILS_EXPORT HTMLHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit HTMLHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    // The laid-out widths of the titles measured so far: a view measures
    // every title again whenever its model is set or reset, and laying out
    // rich text is what that costs.
    mutable QHash<QString, int> m_idealWidths;
};

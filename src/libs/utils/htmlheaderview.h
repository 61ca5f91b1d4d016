#pragma once

#include "utils_global.h"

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
};

/*
 * Declares a delegate that overrides painting and size hints together, so that a view reserves
 * room for the rendered text and not for its markup.
 */
#pragma once

#include <utils/utils_global.h>

#include <QStyledItemDelegate>

// Draws cell texts as rich text.
class UTILS_EXPORT HTMLStyledItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit HTMLStyledItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

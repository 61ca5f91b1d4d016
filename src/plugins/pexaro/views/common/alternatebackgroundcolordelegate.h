#pragma once

#include "../viewsnamespace.h"

#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QStyledItemDelegate>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Paints rows in two alternating colours where the model gives a cell no
// background of its own; a background from the model wins.
class AlternateBackgroundColorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    AlternateBackgroundColorDelegate(QObject *parent, QColor const &evenColor,
                                     QColor const &oddColor);

protected:
    void initStyleOption(QStyleOptionViewItem *option, QModelIndex const &index) const override;

private:
    QColor m_even;
    QColor m_odd;
    // The last palette given a cell's text brush, with the palette and the
    // brush it was made from: cells of the same colour share it.
    struct TextPalette
    {
        QPalette source;
        QBrush brush;
        QPalette palette;
        bool valid = false;
    };
    mutable TextPalette m_textPalette;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

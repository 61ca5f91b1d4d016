#pragma once

#include "viewsnamespace.h"

#include <QColor>
#include <QStyledItemDelegate>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Colours even and odd rows where the model gives a cell no background of
// its own; a background the model gives wins.
class AlternateBackgroundColorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    AlternateBackgroundColorDelegate(QColor const &evenColor, QColor const &oddColor,
                                     QObject *parent = nullptr);

    QColor evenColor() const { return m_evenColor; }
    QColor oddColor() const { return m_oddColor; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, QModelIndex const &index) const override;

private:
    QColor m_evenColor;
    QColor m_oddColor;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

#pragma once

#include <QMetaType>
#include <QStyledItemDelegate>

class QPixmap;

// The kind of a row of a two-level file view: 0 marks a file row, any other
// value a category row; files under category 2 are sized for two lines.
enum FileCategory : int { NoFileCategory = 0, TwoLineFileCategory = 2 };

Q_DECLARE_METATYPE(FileCategory)

namespace Sondrel {

// Paints the category rows of a file view (Qt::UserRole holds a non-zero
// FileCategory) as a band with a vertical gradient and separator lines, and
// the file rows on a plain background; gives the rows their minimum heights.
class FileTypeStyledItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FileTypeStyledItemDelegate(QObject *parent = nullptr);
    ~FileTypeStyledItemDelegate() override;

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;

    void generateGradientPixmap(int width, int height, QColor color, bool selected) const;

    // The badge pixmaps made so far (null until the first file row of that
    // selection state was painted).
    QPixmap const *badge(bool selected) const { return selected ? selectedBadge : normalBadge; }
    // The badge width shared by the process; 0 until the first file row.
    static int badgeWidth();

private:
    mutable QPixmap *normalBadge = nullptr;
    mutable QPixmap *selectedBadge = nullptr;
};

} // namespace Sondrel

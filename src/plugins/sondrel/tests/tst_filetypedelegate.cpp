// The file-type row painter: row heights by category and what it paints for
// category and file rows, rendered into images.

#include <testsupport/testregistry.h>

#include <sondrel/widgets/filetypestyleditemdelegate.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Files the category under Qt::UserRole, beside the display text. The item comes back without an
// owner; appendRow() hands it to the model or to its parent item, which then deletes it.
QStandardItem *row(QString const &text, QVariant const &category)
{
    auto *item = new QStandardItem(text);
    item->setData(category, Qt::UserRole);
    return item;
}

// Builds the option by hand, without a widget. Palette and font are the application's, so the
// tests can work out expected colours and line heights from the same source.
QStyleOptionViewItem optionFor(QRect const &rect, bool selected = false)
{
    QStyleOptionViewItem option;
    option.rect = rect;
    option.palette = QApplication::palette();
    option.font = QApplication::font();
    option.state = QStyle::State_Enabled;
    if (selected)
        option.state |= QStyle::State_Selected;
    return option;
}

} // namespace

class TestFileTypeDelegate : public QObject
{
    Q_OBJECT

private slots:
    void rowHeights()
    {
        QStandardItemModel model;
        QStandardItem *twoLines
            = row(QStringLiteral("Spectra"), QVariant::fromValue(FileCategory(2)));
        QStandardItem *oneLine = row(QStringLiteral("Other"), QVariant::fromValue(FileCategory(1)));
        // Both children are file rows of category 0, so any difference in their heights can come
        // only from the category of the parent row.
        twoLines->appendRow(row(QStringLiteral("a.csv"), QVariant::fromValue(FileCategory(0))));
        oneLine->appendRow(row(QStringLiteral("b.csv"), QVariant::fromValue(FileCategory(0))));
        model.appendRow(twoLines);
        model.appendRow(oneLine);
        Sondrel::FileTypeStyledItemDelegate delegate;
        QStyledItemDelegate plain;
        QStyleOptionViewItem const option = optionFor(QRect(0, 0, 200, 18));
        int const line = QFontMetrics(option.font).height();

        QModelIndex const top = model.index(0, 0);
        // A category row is as high as the plain delegate makes it, but at least 24: a plain
        // height of 18 gives 24, one of 30 stays 30.
        QCOMPARE(delegate.sizeHint(option, top).height(),
                 qMax(plain.sizeHint(option, top).height(), 24));
        QModelIndex const underTwo = model.index(0, 0, top);
        // Under a category 2 parent a file row has room for two text lines and 10 pixels more;
        // with a line height of 15 that is at least 40.
        QVERIFY(delegate.sizeHint(option, underTwo).height() >= 2 * line + 10);
        QModelIndex const underOne = model.index(0, 0, model.index(1, 0));
        // Under category 1 the whole size is compared, width included: the delegate adds nothing
        // to the plain hint.
        QCOMPARE(delegate.sizeHint(option, underOne), plain.sizeHint(option, underOne));
    }

    void paintsBandsAndFileRows()
    {
        QStandardItemModel model;
        model.appendRow(row(QStringLiteral("Spectra"), QVariant::fromValue(FileCategory(1))));
        model.appendRow(row(QStringLiteral("a.csv"), QVariant::fromValue(FileCategory(0))));
        // The role holds a string here instead of a FileCategory; the row must still be painted
        // like a file row.
        model.appendRow(row(QStringLiteral("b.csv"), QStringLiteral("not a category")));
        Sondrel::FileTypeStyledItemDelegate delegate;
        QImage image(200, 60, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels; the fill gives those the delegate leaves alone a
        // known colour.
        image.fill(Qt::magenta);
        {
            // The inner block destroys the painter, which ends the painting before the image's
            // pixels are read.
            QPainter painter(&image);
            delegate.paint(&painter, optionFor(QRect(0, 0, 200, 20)), model.index(0, 0));
            delegate.paint(&painter, optionFor(QRect(0, 20, 200, 20)), model.index(1, 0));
            delegate.paint(&painter, optionFor(QRect(0, 40, 200, 20), true), model.index(2, 0));
        }
        QColor const window = QApplication::palette().color(QPalette::Window);
        // A band at the top: no line above, one below.
        QVERIFY(image.pixel(100, 0) != window.darker(130).rgb());
        // The band covers y 0 to 19, so this is the last pixel of its bottom line, at the right
        // edge.
        QCOMPARE(image.pixel(199, 19), window.darker(130).rgb());
        // File rows: the plain base or highlight colour; the badges wait.
        QCOMPARE(image.pixel(150, 30), QApplication::palette().color(QPalette::Base).rgb());
        QCOMPARE(QColor(image.pixel(150, 50)), QApplication::palette().color(QPalette::Highlight));
        QVERIFY(delegate.badge(false) && delegate.badge(true));
        QCOMPARE(delegate.badge(true)->height(), 20);
        QCOMPARE(delegate.badge(false)->width(),
                 Sondrel::FileTypeStyledItemDelegate::badgeWidth() + 1);
        QVERIFY(Sondrel::FileTypeStyledItemDelegate::badgeWidth() > 18);
        image.save(QStringLiteral(TEST_BINARY_DIR)
                   + QStringLiteral("/screenshots/filetypedelegate.png"));
    }
};

VISTREL_TEST(TestFileTypeDelegate)
#include "tst_filetypedelegate.moc"

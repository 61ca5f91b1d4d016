/*
 * Tests the header views and the rich text delegate through their sizes, grabbed pictures and
 * signals. The helpers build a grouped header model and count pixels, so pictures are compared
 * with each other and no reference images are needed. Tests that grab or click first wait until
 * the window is exposed. The test class is declared in a .cpp file, so its moc output has to be
 * included at the end.
 */
#include <testsupport/testregistry.h>
#include <utils/views/checkedheaderview.h>
#include <utils/views/hierarchicalheaderview.h>
#include <utils/views/htmlheaderview.h>
#include <utils/views/htmlstyleditemdelegate.h>

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

// A table model that hands out a header model as its root data.
class GroupedTableModel : public QStandardItemModel
{
public:
    // Held by value, so the pointer that data() hands out is good only while the table model
    // lives.
    QStandardItemModel headers;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The invalid index stands for the root. Only the horizontal role is answered;
        // Qt::UserRole + 1 falls through to the base class, so there is no vertical grouping. The
        // cast is needed because data() is const while the variant carries a plain QObject
        // pointer.
        if (!index.isValid() && role == Qt::UserRole)
            return QVariant::fromValue<QObject *>(const_cast<QStandardItemModel *>(&headers));
        return QStandardItemModel::data(index, role);
    }
};

// Header layout: "Colour" spanning "x" and "y", then "Lv" alone.
void buildHeaders(QStandardItemModel &headers)
{
    // Each item passes to the item or model it is set on, which deletes it. The leaves read x, y,
    // Lv from left to right, so a table using these headers needs three columns.
    auto *colour = new QStandardItem(QStringLiteral("Colour"));
    colour->setColumnCount(2);
    colour->setChild(0, 0, new QStandardItem(QStringLiteral("x")));
    colour->setChild(0, 1, new QStandardItem(QStringLiteral("y")));
    headers.setItem(0, 0, colour);
    headers.setItem(0, 1, new QStandardItem(QStringLiteral("Lv")));
}

// Compares only the area that both pictures cover, so a difference in size alone adds nothing to
// the count.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y)
        for (int x = 0; x < qMin(a.width(), b.width()); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// The pixels of text (darker than any header shading) in a part of a picture.
int inkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    // Clipping to the picture keeps pixel() within its bounds. bottom() and right() are the last
    // row and column inside the rectangle, hence the <= in the loops.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += qGray(image.pixel(x, y)) < 96;
    return count;
}

} // namespace

class TestHeaderViews : public QObject
{
    Q_OBJECT

private slots:
    void htmlHeaderSizesForRenderedText()
    {
        QStandardItemModel model(1, 2);
        model.setHeaderData(0, Qt::Horizontal, QStringLiteral("cd/m<sup>2</sup>"));
        // This section has a size hint and no title, so its width must come out as the hinted 77
        // without any measuring.
        model.setHeaderData(1, Qt::Horizontal, QSize(77, 20), Qt::SizeHintRole);
        QTableView view;
        auto *header = new HTMLHeaderView(Qt::Horizontal, &view);
        view.setHorizontalHeader(header);
        view.setModel(&model);
        // Without this mode the sections would keep the default width and
        // sectionSizeFromContents() would not decide their size.
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // Sized for "cd/m2", not for the markup.
        const QFontMetrics metrics(header->font());
        const int markup = metrics.horizontalAdvance(QStringLiteral("cd/m<sup>2</sup>"));
        // Polls while events are processed, as the sections may get their final size only after
        // the window is exposed.
        QTRY_VERIFY(header->sectionSize(0) > 0);
        QVERIFY2(header->sectionSize(0) < markup,
                 qPrintable(QStringLiteral("%1 vs %2").arg(header->sectionSize(0)).arg(markup)));
        QCOMPARE(header->sectionSize(1), 77);

        // The superscript is drawn: no markup characters.
        QStandardItemModel plain(1, 1);
        plain.setHeaderData(0, Qt::Horizontal, QStringLiteral("cd/m2"));
        const QImage withMarkup = header->grab().toImage();
        view.setModel(&plain);
        const QImage withoutMarkup = header->grab().toImage();
        QVERIFY(differingPixels(withMarkup, withoutMarkup) > 0);
    }

    // A row title is drawn whole (in the bold face the header paints): the
    // header sized by itself shows as much of it as one given ample room.
    void htmlHeaderShowsTheWholeTitle_data()
    {
        // Qt Test pairs this function with the test of the same name by the _data suffix and runs
        // that test once for each row.
        QTest::addColumn<QString>("title");
        QTest::newRow("luminance") << QStringLiteral("Luminance (cd/m<sup>2</sup> = nits)");
        QTest::newRow("foot-lamberts") << QStringLiteral("Luminance (fL)");
        QTest::newRow("plain") << QStringLiteral("Illuminance (lux)");
    }

    void htmlHeaderShowsTheWholeTitle()
    {
        QFETCH(QString, title);
        // Builds a new view on each call, so no size carries over from one measurement to the
        // next, and returns the ink found in the first row's header.
        auto inkOfTitle = [&](int extraWidth) {
            QStandardItemModel model(2, 1);
            model.setHeaderData(0, Qt::Vertical, title);
            model.setHeaderData(1, Qt::Vertical, QStringLiteral("x"));
            QTableView view;
            auto *header = new HTMLHeaderView(Qt::Vertical, &view);
            view.setVerticalHeader(header);
            view.setModel(&model);
            // The hint is read after the model is set, so it already allows for the title and the
            // extra width is spare room.
            if (extraWidth > 0)
                header->setMinimumWidth(header->sizeHint().width() + extraWidth);
            view.resize(600, 200);
            view.show();
            // QVERIFY cannot be used in a lambda that returns a value. The -1 still fails the
            // test: as roomy it is not above 0, and as sized it differs from a positive roomy.
            if (!QTest::qWaitForWindowExposed(&view))
                return -1;
            const QImage picture = header->grab().toImage();
            // Limited to the first section, so the "x" of the second row is not counted.
            return inkPixels(picture,
                             QRect(0, header->sectionViewportPosition(0), picture.width(),
                                   header->sectionSize(0)));
        };
        const int sized = inkOfTitle(0);
        const int roomy = inkOfTitle(200);
        QVERIFY(roomy > 0);
        // A title cut off at the edge would lose dark pixels and give a smaller count than the
        // roomy one.
        QCOMPARE(sized, roomy);
    }

    void richTextDelegate()
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("<b>bold</b> text"));
        QTableView view;
        // setItemDelegate() does not take ownership, so the delegate can be a local object.
        HTMLStyledItemDelegate delegate;
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        view.resize(300, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QStyleOptionViewItem option;
        // The width of 300 is what sizeHint() wraps at. The font is the view's own, so the hint
        // and the markup width below are measured in the same face.
        option.rect = QRect(0, 0, 300, 30);
        option.font = view.font();
        const QSize hint = delegate.sizeHint(option, model.index(0, 0));
        const int markupWidth
            = QFontMetrics(view.font()).horizontalAdvance(QStringLiteral("<b>bold</b> text"));
        QVERIFY(hint.width() > 0);
        QVERIFY(hint.width() < markupWidth);
        // A selected row takes the branch of paint() that uses the highlighted text colour.
        view.selectRow(0);
        QVERIFY(!view.viewport()->grab().isNull());
    }

    void hierarchicalHeaderSpansParents()
    {
        // Declared before the view and so destroyed after it, which keeps the header model alive
        // for as long as the header can use it.
        GroupedTableModel model;
        buildHeaders(model.headers);
        model.setColumnCount(3);
        model.setRowCount(2);
        QTableView view;
        auto *header = new HierarchicalHeaderView(Qt::Horizontal, &view);
        view.setHorizontalHeader(header);
        view.setModel(&model);
        QCOMPARE(header->headerModel(), &model.headers);
        view.resize(500, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // Two rows of cells: the header is taller than a plain one.
        QHeaderView plain(Qt::Horizontal);
        plain.setModel(&model);
        QVERIFY(header->sizeHint().height() > plain.sizeHint().height());

        // Resizing the second leaf repaints the first under the same parent.
        const QImage before = header->grab().toImage();
        // Section 1 is "y". Widening it by 60 also widens "Colour", whose cell reaches over "x",
        // so the strip above and in section 0 must change although that section keeps its width.
        header->resizeSection(1, header->sectionSize(1) + 60);
        QCoreApplication::processEvents();
        const QImage after = header->grab().toImage();
        const int firstWidth = header->sectionSize(0);
        // Cropped to section 0, since the resized section and those after it would differ in any
        // case.
        QVERIFY(differingPixels(before.copy(0, 0, firstWidth, before.height()),
                                after.copy(0, 0, firstWidth, after.height()))
                > 0);
    }

    void hierarchicalWithoutHeaderModelIsPlain()
    {
        // A plain QStandardItemModel returns no data for the invalid index, so the header finds no
        // header model and must be as high as an ordinary one.
        QStandardItemModel model(2, 3);
        model.setHeaderData(0, Qt::Horizontal, QStringLiteral("A"));
        HierarchicalHeaderView header(Qt::Horizontal);
        header.setModel(&model);
        QVERIFY(!header.headerModel());
        QHeaderView plain(Qt::Horizontal);
        plain.setModel(&model);
        QCOMPARE(header.sizeHint().height(), plain.sizeHint().height());
    }

    void checkedHeaderToggles()
    {
        QStandardItemModel model(2, 3);
        QTableView view;
        auto *header = new CheckedHeaderView(Qt::Horizontal, &view);
        view.setHorizontalHeader(header);
        view.setModel(&model);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(header->sectionsClickable());

        QSignalSpy toggled(header, &CheckedHeaderView::toggled);
        // Five pixels in from the section's left edge, while the box is expected in the middle of
        // its rectangle: a click beside the box has to toggle too.
        const QPoint first(header->sectionViewportPosition(0) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.last().at(0).toBool(), true);
        QVERIFY(header->isChecked());

        // Another section selects its column as usual.
        const QPoint second(header->sectionViewportPosition(1) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, second);
        QCOMPARE(toggled.count(), 1);
        QVERIFY(view.selectionModel()->isColumnSelected(1, QModelIndex()));

        // The header is already checked, so setting the same state must not emit; only the change
        // to false brings the count to 2.
        header->setChecked(true);
        QCOMPARE(toggled.count(), 1);
        header->setChecked(false);
        QCOMPARE(toggled.count(), 2);

        // The header is unchecked at this point, so if the click or setChecked() still worked, it
        // would show in both the count and the state.
        header->setEnabled(false);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        header->setChecked(true);
        QCOMPARE(toggled.count(), 2);
        QVERIFY(!header->isChecked());

        const QRect box = header->checkBoxRect(QRect(0, 0, 100, 30));
        // QRect::center() rounds down: for the whole rectangle it gives (0 + 99) / 2 = 49 and (0 +
        // 29) / 2 = 14, so one pixel of tolerance is needed.
        QVERIFY(qAbs(box.center().x() - 50) <= 1);
        QVERIFY(qAbs(box.center().y() - 15) <= 1);
    }
};

VISTREL_TEST(TestHeaderViews)
#include "tst_headerviews.moc"

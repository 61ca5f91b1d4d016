// Renders every visible widget of the library into a PNG in the build tree
// (screenshots/ next to the test binary's sources) for a person to look at.

#include <testsupport/testregistry.h>
#include <utils/application/dockingmainwindow.h>
#include <utils/fields/ipctrl.h>
#include <utils/style/rizuvivastylehelper.h>
#include <utils/views/checkedheaderview.h>
#include <utils/views/hierarchicalheaderview.h>
#include <utils/views/htmlheaderview.h>
#include <utils/views/htmlstyleditemdelegate.h>
#include <utils/widgets/actionbutton.h>
#include <utils/widgets/animatedtoolbutton.h>
#include <utils/widgets/checkcombobox.h>
#include <utils/widgets/clickablelabel.h>
#include <utils/widgets/collapsibleframe.h>
#include <utils/widgets/ctkdoublerangeslider.h>
#include <utils/widgets/ctkrangeslider.h>
#include <utils/widgets/elidedlabel.h>
#include <utils/widgets/elidedtextframe.h>
#include <utils/widgets/groupbox.h>
#include <utils/widgets/lineframe.h>
#include <utils/widgets/panewidget.h>
#include <utils/widgets/popupwidget.h>
#include <utils/widgets/skinnysplitter.h>
#include <utils/widgets/slider.h>
#include <utils/widgets/slidingstackedwidget.h>
#include <utils/widgets/splitbutton.h>
#include <utils/widgets/toolbarspacer.h>
#include <utils/widgets/toolbarwidget.h>
#include <utils/widgets/treecombobox.h>

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOption>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A table model that carries a second model describing its grouped header. The header model is
// handed out through data(), so no extra interface is needed between model and header view.
class ScreenshotsGroupedTableModel : public QStandardItemModel
{
public:
    // Top-level items are header groups and their children the columns below them. It is held by
    // value, so the pointer data() gives out is good only while this table model lives.
    QStandardItemModel headers;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // No cell has an invalid index, so this query cannot clash with cell data. data() is const
        // and makes the member const too, hence the const_cast to get a plain QObject pointer into
        // the variant.
        if (!index.isValid() && role == Qt::UserRole)
            return QVariant::fromValue<QObject *>(const_cast<QStandardItemModel *>(&headers));
        return QStandardItemModel::data(index, role);
    }
};

// Gives the painting helpers of RizuvivaStyleHelper a widget to appear on, since they draw with a
// painter and have no widget of their own.
class ArrowStrip : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The gradient fills the whole strip, so it has to come before the arrows or it would
        // cover them.
        Utils::RizuvivaStyleHelper::horizontalGradient(&painter, rect(), rect());
        const QStyle::PrimitiveElement elements[]
            = { QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                QStyle::PE_IndicatorArrowLeft, QStyle::PE_IndicatorArrowRight };
        for (int i = 0; i < 4; ++i) {
            QStyleOption option;
            // initFrom() also sets the rectangle to the whole widget, so the arrow's own rectangle
            // must be assigned after it.
            option.initFrom(this);
            // Squares of 20 pixels with gaps of 10: they start at x = 10, 40, 70 and 100, so the
            // strip needs 120 pixels to show all four.
            option.rect = QRect(10 + i * 30, 2, 20, 20);
            Utils::RizuvivaStyleHelper::drawArrow(elements[i], &painter, &option);
        }
    }
};

} // namespace

// Each slot puts together a small page of widgets with sample content and passes it to save(),
// which does the rendering and the checks. The one thing the slots share is the output directory,
// which initTestCase() sets before QTest runs any of them.
class TestScreenshots : public QObject
{
    Q_OBJECT

    QDir m_dir;

    // Shows the widget at the given size, writes its picture as name.png and checks that it is not
    // blank. A failing QVERIFY returns from this helper only: the test is marked as failed, but
    // the calling slot carries on after its save() call. Names must differ between slots, or a
    // later picture replaces an earlier one.
    void save(QWidget *widget, const QString &name, const QSize &size)
    {
        widget->resize(size);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        // Lets pending layout and paint events run, so that the picture shows the settled widget.
        QCoreApplication::processEvents();
        // grab() renders the widget and its children into a pixmap rather than copying the screen,
        // so windows lying over it do not show up.
        const QPixmap shot = widget->grab();
        QVERIFY(!shot.isNull());
        const QString path = m_dir.filePath(name + QStringLiteral(".png"));
        // Written before the check for a flat colour, so a picture that fails that check is still
        // there to be looked at.
        QVERIFY2(shot.save(path), qPrintable(path));
        // Something was drawn: the picture is not one flat colour.
        const QImage image = shot.toImage();
        const QRgb first = image.pixel(0, 0);
        // Compares every second pixel of every second row with the top left one and stops at the
        // first difference. A single differing sample is enough, so this catches an empty picture,
        // not a wrong one.
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 2)
            for (int x = 0; x < image.width() && !varied; x += 2)
                varied = image.pixel(x, y) != first;
        QVERIFY2(varied, qPrintable(name));
    }

private slots:
    void initTestCase()
    {
        m_dir = QDir(QStringLiteral(TEST_BINARY_DIR));
        // mkpath() also succeeds when the directory is there from an earlier run. It has to come
        // before cd(), which fails on a directory that does not exist.
        QVERIFY(m_dir.mkpath(QStringLiteral("screenshots")));
        QVERIFY(m_dir.cd(QStringLiteral("screenshots")));
    }

    void toolBarWidget()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *bar = new Utils::ToolBarWidget(&page, QStringLiteral("MEASUREMENTS"), 24, true);
        // Created without a parent, as the bar receives it through setWidgetLayout() just below.
        auto *content = new QVBoxLayout;
        content->addWidget(new QTextEdit(QStringLiteral("Panel contents")));
        bar->setWidgetLayout(content);
        // Added ahead of the action, so the spacer comes before Export in the bar.
        bar->addWidget(new Utils::ToolBarSpacer);
        bar->addAction(new QAction(QStringLiteral("Export"), bar));
        // Export has a text but no icon, so the text is what the button should draw.
        bar->toolbar()->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(bar);
        auto *link = new ClickableLabel(QStringLiteral("<u>clickable label</u>"));
        layout->addWidget(link);
        save(&page, QStringLiteral("toolbarwidget"), QSize(360, 200));
    }

    void paneWidget()
    {
        Utils::PaneWidget panes;
        panes.setToolButtonStyle(Qt::ToolButtonTextOnly);
        panes.addPane(new QLabel(QStringLiteral("Setup pane")), QStringLiteral("Setup"));
        panes.addPane(new QLabel(QStringLiteral("Corrections pane")),
                      QStringLiteral("Corrections"));
        auto *third = new QWidget;
        auto *lines = new QVBoxLayout(third);
        lines->addWidget(new QLabel(QStringLiteral("Above the line")));
        lines->addWidget(new LineFrame(Qt::Horizontal));
        lines->addWidget(new QLabel(QStringLiteral("Below the line")));
        panes.addPane(third, QStringLiteral("Lines"));
        // Indexes start at 0, so this opens the third pane, the one with the LineFrame; the first
        // two hold just a label each.
        panes.setCurrentIndex(2);
        save(&panes, QStringLiteral("panewidget"), QSize(320, 160));
    }

    void popupWidget()
    {
        auto *popup = new PopupWidget;
        auto *layout = new QVBoxLayout(popup);
        layout->addWidget(new QLabel(QStringLiteral("Settings pop-up")));
        layout->addWidget(new QPushButton(QStringLiteral("Apply")));
        save(popup, QStringLiteral("popupwidget"), QSize(180, 90));
        // Reached even when a check in save() fails, so the pop-up does not stay open over the
        // windows of later tests.
        popup->close();
    }

    void splitterAndStyle()
    {
        Utils::SkinnySplitter splitter(Qt::Horizontal);
        splitter.addWidget(new QTextEdit(QStringLiteral("Sidebar")));
        // A vertical splitter nested in a horizontal one puts handles of both directions into the
        // same picture.
        Utils::SkinnySplitter *inner = new Utils::SkinnySplitter(Qt::Vertical);
        // Set before save() paints anything, as ArrowStrip draws through this same helper class.
        Utils::RizuvivaStyleHelper::setBaseColor(QColor(0x66, 0x66, 0x99));
        inner->addWidget(new ArrowStrip);
        inner->addWidget(new QTextEdit(QStringLiteral("Table")));
        splitter.addWidget(inner);
        save(&splitter, QStringLiteral("skinnysplitter"), QSize(360, 200));
    }

    void headerViews()
    {
        // Declared before the page, so it is destroyed after it: the header view is gone before
        // the header model it was given.
        ScreenshotsGroupedTableModel model;
        auto *colour = new QStandardItem(QStringLiteral("Chromaticity"));
        // The group spans two columns, x and y. With the single Lv beside it that makes three
        // leaves, matching the three columns of the table below.
        colour->setColumnCount(2);
        colour->setChild(0, 0, new QStandardItem(QStringLiteral("x")));
        colour->setChild(0, 1, new QStandardItem(QStringLiteral("y")));
        model.headers.setItem(0, 0, colour);
        model.headers.setItem(0, 1, new QStandardItem(QStringLiteral("Lv")));
        model.setColumnCount(3);
        model.setRowCount(3);
        // The digits after the point are row and column, so the cell in row 1, column 2 reads 0.12
        // and a misplaced cell is easy to spot.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("0.%1%2").arg(r).arg(c)));
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *hierarchical = new QTableView;
        // The header is installed first, so setModel() on the view passes the model on to it as
        // well.
        hierarchical->setHorizontalHeader(new HierarchicalHeaderView(Qt::Horizontal, hierarchical));
        hierarchical->setModel(&model);
        layout->addWidget(hierarchical);

        QStandardItemModel html(2, 3);
        html.setHeaderData(0, Qt::Horizontal, QStringLiteral("E<sub>v</sub> (lx)"));
        html.setHeaderData(1, Qt::Horizontal, QStringLiteral("L<sub>v</sub> (cd/m<sup>2</sup>)"));
        html.setHeaderData(2, Qt::Horizontal, QStringLiteral("Name"));
        // The one cell with content, there to show the delegate rendering markup next to the
        // header doing the same.
        html.setItem(0, 2, new QStandardItem(QStringLiteral("<b>bold</b> and <i>italic</i>")));
        auto *htmlView = new QTableView;
        htmlView->setHorizontalHeader(new HTMLHeaderView(Qt::Horizontal, htmlView));
        // A view does not take ownership of its delegate, so the delegate gets the view as its
        // parent.
        htmlView->setItemDelegate(new HTMLStyledItemDelegate(htmlView));
        htmlView->setModel(&html);
        // Columns take the width their content asks for, so that the long unit in the second
        // header is not cut off.
        htmlView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        layout->addWidget(htmlView);

        QStandardItemModel checked(2, 3);
        auto *checkedView = new QTableView;
        auto *checkedHeader = new CheckedHeaderView(Qt::Horizontal, checkedView);
        checkedView->setHorizontalHeader(checkedHeader);
        checkedView->setModel(&checked);
        // Called once the model has given the header its sections, so the picture shows the ticked
        // state.
        checkedHeader->setChecked(true);
        layout->addWidget(checkedView);
        save(&page, QStringLiteral("headerviews"), QSize(420, 420));
    }

    void comboBoxes()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *check = new CheckComboBox;
        check->addItems({ QStringLiteral("XYZ"), QStringLiteral("Lv"), QStringLiteral("CCT") });
        check->setDefaultText(QStringLiteral("Nothing selected"));
        // Two entries that are not neighbours, leaving out Lv in the middle, so the picture shows
        // how a partial selection is written.
        check->setCheckedItems({ QStringLiteral("XYZ"), QStringLiteral("CCT") });
        layout->addWidget(check);
        // The counterpart of the box above: nothing is checked here, the case the default text is
        // for.
        auto *empty = new CheckComboBox;
        empty->addItems({ QStringLiteral("A") });
        empty->setDefaultText(QStringLiteral("Nothing selected"));
        layout->addWidget(empty);
        auto *tree = new TreeComboBox;
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("Tree item")));
        tree->setModel(&model);
        layout->addWidget(tree);
        save(&page, QStringLiteral("comboboxes"), QSize(240, 120));
    }

    void labelsAndFrames()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *elided = new Utils::ElidedLabel;
        // Far wider than the 240 pixel page, so the label has to shorten it.
        elided->setText(QStringLiteral("A very long reference lamp name that does not fit"));
        layout->addWidget(elided);
        auto *frame = new Utils::ElidedTextFrame;
        frame->setFrameShape(QFrame::Box);
        // Keeps the frame from being squeezed flat by the layout, yet leaves too little height to
        // count on the whole text fitting.
        frame->setMinimumHeight(40);
        frame->setText(QStringLiteral(
            "Wrapped text over as many lines as fit, and the last one is elided when "
            "there is more text than room in the frame."));
        layout->addWidget(frame);
        // Starts without a parent; adding it to the layout makes the page its owner.
        auto *collapsible = new CollapsibleFrame(nullptr, QStringLiteral("Collapsible frame"));
        collapsible->addWidget(new QLabel(QStringLiteral("Content of the frame")));
        layout->addWidget(collapsible);
        auto *group = new GroupBox(QStringLiteral("Group box"));
        auto *groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(new QLabel(QStringLiteral("Inside the group")));
        layout->addWidget(group);
        save(&page, QStringLiteral("labels"), QSize(240, 260));
    }

    void buttonsAndSliders()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        // Owned by the page, so the action lives as long as the button that shows it.
        auto *action = new QAction(QStringLiteral("Action button"), &page);
        auto *actionButton = new ActionButton;
        actionButton->setAction(action);
        layout->addWidget(actionButton);
        auto *split = new SplitButton;
        split->setText(QStringLiteral("Split button"));
        // Setting a menu on a button does not hand over ownership, so the menu is made a child of
        // the button. It is never opened here, so the picture shows the closed state.
        auto *menu = new QMenu(split);
        menu->addAction(QStringLiteral("More"));
        split->setMenu(menu);
        layout->addWidget(split);
        auto *animated = new AnimatedToolButton;
        animated->setText(QStringLiteral("Animated"));
        layout->addWidget(animated);

        auto *inRange = new Utils::Slider;
        inRange->setOrientation(Qt::Horizontal);
        inRange->setRange(0, 100);
        inRange->setMinimum(0);
        inRange->setMaximum(100);
        inRange->setRange(30, 70);
        // 50 lies between 30 and 70, the case of a value within the displayed range.
        inRange->setValue(50);
        inRange->setDisplayRange(true);
        layout->addWidget(inRange);
        auto *outOfRange = new Utils::Slider;
        outOfRange->setOrientation(Qt::Horizontal);
        outOfRange->setMaximum(100);
        outOfRange->setRange(30, 70);
        // 85 lies above 70 but below the maximum of 100, so the two sliders show the inside and
        // outside cases one above the other.
        outOfRange->setValue(85);
        outOfRange->setDisplayRange(true);
        layout->addWidget(outOfRange);

        auto *range = new ctkRangeSlider(Qt::Horizontal);
        // The range goes first, as ctkRangeSlider clamps values to the range in force when they
        // are set.
        range->setRange(0, 100);
        range->setValues(25, 60);
        layout->addWidget(range);
        auto *doubleRange = new ctkDoubleRangeSlider;
        doubleRange->setRange(380, 1080);
        doubleRange->setValues(400, 780);
        layout->addWidget(doubleRange);

        auto *ip = new IPCtrl;
        // Each octet is a field of its own, filled by index. The texts have one or three digits,
        // so both short and full fields can be seen.
        ip->octet(0)->setText(QStringLiteral("192"));
        ip->octet(1)->setText(QStringLiteral("168"));
        ip->octet(2)->setText(QStringLiteral("0"));
        ip->octet(3)->setText(QStringLiteral("7"));
        layout->addWidget(ip);
        save(&page, QStringLiteral("buttonsandsliders"), QSize(260, 330));
    }

    void slidingStack()
    {
        SlidingStackedWidget stack;
        stack.addWidget(new QLabel(QStringLiteral("First page")));
        stack.addWidget(new QLabel(QStringLiteral("Second page")));
        // No page change is started, so the picture shows the stack at rest on its first page, not
        // halfway through a slide.
        save(&stack, QStringLiteral("slidingstackedwidget"), QSize(200, 80));
    }

    void dockingMainWindow()
    {
        DockingMainWindow window;
        window.setCentralWidget(new QTextEdit(QStringLiteral("Workspace")));
        auto *left = new QLabel(QStringLiteral("Sidebar panel"));
        // Name and title are given before addDockForWidget() gets the panel, so they are already
        // there when the dock is made.
        left->setObjectName(QStringLiteral("Sidebar"));
        left->setWindowTitle(QStringLiteral("Sidebar"));
        // The inner call runs first and makes the dock; addDockWidget() then puts it into its
        // area.
        window.addDockWidget(Qt::LeftDockWidgetArea, window.addDockForWidget(left));
        auto *bottom = new QLabel(QStringLiteral("Log panel"));
        bottom->setObjectName(QStringLiteral("Log"));
        bottom->setWindowTitle(QStringLiteral("Log"));
        window.addDockWidget(Qt::BottomDockWidgetArea, window.addDockForWidget(bottom));
        // Unlocked before the picture is taken, so the docks appear in their unlocked state.
        window.setLocked(false);
        save(&window, QStringLiteral("dockingmainwindow"), QSize(420, 280));
    }
};

VISTREL_TEST(TestScreenshots)
#include "tst_screenshots.moc"

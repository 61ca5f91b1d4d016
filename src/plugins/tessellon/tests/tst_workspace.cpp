/*
 * Tests the pattern workspace as a whole: the application object and its managers, adding,
 * selecting and removing patterns, the dialogs of the pattern list, and how the delegate sizes and
 * paints a row. Most tests build a Rig, act on the workspace or its list, and then check that
 * selection, display widget, side bar and list model agree. initTestCase() has to run first,
 * because the later tests expect the on/off pattern to be available under its identifier. The
 * painting tests compare pixels of images, so their offsets are tied to the delegate's layout.
 */
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/workspacemanager.h>
#include <tessellon/internal/patternselectordelegate.h>
#include <tessellon/onoffpattern.h>
#include <tessellon/patternlistwidget.h>
#include <tessellon/patternmanager.h>
#include <tessellon/patternsapplication.h>
#include <tessellon/patternwidget.h>
#include <tessellon/patternworkspace.h>
#include <tessellon/responsetimepatternfactory.h>
#include <tessellon/sidebarwidget.h>
#include <tessellon/tessellonplugin.h>

#include <testsupport/dialoganswers.h>
#include <testsupport/formpicture.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/testregistry.h>

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolBar>

using namespace Tessellon;

namespace {

// The identifier passed to addPattern() and to the pattern manager's factory lookup.
QByteArray const OnOff = QByteArrayLiteral("Brenvale.Patterns.OnOff");

// Like the pictures of the settings tests, these are only kept for viewing: a failed write goes
// unnoticed.
void saveShot(QWidget *widget, QString const &name)
{
    QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
    widget->grab().save(QStringLiteral(TEST_BINARY_DIR "/screenshots/") + name);
}

// The first font of the application's family whose line height is the
// given one.
QFont fontOfHeight(int height)
{
    // Tries pixel sizes 4 to 59 of one family before going on to the next, since the same pixel
    // size gives different line heights in different families.
    for (QString const &family : QFontDatabase().families()) {
        QFont font(family);
        for (int pixels = 4; pixels < 60; ++pixels) {
            font.setPixelSize(pixels);
            if (QFontMetrics(font).height() == height)
                return font;
        }
    }
    // Nothing matched: the default font comes back, so a caller has to measure the height again,
    // as rowHeight() does.
    return QFont();
}

// A pattern application with the workspace shown in a window.
struct Rig
{
    Rig()
        : application(new PatternsApplication(nullptr))
        , workspace(new PatternWorkspace(application))
    {
        workspace->resize(900, 600);
        workspace->show();
    }
    // The workspace was built on the application, so it has to go first.
    ~Rig()
    {
        delete workspace;
        delete application;
    }
    // Looked up anew at each call instead of being stored, so a test holds no pointer of the rig's
    // across a change of the workspace.
    SidebarWidget *sidebar() const { return workspace->findChild<SidebarWidget *>(); }
    PatternListWidget *list() const { return workspace->findChild<PatternListWidget *>(); }
    QAbstractItemModel *model() const { return list()->listView()->model(); }

    // Has to stay declared before workspace: members are initialised in this order, and the
    // workspace's constructor is passed this pointer.
    PatternsApplication *application;
    PatternWorkspace *workspace;
};

} // namespace

class TestWorkspace : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function; a failure here keeps the others from
    // running.
    void initTestCase()
    {
        TessellonPlugin entry;
        QVERIFY(entry.initialize({}, nullptr));
        ResponseTimePatternFactory::LoadPatternFactory();
    }

    void applicationObject()
    {
        auto *const first = new PatternsApplication;
        QVERIFY(first->actionManager() && first->meterManager() && first->workspaceManager());
        QVERIFY(first->referenceManager() && first->lightSourceManager());
        QVERIFY(first->colorProfileManager() && first->activityManager());
        QVERIFY(first->measurementManager() && first->patternManager());
        // These managers are not provided by this application, so code that uses them through it
        // has to expect null.
        QVERIFY(!first->userCorrectionManager() && !first->colorFilterManager());
        QVERIFY(!first->loggingManager() && !first->daqManager() && !first->lampManager());
        QVERIFY(!first->editorManager());
        QVERIFY(first->settings(QSettings::UserScope));
        // Both scopes yield the same settings object; there is no separate system-wide one.
        QCOMPARE(first->settings(QSettings::SystemScope), first->settings(QSettings::UserScope));
        QCOMPARE(first->patternManager()->factory(OnOff) != nullptr, true);

        // An active workspace without an open meter or measurement type:
        // nothing to capture, and capture() leaves the workspace alone.
        PatternWorkspace workspace(first);
        first->workspaceManager()->activateWorkspace(&workspace);
        QVERIFY(!first->canCapture());
        first->capture();
        QVERIFY(workspace.patterns().isEmpty());

        delete first;
        // Another one builds managers of its own.
        PatternsApplication second;
        QVERIFY(second.meterManager() && second.meterManager()->meters().isEmpty());
    }

    // The workspace with its side bar as it is laid out: its picture (every
    // widget with its texts, geometry, visibility, size hints and layouts,
    // then the focus chain) equals the stored one in forms/, whether its
    // forms are written in code or in designer files.
    void formStaysAsStored()
    {
        PatternsApplication application(nullptr);
        // Declared after the application, so it is destroyed before it.
        PatternWorkspace workspace(&application);
        QString difference;
        // The stored picture includes geometry, so the size given here is part of what is
        // compared: another size needs another stored file.
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     &workspace, QSize(900, 600),
                     QStringLiteral(TEST_SOURCE_DIR "/tests/forms/workspace.txt"), &difference),
                 qPrintable(difference));
    }

    void addingSelectsTheFirstPattern()
    {
        Rig rig;
        QCOMPARE(rig.workspace->identifier(), QByteArray("Patterns.Workspace"));
        QVERIFY(rig.workspace->saveState().isEmpty());
        QVERIFY(!rig.sidebar()->settingsWidget());
        QCOMPARE(rig.model()->rowCount(), 0);
        QVERIFY(!rig.workspace->selectedPattern());

        QSignalSpy added(rig.workspace, &PatternWorkspace::patternAdded);
        QSignalSpy selected(rig.workspace, &PatternWorkspace::selectedPatternChanged);
        // An unknown identifier makes addPattern() return false without announcing anything.
        QVERIFY(!rig.workspace->addPattern("Brenvale.Patterns.None"));
        QCOMPARE(added.count(), 0);

        // Without this check, a spy that failed to connect would also have explained the count of
        // 0 above.
        QVERIFY(added.isValid());
        QVERIFY(rig.workspace->addPattern(OnOff));
        // The workspace was empty, so the added pattern becomes the selected one by itself, with
        // one signal and a display and settings widget to go with it.
        PatternPtr const first = rig.workspace->selectedPattern();
        QVERIFY(first);
        QCOMPARE(added.count(), 1);
        QCOMPARE(selected.count(), 1);
        auto *display = qobject_cast<PatternWidget *>(rig.workspace->displayWidget());
        QVERIFY(display);
        QCOMPARE(display->pattern(), first);
        QVERIFY(rig.sidebar()->settingsWidget());
        QCOMPARE(rig.model()->rowCount(), 1);
        QCOMPARE(rig.model()->index(0, 0).data(Qt::UserRole + 1).toString(), first->name());
        // Selected through the rebuild, but not yet marked in the list.
        QVERIFY(rig.list()->listView()->selectionModel()->selectedIndexes().isEmpty());

        // A further pattern joins the end of the list and leaves the selection and the running
        // display alone. After this add the list does mark the row of the selected pattern.
        QVERIFY(rig.workspace->addPattern(OnOff));
        QCOMPARE(rig.workspace->patterns().size(), 2);
        QCOMPARE(rig.workspace->selectedPattern(), first);
        QCOMPARE(rig.workspace->displayWidget(), display);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(rig.model()->rowCount(), 2);
        QVERIFY(rig.list()->listView()->selectionModel()->isRowSelected(0, QModelIndex()));

        // Selecting the selected pattern again keeps the running display.
        rig.workspace->setSelectedPattern(first);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(rig.workspace->displayWidget(), display);

        // Another selection replaces display and settings widgets.
        QPointer<QWidget> oldDisplay = display;
        QPointer<QWidget> oldSettings = rig.sidebar()->settingsWidget();
        // Both QPointers must be null right after the call. No event loop runs in between, so the
        // old widgets have to be deleted directly, not through deleteLater().
        rig.workspace->setSelectedPattern(rig.workspace->patterns().at(1));
        QVERIFY(!oldDisplay && !oldSettings);
        QVERIFY(rig.workspace->displayWidget() && rig.sidebar()->settingsWidget());

        rig.workspace->setFullScreen(true);
        // isHidden() tells that the widget itself was hidden. The isVisible() checks further down
        // also need shown parents, which holds because the rig shows the workspace.
        QVERIFY(rig.sidebar()->isHidden());
        QVERIFY(rig.workspace->findChild<QToolBar *>(QStringLiteral("ViewStatus"))->isHidden());
        rig.workspace->setFullScreen(false);
        QVERIFY(rig.sidebar()->isVisible());
        QVERIFY(rig.workspace->findChild<QToolBar *>(QStringLiteral("ViewStatus"))->isVisible());
        saveShot(rig.workspace, QStringLiteral("tessellon_workspace.png"));
    }

    void removingMovesTheSelection()
    {
        Rig rig;
        // Checks the model's consistency whenever it signals a change, so the inserts and removals
        // below are covered too; a violation is reported as a test failure.
        QAbstractItemModelTester tester(rig.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(rig.workspace->addPattern(OnOff));
        QVERIFY(rig.workspace->addPattern(OnOff));
        PatternPtr const first = rig.workspace->patterns().at(0);
        PatternPtr const second = rig.workspace->patterns().at(1);

        // Both signals write into one list, which keeps their order relative to each other; two
        // separate spies would only give counts.
        QStringList order;
        connect(rig.workspace, &PatternWorkspace::selectedPatternChanged, this,
                [&order] { order << QStringLiteral("selected"); });
        connect(rig.workspace, &PatternWorkspace::patternRemoved, this,
                [&order] { order << QStringLiteral("removed"); });
        // The removed pattern is the selected one, so the selection changes twice: to none, then
        // to the second pattern.
        QVERIFY(rig.workspace->removePattern(first));
        // The selection is cleared before the removal is announced; the
        // list, told first, then selects the remaining pattern.
        QCOMPARE(order, (QStringList { "selected", "selected", "removed" }));
        QCOMPARE(rig.workspace->selectedPattern(), second);
        QCOMPARE(rig.model()->rowCount(), 1);
        // A pattern that is no longer in the workspace is refused with false.
        QVERIFY(!rig.workspace->removePattern(first));

        // With the last pattern gone there is nothing to move the selection to, so display and
        // settings widgets go as well.
        QVERIFY(rig.workspace->removePattern(second));
        QVERIFY(!rig.workspace->selectedPattern());
        QVERIFY(!rig.workspace->displayWidget());
        QVERIFY(!rig.sidebar()->settingsWidget());
        QCOMPARE(rig.model()->rowCount(), 0);
    }

    // The user picks a row; the confirmed removal takes the pattern of the
    // current row, Cancel takes nothing.
    void confirmedRemoval()
    {
        // The question is held open until the test answers it.
        TestSupport::MessageBoxAnswers boxes(TestSupport::MessageBoxAnswers::Declined,
                                             TestSupport::MessageBoxAnswers::HoldOpened);
        Rig rig;
        QVERIFY(rig.workspace->addPattern(OnOff));
        QVERIFY(rig.workspace->addPattern(OnOff));
        PatternPtr const second = rig.workspace->patterns().at(1);
        QListView *const view = rig.list()->listView();
        // The row's rectangle and the click below need a window that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(rig.workspace));
        // visualRect() is in viewport coordinates, which is why the click goes to the viewport and
        // not to the view.
        QRect const row = view->visualRect(rig.model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(view->selectionModel()->currentIndex().row(), 1);

        // Returns while the question is still open, so the test can look at the box before
        // answering it.
        rig.list()->maybeRemovePattern();
        auto const *box = boxes.waitingOver(rig.list());
        QVERIFY(box);
        QCOMPARE(
            box->box.text,
            QStringLiteral("Are you sure you want to remove the pattern %1?").arg(second->name()));
        // Cancel leaves both patterns, and row 1 stays current for the second attempt.
        QVERIFY(boxes.answerWaiting(rig.list(), QMessageBox::Cancel));
        QCOMPARE(rig.workspace->patterns().size(), 2);

        rig.list()->maybeRemovePattern();
        QVERIFY(boxes.waitingOver(rig.list()));
        // Row 1 is removed although row 0 was added first; the remaining pattern then ends up both
        // selected in the workspace and marked in the list.
        QVERIFY(boxes.answerWaiting(rig.list(), QMessageBox::Ok));
        QCOMPARE(rig.workspace->patterns().size(), 1);
        QVERIFY(!rig.workspace->patterns().contains(second));
        QCOMPARE(rig.workspace->selectedPattern(), rig.workspace->patterns().at(0));
        QVERIFY(view->selectionModel()->isRowSelected(0, QModelIndex()));

        // Nothing selected in the list: no box.
        view->selectionModel()->clear();
        // Boxes are counted over the whole test, so the number before the call is kept and
        // compared.
        int const asked = boxes.count();
        rig.list()->maybeRemovePattern();
        QCOMPARE(boxes.count(), asked);
    }

    void screenButtonShowsTheScreenSettings()
    {
        Rig rig;
        QAction *const screen = rig.list()->screenAction();
        QVERIFY(!screen->isChecked());
        QVERIFY(rig.list()->screenSettings()->isHidden());
        // Each trigger flips the action: the first shows the screen settings, the second hides
        // them.
        screen->trigger();
        QVERIFY(rig.list()->screenSettings()->isVisible());
        saveShot(rig.list(), QStringLiteral("tessellon_patternlist_screen.png"));
        screen->trigger();
        QVERIFY(rig.list()->screenSettings()->isHidden());
    }

    // Add opens its dialog beside the list (the window goes on), window
    // modal, through the dialog seam.
    void addPatternDialog()
    {
        Rig rig;
        TestSupport::DialogAnswers dialogs;
        rig.list()->addPattern();
        QCOMPARE(dialogs.count(), 1);
        // The dialog was opened, not run in a loop of its own, so addPattern() has already
        // returned and the dialog is still up.
        QVERIFY(!dialogs.last().run);
        QCOMPARE(dialogs.last().title, QStringLiteral("Add Pattern"));
        QDialog *dialog = dialogs.last().dialog;
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), rig.list());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        auto *form = dialog->findChild<QDialog *>(QStringLiteral("Tessellon__AddPatternDialog"));
        QVERIFY(form);
        QCOMPARE(form->findChild<QComboBox *>(QStringLiteral("comboBox"))->count(), 0);
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("labelDescriptionValue"))->text(),
                 QStringLiteral("None."));
        saveShot(dialog, QStringLiteral("tessellon_addpattern.png"));
        // Becomes null once the dialog is deleted. QTRY_VERIFY below keeps processing events while
        // it waits, so a deletion that only happens after reject() is caught too.
        QPointer<QDialog> guard = dialog;
        dialog->reject();
        QTRY_VERIFY(!guard);
    }

    // The row is not the line height plus a fixed padding: from 13 to 20 the line grows by 7, the
    // row by 8.
    void rowHeight_data()
    {
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("rowHeight");
        QTest::newRow("13") << 13 << 42;
        QTest::newRow("20") << 20 << 50;
    }

    void rowHeight()
    {
        QFETCH(int, lineHeight);
        QFETCH(int, rowHeight);
        QFont const font = fontOfHeight(lineHeight);
        // fontOfHeight() fell back to the default font. The fonts depend on the machine, so the
        // row is skipped rather than failed.
        if (QFontMetrics(font).height() != lineHeight)
            QSKIP("no font of that line height here");
        Internal::PatternSelectorDelegate delegate;
        QStyleOptionViewItem option;
        option.font = font;
        // The width of 180 must come back unchanged, while the height of 10 must not matter: the
        // expected height follows from the font alone. The invalid index shows that the hint needs
        // no item data.
        option.rect = QRect(0, 0, 180, 10);
        QCOMPARE(delegate.sizeHint(option, QModelIndex()), QSize(180, rowHeight));
    }

    // The first row shows the icon at (left + 10, top + 14) and the header
    // "1. On/Off" in bold.
    void rowPainting()
    {
        Rig rig;
        QVERIFY(rig.workspace->addPattern(OnOff));
        QModelIndex const index = rig.model()->index(0, 0);
        QCOMPARE(index.data(Qt::UserRole + 1).toString(), QStringLiteral("On/Off"));
        QVERIFY(!index.data(Qt::UserRole + 2).value<QIcon>().isNull());
        // The model's roles as the tests use them: UserRole holds the pattern, + 1 its name, + 2
        // its icon and + 3 its description.
        QCOMPARE(index.data(Qt::UserRole).value<PatternPtr>(), rig.workspace->patterns().at(0));

        // Painted straight into an image, without a view, so that the row starts at exactly (0, 0)
        // and the pixel positions below can be worked out.
        QImage image(200, 60, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        Internal::PatternSelectorDelegate delegate;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 60);
        option.decorationSize = QSize(16, 16);
        option.font = QFont();
        option.palette.setColor(QPalette::Text, Qt::black);
        delegate.paint(&painter, option, index);
        // The painter has to let go of the image before it is saved and read.
        painter.end();
        QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
        image.save(QStringLiteral(TEST_BINARY_DIR "/screenshots/tessellon_row.png"));
        QPixmap const icon = index.data(Qt::UserRole + 2).value<QIcon>().pixmap(16, 16);
        // Converted to the format of the painted image so that the pixels can be compared
        // directly.
        QImage const expected = icon.toImage().convertToFormat(QImage::Format_ARGB32);
        // The icon's opaque pixels land 10 to the right and 14 down.
        int compared = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                QRgb const pixel = expected.pixel(x, y);
                // A partly transparent pixel is blended with the white background and would no
                // longer equal the icon's own colour.
                if (qAlpha(pixel) != 255)
                    continue;
                // The icon's pixel (0, 0) is expected at (10, 14) and its last one, (15, 15), at
                // (25, 29).
                QCOMPARE(QColor(image.pixel(10 + x, 14 + y)), QColor(pixel));
                ++compared;
            }
        }
        // An icon without a single opaque pixel would otherwise pass with nothing compared.
        QVERIFY(compared > 0);
        // Some dark header text right of x = 43 on the first line.
        bool text = false;
        // Both loops stop at the first dark pixel. The icon ends at x = 25, so it cannot be
        // mistaken for text here.
        for (int x = 43; x < 120 && !text; ++x) {
            for (int y = 0; y < 20 && !text; ++y)
                text = qGray(image.pixel(x, y)) < 100;
        }
        QVERIFY(text);
    }

    // A description wider than its row ends in an ellipsis rather than
    // stopping at the edge: what a narrow row shows is not the left part of
    // what a wide row shows. The row's tool tip holds the whole text.
    void longDescriptionIsElided()
    {
        Rig rig;
        QVERIFY(rig.workspace->addPattern(OnOff));
        QModelIndex const index = rig.model()->index(0, 0);
        QString const description = index.data(Qt::UserRole + 3).toString();
        QCOMPARE(description,
                 QStringLiteral("Timed On/Off Pattern to test response time of displays"));
        QCOMPARE(index.data(Qt::ToolTipRole).toString(), description);
        // The row as a list shows it, narrow and wide.
        auto showRow = [&rig](int width) {
            QListView view;
            // The view does not take ownership of its delegate or its model: the delegate lives as
            // long as this call, and the model stays with the rig.
            Internal::PatternSelectorDelegate delegate;
            view.setItemDelegate(&delegate);
            view.setModel(rig.model());
            // Without frame and scroll bar the viewport is as wide as the view, so the same x
            // means the same place in the narrow and the wide picture.
            view.setFrameShape(QFrame::NoFrame);
            view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            view.resize(width, 80);
            view.show();
            // A null image stands for a window that never appeared; the caller checks for it
            // before reading pixels.
            if (!QTest::qWaitForWindowExposed(&view))
                return QImage();
            return view.viewport()->grab().toImage();
        };
        QImage const narrow = showRow(200);
        QImage const wide = showRow(1000);
        QVERIFY(!narrow.isNull() && !wide.isNull());
        narrow.save(QStringLiteral(TEST_BINARY_DIR "/screenshots/tessellon_row_narrow.png"));
        // The description's line, below the header, right of the icon, and
        // short of the narrow row's end (where a cut text would stop too).
        int const top = QFontMetrics(QFont()).height() + 2;
        // With a line height of 13, for example, rows 15 to 41 are compared: 13 + 2 at the top,
        // and 42 as the end unless the picture is shorter.
        int const bottom = qMin(narrow.height(), 42);
        int differing = 0;
        int ink = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 43; x < narrow.width() - 8; ++x) {
                // The comparison adds 1 for each pixel that differs. Text merely cut at the edge
                // would be the same in both pictures up to there and leave this at 0.
                differing += narrow.pixel(x, y) != wide.pixel(x, y);
                // Anything slightly darker than white counts, so thin, smoothed strokes are found
                // too.
                ink += qGray(wide.pixel(x, y)) < 250;
            }
        }
        // Shows that the compared area really contains the description's text in the wide picture,
        // not just background.
        QVERIFY(ink > 0);
        QVERIFY(differing > 0);
    }
};

VISTREL_TEST(TestWorkspace)

#include "tst_workspace.moc"

/*
 * Tests the defaults and hooks of view and mode widgets. A counting view sits in a workspace that
 * records key presses, so a key the view uses shows in the view's counters and one it leaves alone
 * shows in the workspace's list. Further tests follow the visibility signal and the pause and
 * resume hooks, then read what a bare mode widget starts with.
 */
#include <corvane/testing/shelltesting.h>

#include <corvane/shell/imode.h>
#include <corvane/shell/imodewidget.h>
#include <corvane/workspace/iviewwidget.h>
#include <corvane/workspace/iworkspacewidget.h>

#include <testsupport/testregistry.h>

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Application;

namespace {

// A view that shows how often it was asked to copy and paste.
class CounterView : public IViewWidget
{
    Q_OBJECT

public:
    CounterView(QString const &name, IWorkspaceWidget *workspace)
        : IViewWidget(name, workspace)
    {
        setFocusPolicy(Qt::StrongFocus);
        // The layout respects this minimum, so the workspace gets at least this much room for the
        // picture.
        setMinimumSize(320, 120);
    }
    void copy() override
    {
        ++copies;
        // Schedules a repaint, so that the drawn text shows the new count.
        update();
    }
    void paste() override
    {
        ++pastes;
        update();
    }
    void onPaused() override { ++pauses; }
    void onResumed() override { ++resumes; }

    int copies = 0;
    int pastes = 0;
    int pauses = 0;
    int resumes = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(250, 250, 245));
        painter.setPen(Qt::darkBlue);
        // A one-pixel outline reaches one pixel past the rectangle's right and bottom edges: at a
        // width of 320 it would be drawn at x = 320, outside the view. One less puts it at 319.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawText(rect(), Qt::AlignCenter,
                         QStringLiteral("%1\ncopied %2 time(s), pasted %3 time(s)")
                             .arg(name())
                             .arg(copies)
                             .arg(pastes));
    }
};

// A workspace that notes the keys that reach it.
class KeyWorkspace : public IWorkspaceWidget
{
    Q_OBJECT

public:
    KeyWorkspace()
        : IWorkspaceWidget(nullptr)
    { }
    void serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const override { }
    void deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) override { }
    QList<int> keys;

protected:
    // Qt passes a key press on to the parent widget when the child ignores it, so a key noted here
    // was not used by the view.
    void keyPressEvent(QKeyEvent *event) override
    {
        // The modifier keys pressed on their own pass through every view.
        if (event->key() != Qt::Key_Control && event->key() != Qt::Key_Shift)
            keys << event->key();
    }
};

} // namespace

class tst_Views : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once, ahead of the other slots.
    void initTestCase() { ShellTesting::initializeFramework(); }

    void copyAndPasteKeys()
    {
        KeyWorkspace workspace;
        auto *layout = new QVBoxLayout(&workspace);
        auto *view = new CounterView(QStringLiteral("Spectrum"), &workspace);
        layout->addWidget(view);
        QCOMPARE(view->parentWidget(), &workspace);
        // IWorkspace is the second base of the widget and its subobject has its own address; the
        // cast gives both sides of the comparison one pointer type.
        QCOMPARE(view->workspace(), static_cast<IWorkspace *>(&workspace));
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        view->setFocus();

        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(view->copies, 2);
        QCOMPARE(view->pastes, 1);
        QVERIFY(workspace.keys.isEmpty());
        // Without a modifier the view has no use for X, so it is the one key the workspace notes.
        QTest::keyClick(view, Qt::Key_X);
        QCOMPARE(workspace.keys, QList<int> { Qt::Key_X });

        QImage picture(workspace.size(), QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it is filled before anything is rendered on it.
        picture.fill(Qt::white);
        workspace.render(&picture);
        QVERIFY(picture.save(ShellTesting::screenshotPath("view-copy-paste.png")));
    }

    void showingAndHiding()
    {
        KeyWorkspace workspace;
        auto *view = new CounterView("Chart", &workspace);
        // The spy is attached before the window is shown; otherwise the first of the three reports
        // would be missed.
        QSignalSpy visibility(view, &IViewWidget::visibilityChanged);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        view->hide();
        view->show();
        // Showing the workspace shows its child too, then come the explicit hide and show: true,
        // false, true.
        QCOMPARE(visibility.count(), 3);
        QCOMPARE(visibility.at(0).at(0).toBool(), true);
        QCOMPARE(visibility.at(1).at(0).toBool(), false);
        QCOMPARE(visibility.at(2).at(0).toBool(), true);
    }

    void pausingAndDefaults()
    {
        CounterView view("Table", nullptr);
        QVERIFY(!view.parentWidget());
        QVERIFY(!view.workspace());
        QCOMPARE(view.name(), QString("Table"));
        // Only a change of state may call a hook. This resume finds the view running, the second
        // pause finds it paused and the last resume finds it running again, which leaves one pause
        // and one resume counted.
        view.resume();
        view.pause();
        view.pause();
        QVERIFY(view.isPaused());
        view.resume();
        view.resume();
        QCOMPARE(view.pauses, 1);
        QCOMPARE(view.resumes, 1);
        QVERIFY(!view.canExportData());
        QVERIFY(view.saveState().isEmpty());
        QVERIFY(!view.restoreState("anything"));
        QVERIFY(view.createToolButtons().isEmpty());
        QVERIFY(!view.action());
        QAction action(nullptr);
        view.setAction(&action);
        QCOMPARE(view.action(), &action);
        view.setName("Renamed");
        QCOMPARE(view.name(), QString("Renamed"));
    }

    void modeDefaults()
    {
        // A bare mode refuses to open, save or capture, but does not stand in the way of closing.
        IModeWidget mode(nullptr);
        QVERIFY(mode.canClose());
        QVERIFY(!mode.canCapture());
        QVERIFY(!mode.open("x", nullptr, false));
        QVERIFY(!mode.save("x", nullptr));
        QVERIFY(mode.name().isEmpty());
        QVERIFY(mode.icon().isNull());
        QVERIFY(!mode.application());
        mode.setNumber(3);
        mode.setName("Inspect");
        QCOMPARE(mode.number(), 3);
        QCOMPARE(mode.name(), QString("Inspect"));
    }
};

// The moc file is included below because the classes with Q_OBJECT are declared in this source
// file and not in a header.
VISTREL_TEST(tst_Views)
#include "tst_views.moc"

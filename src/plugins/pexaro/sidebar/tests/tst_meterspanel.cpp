#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/sidebar/meterlistwidget.h>
#include <pexaro/sidebar/metersetupdialog.h>
#include <pexaro/sidebar/meterwidget.h>
#include <pexaro/sidebar/timedreadingswidget.h>

#include <colorimeter/virtualcolorimeter.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/devices/metersetupwidget.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <kvsimulator.h>
#include <meter/imeter.h>
#include <sondrel/meterlist/meterselectorstyleditemdelegate.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <utils/fields/typedfield.h>
#include <utils/style/sidebarliststyle.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <functional>

using namespace Pexaro;
using Sondrel::MeterSelectorStyledItemDelegate;

// The METERS panel over KV-900s from the meter plug-in's factory.
class TestMetersPanel : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    std::unique_ptr<PexaroTesting::Fixture> fixture;
    // The panels' questions, held open until the test answers them.
    std::unique_ptr<TestSupport::MessageBoxAnswers> questions;

    Application::MeterManager *meters() const { return fixture->application()->meterManager(); }
    static QListView *view(MeterWidget &panel)
    {
        return panel.findChild<QListView *>(QStringLiteral("MeterListView"));
    }
    static MeterSelectorStyledItemDelegate *delegate(MeterWidget &panel)
    {
        return qobject_cast<MeterSelectorStyledItemDelegate *>(view(panel)->itemDelegate());
    }
    static QAction *action(MeterWidget &panel, QString const &text)
    {
        for (QAction *a : panel.findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // A measurement on a worker thread, as a capture runs it.
    static QThread *measureLater(Meter::MeterPtr meter)
    {
        QThread *thread = QThread::create([meter] { meter->measure(); });
        thread->start();
        return thread;
    }
    // The panel shown at a sidebar's size: true once it is on the screen.
    static bool shownAtSidebarSize(MeterWidget &panel)
    {
        panel.resize(260, 240);
        panel.show();
        return QTest::qWaitForWindowExposed(&panel);
    }
    // The row of the list as the screen shows it.
    static QImage rowOnScreen(MeterWidget &panel, QListView *list, QRect const &row)
    {
        QWidget *window = panel.window();
        QImage const whole
            = window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
        return whole.copy(QRect(list->viewport()->mapTo(window, row.topLeft()), row.size()))
            .convertToFormat(QImage::Format_RGB32);
    }
    // Waits for the measurement's thread when the test leaves, however.
    struct Join
    {
        QThread *thread;
        ~Join() { thread->wait(); }
    };
    Meter::MeterPtr slowKV900(int delay)
    {
        Meter::MeterPtr meter = fixture->addKV900();
        auto *virtualMeter = qobject_cast<Colorimeter::VirtualColorimeter *>(meter.data());
        if (virtualMeter)
            virtualMeter->setMeasurementDelay(delay);
        return meter;
    }

private slots:
    void init()
    {
        fixture.reset(new PexaroTesting::Fixture);
        questions.reset(new TestSupport::MessageBoxAnswers(
            TestSupport::MessageBoxAnswers::Declined, TestSupport::MessageBoxAnswers::HoldOpened));
        SidebarTesting::loadMeterFactories();
    }
    void cleanup()
    {
        questions.reset();
        fixture.reset();
    }

    void listsMetersWithTheirState()
    {
        MeterWidget panel(fixture->application());
        QAbstractItemModelTester tester(view(panel)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(panel.title(), QStringLiteral("METERS"));
        Meter::MeterPtr first = fixture->addKV900();
        Meter::MeterPtr second = fixture->addKV900();
        QVERIFY(first && second);
        QAbstractItemModel *model = view(panel)->model();
        QCOMPARE(model->rowCount(), 2);
        QString const serial = QString::fromLatin1(first->serialNumber());
        QString const name
            = serial.isEmpty() ? QStringLiteral("KV-900") : QStringLiteral("KV-900 - ") + serial;
        QCOMPARE(model->index(0, 0).data(Qt::UserRole + 1).toString(), name);
        QVERIFY(!model->index(0, 0).data(Qt::UserRole + 4).toString().isEmpty());
        QTRY_COMPARE(model->index(0, 0).data(Qt::UserRole + 2).toInt(), first->isOpen() ? 1 : 0);
        // The selected meter is the selected row, both ways.
        QCOMPARE(meters()->selectedMeter(), second);
        QVERIFY(view(panel)->selectionModel()->isRowSelected(1, QModelIndex()));
        QTest::mouseClick(view(panel)->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view(panel)->visualRect(model->index(0, 0)).center());
        QCOMPARE(meters()->selectedMeter(), first);
        QTest::mouseClick(view(panel)->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view(panel)->visualRect(model->index(0, 0)).center());
        QVERIFY(!meters()->selectedMeter());

        first->close();
        QTRY_COMPARE(model->index(0, 0).data(Qt::UserRole + 2).toInt(), 0);
        panel.resize(260, 240);
        panel.show();
        QVERIFY(SidebarTesting::saveScreenshot(&panel, QStringLiteral("meters")));
    }

    void busyMetersTurnTheirIconUntilAllAreDone()
    {
        MeterWidget panel(fixture->application());
        Meter::MeterPtr a = slowKV900(600);
        Meter::MeterPtr b = slowKV900(1200);
        QTRY_VERIFY(a->isOpen() && b->isOpen());
        QAbstractItemModel *model = view(panel)->model();
        std::unique_ptr<QThread> first(measureLater(a));
        std::unique_ptr<QThread> second(measureLater(b));
        QTRY_COMPARE(delegate(panel)->busyCount(), 2);
        QVERIFY(delegate(panel)->isAnimating());
        QCOMPARE(model->index(0, 0).data(Qt::UserRole + 2).toInt(), 2);
        panel.show();
        QVERIFY(SidebarTesting::saveScreenshot(&panel, QStringLiteral("meters-busy")));
        QTRY_COMPARE_WITH_TIMEOUT(delegate(panel)->busyCount(), 1, 5000);
        QVERIFY(delegate(panel)->isAnimating());
        QTRY_COMPARE_WITH_TIMEOUT(delegate(panel)->busyCount(), 0, 5000);
        QVERIFY(!delegate(panel)->isAnimating());
        QCOMPARE(model->index(1, 0).data(Qt::UserRole + 2).toInt(), 1);
        QVERIFY(first->wait(5000) && second->wait(5000));
    }

    // The animation costs what a spinner costs: each frame paints the
    // turning icon alone, and the screen keeps the row's texts. Judged over
    // frames painted while the meter measures: a measurement that ends
    // first (a loaded machine paints slowly) repaints the row for what it
    // gave, and the case is run again with a meter that takes longer.
    void busyAnimationPaintsItsIconAlone()
    {
        MeterWidget panel(fixture->application());
        QVERIFY(shownAtSidebarSize(panel));
        Meter::MeterPtr meter = slowKV900(1500);
        QTRY_VERIFY(meter->isOpen());
        QListView *list = view(panel);
        QRect const row = list->visualRect(list->model()->index(0, 0));
        auto const screen = [&] { return rowOnScreen(panel, list, row); };
        auto const measuring
            = [list] { return list->model()->index(0, 0).data(Qt::UserRole + 2).toInt() == 2; };
        // The paints while the row says the meter measures.
        struct Painted : QObject
        {
            std::function<bool()> measuring;
            QList<QRegion> regions;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && measuring())
                    regions << static_cast<QPaintEvent *>(event)->region();
                return false;
            }
        };
        for (int delay : { 1500, 6000, 24000 }) {
            qobject_cast<Colorimeter::VirtualColorimeter *>(meter.data())
                ->setMeasurementDelay(delay);
            Painted painted;
            painted.measuring = measuring;
            std::unique_ptr<QThread> thread(measureLater(meter));
            Join const join { thread.get() };
            QTRY_VERIFY(delegate(panel)->isAnimating());
            QTRY_VERIFY(measuring());
            QCoreApplication::processEvents();
            QImage const before = screen();
            list->viewport()->installEventFilter(&painted);
            // Three frames of the animation, or the measurement's end.
            QTRY_VERIFY_WITH_TIMEOUT(painted.regions.size() >= 3 || !measuring(), delay + 30000);
            list->viewport()->removeEventFilter(&painted);
            QImage const turning = screen();
            if (!measuring() || painted.regions.size() < 3)
                continue;
            QRect const icon = delegate(panel)->iconRect(row);
            QVERIFY(icon.width() <= 32 && icon.height() <= 32);
            for (QRegion const &region : qAsConst(painted.regions))
                QVERIFY((region - icon).isEmpty());
            // The texts and the arrow are on the screen as before; the icon
            // turns.
            bool iconChanged = false;
            for (int y = 0; y < row.height(); ++y) {
                for (int x = 0; x < row.width(); ++x) {
                    bool const inIcon = icon.contains(row.topLeft() + QPoint(x, y));
                    bool const same = before.pixel(x, y) == turning.pixel(x, y);
                    if (!inIcon)
                        QVERIFY2(same, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                    iconChanged = iconChanged || (inIcon && !same);
                }
            }
            QVERIFY(iconChanged);
            return;
        }
        QFAIL("Each measurement, however long, ended before three frames were painted.");
    }

    // A capture turns its meter busy, then idle: each time the row's icon
    // alone is painted again, and the texts on the screen stay as they were.
    // The busy frames are smaller than the connected mark: the paint of
    // each covers the place of both.
    void busyAndIdleRepaintTheIconAlone()
    {
        MeterWidget panel(fixture->application());
        QVERIFY(shownAtSidebarSize(panel));
        Meter::MeterPtr meter = slowKV900(300);
        QTRY_VERIFY(meter->isOpen());
        QListView *list = view(panel);
        QAbstractItemModel *model = list->model();
        QTRY_COMPARE(model->index(0, 0).data(Qt::UserRole + 2).toInt(), 1);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QRect const row = list->visualRect(model->index(0, 0));
        auto const screen = [&] { return rowOnScreen(panel, list, row); };
        QImage const before = screen();
        // The states the row went through, as the model told them.
        QList<int> states;
        connect(model, &QAbstractItemModel::dataChanged, this,
                [&] { states << model->index(0, 0).data(Qt::UserRole + 2).toInt(); });
        struct Painted : QObject
        {
            QList<QRegion> regions;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    regions << static_cast<QPaintEvent *>(event)->region();
                return false;
            }
        } painted;
        list->viewport()->installEventFilter(&painted);
        std::unique_ptr<QThread> measuring(measureLater(meter));
        Join const join { measuring.get() };
        // The busy icon on the screen, then the connected one again.
        QTRY_VERIFY(states.contains(2));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QVERIFY(!painted.regions.isEmpty());
        QTRY_VERIFY(!states.isEmpty() && states.last() == 1 && !delegate(panel)->isAnimating());
        QVERIFY(measuring->wait(10000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        list->viewport()->removeEventFilter(&painted);
        disconnect(model, nullptr, this, nullptr);
        QVERIFY(states.contains(2));
        QVERIFY(!painted.regions.isEmpty());
        QRect const icon = delegate(panel)->iconRect(row);
        for (QRegion const &region : qAsConst(painted.regions))
            QVERIFY2((region - icon).isEmpty(),
                     qPrintable(QStringLiteral("painted %1x%2 of a %3x%4 icon")
                                    .arg(region.boundingRect().width())
                                    .arg(region.boundingRect().height())
                                    .arg(icon.width())
                                    .arg(icon.height())));
        // Idle again, the row shows what it showed before the capture.
        QImage const after = screen();
        for (int y = 0; y < row.height(); ++y)
            for (int x = 0; x < row.width(); ++x)
                QVERIFY2(before.pixel(x, y) == after.pixel(x, y),
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
    }

    // An animation frame paints the icon over the row's background as the
    // style paints it for that row: in every state a row can be in, one
    // after the other at one place, the frame's pixels are those of a whole
    // paint of the row.
    void animationFramesKeepTheRowsBackground()
    {
        MeterWidget panel(fixture->application());
        QVERIFY(shownAtSidebarSize(panel));
        fixture->addKV900();
        Meter::MeterPtr const second = fixture->addKV900();
        QTRY_VERIFY(second->isOpen());
        QListView *list = view(panel);
        QModelIndex const row = list->model()->index(1, 0);
        // A state without an icon: the icon's place shows the background
        // alone.
        QVERIFY(list->model()->setData(row, 3, Qt::UserRole + 2));
        MeterSelectorStyledItemDelegate *rows = delegate(panel);
        struct State
        {
            char const *name;
            QStyle::State state;
            QStyleOptionViewItem::ViewItemFeatures features;
        };
        QStyle::State const shown = QStyle::State_Enabled;
        State const states[] = {
            { "plain", shown, QStyleOptionViewItem::None },
            { "alternate", shown, QStyleOptionViewItem::Alternate },
            { "selected", shown | QStyle::State_Selected | QStyle::State_Active,
              QStyleOptionViewItem::None },
            { "selected, window inactive", shown | QStyle::State_Selected,
              QStyleOptionViewItem::None },
            { "hovered", shown | QStyle::State_MouseOver | QStyle::State_Active,
              QStyleOptionViewItem::Alternate },
            { "plain again", shown, QStyleOptionViewItem::None },
        };
        QRect const whole(QPoint(0, 0), list->viewport()->size());
        QColor const base = list->viewport()->palette().color(QPalette::Base);
        // One image, as a view paints on one backing store.
        QImage image(whole.size(), QImage::Format_RGB32);
        auto const painted = [&](QStyleOptionViewItem const &option, bool iconsOnly) {
            image.fill(base);
            QPainter painter(&image);
            rows->setIconsOnly(iconsOnly);
            rows->paint(&painter, option, row);
            rows->setIconsOnly(false);
            painter.end();
            return image.copy();
        };
        for (State const &state : states) {
            QStyleOptionViewItem option;
            option.initFrom(list);
            option.widget = list;
            option.rect = list->visualRect(row);
            QVERIFY(option.rect.top() > 0);
            option.state = state.state;
            option.features = state.features;
            // The frame first: what the row was painted with before is in
            // another state.
            QImage const frame = painted(option, true);
            QImage const full = painted(option, false);
            QRect const icon = rows->iconRect(option.rect);
            for (int y = icon.top(); y <= icon.bottom(); ++y)
                for (int x = icon.left(); x <= icon.right(); ++x)
                    QVERIFY2(full.pixel(x, y) == frame.pixel(x, y),
                             qPrintable(QStringLiteral("%1: pixel %2,%3 %4 for %5")
                                            .arg(QLatin1String(state.name))
                                            .arg(x)
                                            .arg(y)
                                            .arg(frame.pixel(x, y), 8, 16)
                                            .arg(full.pixel(x, y), 8, 16)));
        }
    }

    // The animation paints the icon where its row is now: the list scrolls
    // to the busy meter below the others, and the frames follow the row.
    void busyIconFollowsItsRow()
    {
        MeterWidget panel(fixture->application());
        QVERIFY(shownAtSidebarSize(panel));
        QList<Meter::MeterPtr> above;
        for (int i = 0; i < 7; ++i)
            above << fixture->addKV900();
        Meter::MeterPtr const meter = slowKV900(24000);
        QTRY_VERIFY(meter->isOpen());
        QListView *list = view(panel);
        QAbstractItemModel *model = list->model();
        int const row = model->rowCount() - 1;
        QCOMPARE(row, 7);
        // The animation's frames: paints no larger than an icon (the list
        // paints whole as it scrolls).
        struct Painted : QObject
        {
            QList<QRegion> regions;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() != QEvent::Paint)
                    return false;
                QRegion const region = static_cast<QPaintEvent *>(event)->region();
                if (region.boundingRect().width() <= 32 && region.boundingRect().height() <= 32)
                    regions << region;
                return false;
            }
        };
        std::unique_ptr<QThread> thread(measureLater(meter));
        Join const join { thread.get() };
        QTRY_VERIFY(delegate(panel)->isAnimating());
        QTRY_COMPARE(model->index(row, 0).data(Qt::UserRole + 2).toInt(), 2);
        // The row is below the list's room: its frames are asked for where
        // it is out of sight until the list scrolls.
        QRect const before = list->visualRect(model->index(row, 0));
        list->scrollToBottom();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QRect const now = list->visualRect(model->index(row, 0));
        QVERIFY(now.top() < before.top());
        QVERIFY(!list->viewport()->rect().contains(before)
                && list->viewport()->rect().contains(now));
        QRect const icon = delegate(panel)->iconRect(now);
        Painted moved;
        list->viewport()->installEventFilter(&moved);
        QTRY_VERIFY_WITH_TIMEOUT(moved.regions.size() >= 3, 10000);
        list->viewport()->removeEventFilter(&moved);
        for (QRegion const &region : qAsConst(moved.regions))
            QVERIFY2((region - icon).isEmpty(),
                     qPrintable(QStringLiteral("painted at %1,%2, the icon at %3,%4")
                                    .arg(region.boundingRect().x())
                                    .arg(region.boundingRect().y())
                                    .arg(icon.x())
                                    .arg(icon.y())));
    }

    // The list's look changes while a meter measures: the animation's
    // frames paint the busy row in the new colours, as the rest of the row.
    void animationFramesFollowANewStyleSheet()
    {
        MeterWidget panel(fixture->application());
        QVERIFY(shownAtSidebarSize(panel));
        Meter::MeterPtr const first = fixture->addKV900();
        Meter::MeterPtr const meter = slowKV900(6000);
        QTRY_VERIFY(first->isOpen() && meter->isOpen());
        meters()->setSelectedMeter(first);
        QListView *list = view(panel);
        QAbstractItemModel *model = list->model();
        // The second row: plain, in the alternate rows' colour.
        QModelIndex const row = model->index(1, 0);
        QVERIFY(!list->selectionModel()->isRowSelected(1, QModelIndex()));
        std::unique_ptr<QThread> thread(measureLater(meter));
        Join const join { thread.get() };
        QTRY_VERIFY(delegate(panel)->isAnimating());
        QTRY_COMPARE(row.data(Qt::UserRole + 2).toInt(), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QColor const alternate(0xff, 0xcc, 0x00);
        list->setStyleSheet(Utils::sidebarListStyleSheet()
                            + QStringLiteral("QAbstractItemView { alternate-background-color: "
                                             "#ffcc00; }"));
        struct Frames : QObject
        {
            int count = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::Paint;
                return false;
            }
        } frames;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        list->viewport()->installEventFilter(&frames);
        QTRY_VERIFY_WITH_TIMEOUT(frames.count >= 3, 10000);
        list->viewport()->removeEventFilter(&frames);
        QCOMPARE(row.data(Qt::UserRole + 2).toInt(), 2);
        QRect const rect = list->visualRect(row);
        QImage const shown = rowOnScreen(panel, list, rect);
        // Before the icon, and the corner of the icon's place that the
        // busy icon leaves free.
        QRect const icon = delegate(panel)->iconRect(rect).translated(-rect.topLeft());
        QPoint const places[] = { QPoint(4, rect.height() / 2), icon.topRight() };
        for (QPoint const &place : places)
            QVERIFY2(QColor(shown.pixel(place)) == alternate,
                     qPrintable(QStringLiteral("%1,%2: %3")
                                    .arg(place.x())
                                    .arg(place.y())
                                    .arg(QColor(shown.pixel(place)).name())));
    }

    void removingABusyMeterStopsItsAnimation()
    {
        MeterWidget panel(fixture->application());
        panel.show();
        Meter::MeterPtr meter = slowKV900(1500);
        QTRY_VERIFY(meter->isOpen());
        std::unique_ptr<QThread> measuring(measureLater(meter));
        QTRY_VERIFY(delegate(panel)->isAnimating());

        QAction *remove = fixture->command("Varnelle.Meter.Remove");
        remove->trigger();
        auto const *box = SidebarTesting::openQuestion(panel.meterList());
        QVERIFY(box);
        QCOMPARE(box->box.title, QStringLiteral("Remove meter"));
        QVERIFY(box->box.text.startsWith(
            QStringLiteral("Are you sure you want to remove the meter KV-900")));
        QVERIFY(SidebarTesting::answerQuestion(panel.meterList(), QMessageBox::Ok));
        QVERIFY(meters()->meters().isEmpty());
        QCOMPARE(view(panel)->model()->rowCount(), 0);
        QCOMPARE(delegate(panel)->busyCount(), 0);
        QVERIFY(!delegate(panel)->isAnimating());
        QVERIFY(measuring->wait(5000));
        QCoreApplication::processEvents();
        QCOMPARE(delegate(panel)->busyCount(), 0);
    }

    void removingAsksAndCancelKeeps()
    {
        MeterWidget panel(fixture->application());
        panel.show();
        fixture->addKV900();
        fixture->command("Varnelle.Meter.Remove")->trigger();
        QVERIFY(SidebarTesting::answerQuestion(panel.meterList(), QMessageBox::Cancel));
        QCOMPARE(meters()->meters().size(), 1);
        // Nothing selected: no question.
        meters()->setSelectedMeter(Meter::MeterPtr());
        view(panel)->clearSelection();
        fixture->command("Varnelle.Meter.Remove")->trigger();
        QVERIFY(!SidebarTesting::openQuestion(panel.meterList()));
    }

    void timerShowsTheCaptureSettings()
    {
        MeterWidget panel(fixture->application());
        panel.show();
        auto *settings = panel.findChild<TimedReadingsWidget *>();
        QVERIFY(settings && !settings->isVisible());
        QAction *timer = action(panel, "Timer");
        timer->trigger();
        QVERIFY(meters()->isTimerEnabled());
        QVERIFY(timer->isChecked());
        QVERIFY(settings->isVisible());
        QVERIFY(SidebarTesting::saveScreenshot(&panel, QStringLiteral("meters-timer")));
        timer->trigger();
        QVERIFY(!meters()->isTimerEnabled());
        QVERIFY(!timer->isChecked());
        QVERIFY(!settings->isVisible());

        QAction *link = fixture->command("Varnelle.Meter.Link");
        bool const linked = meters()->linkMeters();
        link->trigger();
        QCOMPARE(meters()->linkMeters(), !linked);
        QCOMPARE(link->isChecked(), !linked);
        meters()->setLinkMeters(linked);
        QCOMPARE(link->isChecked(), linked);
    }

    void greyedWhileACaptureRunsOnAnOpenMeter()
    {
        MeterWidget panel(fixture->application());
        QAction *read = fixture->command("Varnelle.Meter.Read");
        read->setEnabled(false);
        QVERIFY(panel.isEnabled());
        Meter::MeterPtr meter = fixture->addKV900();
        QTRY_VERIFY(meter->isOpen());
        read->setEnabled(true);
        read->setEnabled(false);
        QVERIFY(!panel.isEnabled());
        read->setEnabled(true);
        QVERIFY(panel.isEnabled());
    }

    // A refused capture setting stops the Capture command, as a refused
    // duration stops Tessview's Run: the timed capture would run with the
    // setting the user typed over (a wait of 2 s for "1,5"). The panel
    // stays on for the correction; a setting the choice hides, or the
    // timer off, stops nothing.
    void captureWaitsForARefusedSetting()
    {
        ColorimeterWorkspace workspace(fixture->application());
        MeterWidget panel(fixture->application());
        panel.show();
        // Typed into as a user types, into the window in front.
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QAction *read = fixture->command("Varnelle.Meter.Read");
        QVERIFY(fixture->addKV900());
        QTRY_VERIFY(read->isEnabled());
        QString const ownTip = read->toolTip();
        action(panel, "Timer")->trigger();
        auto *settings = panel.findChild<TimedReadingsWidget *>();
        auto *timer = settings->findChild<QComboBox *>(QStringLiteral("comboBoxTimer"));
        auto *duration
            = settings->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxDuration"));
        timer->setCurrentIndex(1);
        duration->setValue(2.0);
        QCOMPARE(meters()->delay(), 2.0);
        auto type = [duration](QString const &text) {
            duration->setFocus();
            duration->selectAll();
            QTest::keyClick(duration, Qt::Key_Delete);
            QTest::keyClicks(duration, text);
            QCOMPARE(duration->text(), text);
        };

        type(QStringLiteral("1,5"));
        QVERIFY(!Utils::TypedField::refusal(duration).isEmpty());
        QVERIFY(!read->isEnabled());
        // Greyed, Capture says why in its tool tip (it kept its own).
        QVERIFY2(read->toolTip().startsWith(QStringLiteral("Capture is off while a capture "
                                                           "setting is refused: "))
                     && read->toolTip().contains(Utils::TypedField::refusal(duration)),
                 qPrintable(read->toolTip()));
        QVERIFY(!workspace.canCapture());
        QVERIFY(panel.isEnabled());
        QCOMPARE(meters()->delay(), 2.0);
        // Called all the same (a key bound elsewhere): nothing starts, and
        // the refusal says why.
        QString refusal;
        QVERIFY(meters()->captureMeters(true, &refusal).isEmpty());
        QVERIFY2(refusal.contains(Utils::TypedField::refusal(duration)), qPrintable(refusal));
        Application::ActivityManager *activities = fixture->application()->activityManager();
        QSignalSpy told(activities, &Application::ActivityManager::status);
        workspace.capture();
        QVERIFY(activities->activities().isEmpty());
        QVERIFY(!activities->runningActivity());
        QCOMPARE(told.count(), 1);
        auto const status = told.first().first().value<Application::ActivityStatus>();
        QCOMPARE(status.type(), Application::ActivityStatus::Error);
        QCOMPARE(status.description(), refusal);

        // "do not wait" keeps no wait: the refused box no longer counts.
        // Shown again, the box gets its refused text back (once the box has
        // written its value over it).
        timer->setCurrentIndex(0);
        QVERIFY(read->isEnabled());
        timer->setCurrentIndex(1);
        QTRY_VERIFY(!read->isEnabled());
        QCOMPARE(duration->text(), QStringLiteral("1,5"));
        // The timer off: a capture takes no setting.
        action(panel, "Timer")->trigger();
        QVERIFY(read->isEnabled());
        action(panel, "Timer")->trigger();
        QTRY_VERIFY(!read->isEnabled());

        type(QStringLiteral("1.5"));
        QVERIFY(Utils::TypedField::refusal(duration).isEmpty());
        QVERIFY(read->isEnabled());
        QCOMPARE(read->toolTip(), ownTip);
        // Captured before the box is left (a tool button takes no focus):
        // the wait counts as typed, not the 2 s before.
        QVERIFY(duration->hasFocus());
        fixture->application()->measurementManager()->capture();
        QCOMPARE(meters()->delay(), 1.5);
        QCOMPARE(duration->text(), QStringLiteral("1.5"));
    }

    void doubleClickOpensTheQuickSetup()
    {
        MeterWidget panel(fixture->application());
        panel.show();
        Meter::MeterPtr meter = fixture->addKV900();
        QTRY_VERIFY(meter->isOpen());
        std::unique_ptr<QWidget> page(meters()->createSetupWidget(meter->model(), nullptr));
        QVERIFY2(page, "the KV-900 has a setup page");
        QRect const row = view(panel)->visualRect(view(panel)->model()->index(0, 0));
        QTest::mouseClick(view(panel)->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTest::mouseDClick(view(panel)->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        MeterSetupPopup *popup = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<MeterSetupPopup *>(w))
                popup = p;
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(SidebarTesting::saveScreenshot(popup, QStringLiteral("meter-quick-setup")));
        popup->close();
    }

    void addMeterOffersTheConnectForm()
    {
        MeterWidget panel(fixture->application());
        panel.show();
        fixture->command("Varnelle.Meter.Add")->trigger();
        auto *dialog = panel.findChild<QDialog *>(QStringLiteral("AddMeterDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Meter"));
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(SidebarTesting::saveScreenshot(dialog, QStringLiteral("add-meter")));
        dialog->reject();
        QTRY_VERIFY(!panel.findChild<QDialog *>(QStringLiteral("AddMeterDialog")));
    }

    // "Add Meter" with a typed network address that cannot be one: the form
    // says why under the address, OK stays off and a click on it adds
    // nothing. The simulated meter's loopback address turns OK on, and the
    // meter added on it connects.
    void addMeterRefusesATypedTextThatIsNoAddress()
    {
        KVSimulator simulator { KVImages::Meter() };
        QVERIFY(simulator.listenTcp());
        MeterWidget panel(fixture->application());
        panel.show();
        fixture->command("Varnelle.Meter.Add")->trigger();
        auto *dialog = panel.findChild<QDialog *>(QStringLiteral("AddMeterDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        auto *interfaces = dialog->findChild<QComboBox *>(QStringLiteral("comboBoxInterface"));
        interfaces->setFocus();
        QTest::keyClick(interfaces, Qt::Key_Down);
        QCOMPARE(interfaces->currentText(), QStringLiteral("Network"));
        auto *models = dialog->findChild<QComboBox *>(QStringLiteral("comboBoxModel"));
        models->setCurrentIndex(models->findText(QStringLiteral("KV-510")));
        QVERIFY(models->currentIndex() >= 0);
        // Added closed: opening it inside the click, outside an event loop,
        // would let the closing dialog be deleted under its own signal.
        dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxAutoConnect"))->setChecked(false);
        QLineEdit *address
            = dialog->findChild<QComboBox *>(QStringLiteral("comboBoxChannel"))->lineEdit();
        auto *description = dialog->findChild<QLabel *>(QStringLiteral("labelDescription"));
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QSize const shownSize = dialog->size();
        // No address yet: OK waits and the form says so (a meter was added
        // with no address at all).
        QCOMPARE(description->text(), QStringLiteral("Enter the meter's network address."));
        QVERIFY(!ok->isEnabled());

        address->setFocus();
        QTest::keyClicks(address, QStringLiteral("300.1.1.1:abc"));
        QCOMPARE(description->text(),
                 QStringLiteral("\"300.1.1.1\" is not an IPv4 address: 300 is more than 255."));
        QVERIFY(!ok->isEnabled());
        // The sentence shows whole, on the line or by the field, never cut;
        // the dialog keeps its size for it.
        QVERIFY(SidebarTesting::refusalShownWhole(dialog, description));
        QCOMPARE(dialog->size(), shownSize);
        QVERIFY(SidebarTesting::saveScreenshot(dialog, QStringLiteral("add-meter-refused")));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QVERIFY(meters()->meters().isEmpty());
        // Enter makes the text a listed entry, which is refused all the same.
        QTest::keyClick(address, Qt::Key_Return);
        QCOMPARE(description->text(),
                 QStringLiteral("\"300.1.1.1\" is not an IPv4 address: 300 is more than 255."));
        QVERIFY(!ok->isEnabled());
        QVERIFY(dialog->isVisible());
        QVERIFY(meters()->meters().isEmpty());

        address->selectAll();
        QTest::keyClicks(address, QStringLiteral("127.0.0.1:%1").arg(simulator.port()));
        QVERIFY(description->text().isEmpty());
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_COMPARE(meters()->meters().size(), 1);
        Meter::MeterPtr const added = meters()->meters().first();
        QCOMPARE(added->channel()->channelName(),
                 QStringLiteral("127.0.0.1:%1").arg(simulator.port()));
        QVERIFY(added->open());
        added->close();
    }
};

VISTREL_TEST(TestMetersPanel)
#include "tst_meterspanel.moc"

/*
 * Checks the assembled sidebar: the order of its panels, and which visibility choices survive into
 * the next sidebar. Panels are toggled through tool bar clicks or the sidebar's own methods, then
 * compared with the keys in QSettings and with a second sidebar built afterwards, which plays the
 * part of a restart. The visibility of references and colour profiles is remembered, that of
 * meters and activity is not. The fixture must exist before a sidebar is made, and the tests count
 * on it starting without stored visibility keys.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/core/kinds/colorimetermeasurementtypefactory.h>
#include <pexaro/sidebar/activitywidgets.h>
#include <pexaro/sidebar/colorprofilelistwidget.h>
#include <pexaro/sidebar/measurementtypeswidget.h>
#include <pexaro/sidebar/meterwidget.h>
#include <pexaro/sidebar/referencewidget.h>
#include <pexaro/sidebar/sidebarwidget.h>

#include <corvane/measurementtypes/measurementmanager.h>
#include <testsupport/testregistry.h>
#include <utils/widgets/toolbarwidget.h>

#include <QAction>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Pexaro;

// Compares two objects by identity whatever their pointer types.
#define QCOMPARE_OBJECT(actual, expected)                                                          \
    QCOMPARE(static_cast<QObject const *>(actual), static_cast<QObject const *>(expected))

// The whole sidebar as the main window shows it: the panels in their places
// and the two remembered visibility toggles of its tool bar.
class TestSidebar : public QObject
{
    Q_OBJECT

    std::unique_ptr<PexaroTesting::Fixture> fixture;

    // Searches direct children only, so a tool bar inside one of the panels can't be returned in
    // place of the sidebar's own.
    static QToolBar *toolBar(SidebarWidget &sidebar)
    {
        return sidebar.findChild<QToolBar *>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Presses the tool-bar button of the action with this text.
    static void press(SidebarWidget &sidebar, QString const &text)
    {
        // A real click on the button is used instead of triggering the action, so the test also
        // covers the button being there and able to take the mouse.
        QToolBar *bar = toolBar(sidebar);
        for (QAction *action : bar->actions())
            if (action->text() == text) {
                QWidget *button = bar->widgetForAction(action);
                // A failed check leaves just this helper. The failure is recorded, but the calling
                // test goes on.
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no button %1").arg(text)));
    }
    // Picks out the visibility keys of all panels, so other stored settings don't disturb the
    // comparisons.
    static QStringList storedKeys()
    {
        QSettings settings;
        return settings.allKeys().filter(QStringLiteral("IsVisible"));
    }

private slots:
    void init() { fixture.reset(new PexaroTesting::Fixture); }
    void cleanup() { fixture.reset(); }

    void panelsSitInTheirPlaces()
    {
        fixture->addKV900();
        ColorimeterMeasurementTypeFactory factory(fixture->application());
        Application::MeasurementManager *types = fixture->application()->measurementManager();
        // The type has to be registered before it can be selected, and both happen before the
        // sidebar is built.
        types->registerMeasurementTypeFactory(&factory);
        types->setMeasurementType(1);
        SidebarWidget sidebar(fixture->application());
        sidebar.resize(260, 760);
        sidebar.show();
        // Geometry and visibility are checked below, and they are settled only once the window is
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));

        // The splitter is reached through a panel's parent. This also shows that the measurements
        // panel sits directly in it.
        auto *splitter = qobject_cast<QSplitter *>(sidebar.measurementsPanel()->parentWidget());
        QVERIFY(splitter);
        QCOMPARE(splitter->orientation(), Qt::Vertical);
        QCOMPARE(splitter->minimumWidth(), 100);
        QCOMPARE(splitter->count(), 4);
        QStringList titles;
        for (int i = 0; i < splitter->count(); ++i) {
            auto *panel = qobject_cast<Utils::ToolBarWidget *>(splitter->widget(i));
            QVERIFY(panel);
            titles << panel->title();
        }
        QCOMPARE(titles,
                 QStringList({ "TRANSMITTANCE", "METERS", "REFERENCES", "COLOR PROFILES" }));
        QVERIFY(sidebar.colorProfilesPanel()->findChild<ColorProfileListWidget *>());

        // Splitter, activity strip, tool bar: top to bottom, nothing else.
        auto *layout = qobject_cast<QVBoxLayout *>(sidebar.layout());
        QVERIFY(layout);
        QCOMPARE(layout->count(), 3);
        QCOMPARE_OBJECT(layout->itemAt(0)->widget(), splitter);
        QCOMPARE_OBJECT(layout->itemAt(1)->widget(), sidebar.activityPanel());
        QCOMPARE_OBJECT(layout->itemAt(2)->widget(), toolBar(sidebar));
        // The layout order is backed by the real geometry: the activity strip must end above the
        // tool bar, without overlap.
        QVERIFY(sidebar.activityPanel()->geometry().bottom() < toolBar(sidebar)->geometry().top());
        QCOMPARE(toolBar(sidebar)->height(), 24);
        QCOMPARE(toolBar(sidebar)->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QStringList actions;
        for (QAction *action : toolBar(sidebar)->actions()) {
            actions << action->text();
            QVERIFY(!action->icon().isNull());
        }
        QCOMPARE(actions, QStringList({ "Toggle References", "Toggle Color Profiles" }));
        for (QWidget *panel :
             { static_cast<QWidget *>(sidebar.measurementsPanel()),
               static_cast<QWidget *>(sidebar.metersPanel()),
               static_cast<QWidget *>(sidebar.referencesPanel()), sidebar.colorProfilesPanel(),
               static_cast<QWidget *>(sidebar.activityPanel()) })
            QVERIFY(panel->isVisible());
        QVERIFY(SidebarTesting::saveScreenshot(&sidebar, QStringLiteral("sidebar")));
        // Nothing is stored by merely showing the sidebar.
        QVERIFY(storedKeys().isEmpty());
        // The factory is a local object, so it is withdrawn from the manager before it goes out of
        // scope.
        types->unregisterMeasurementTypeFactory(&factory);
    }

    void togglesAreRemembered_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("presses");
        // One press hides a panel and a second brings it back. Two presses must still leave a
        // stored value, now true, which differs from storing nothing.
        QTest::newRow("references once") << "Toggle References"
                                         << "References/IsVisible" << 1;
        QTest::newRow("references twice") << "Toggle References"
                                          << "References/IsVisible" << 2;
        QTest::newRow("colour profiles once") << "Toggle Color Profiles"
                                              << "ColorProfiles/IsVisible" << 1;
        QTest::newRow("colour profiles twice") << "Toggle Color Profiles"
                                               << "ColorProfiles/IsVisible" << 2;
    }
    void togglesAreRemembered()
    {
        QFETCH(QString, button);
        QFETCH(QString, key);
        QFETCH(int, presses);
        bool const references = button == QLatin1String("Toggle References");
        // Picks the panel under test, while otherOf below picks the remaining one as a control
        // that the button must not affect.
        auto panelOf = [references](SidebarWidget &sidebar) {
            return references ? static_cast<QWidget *>(sidebar.referencesPanel())
                              : sidebar.colorProfilesPanel();
        };
        auto otherOf = [references](SidebarWidget &sidebar) {
            return references ? sidebar.colorProfilesPanel()
                              : static_cast<QWidget *>(sidebar.referencesPanel());
        };
        // Both panels start visible, so an even number of presses ends visible and an odd one
        // hidden: 1 gives false, 2 gives true.
        bool const visible = presses % 2 == 0;
        {
            SidebarWidget sidebar(fixture->application());
            sidebar.show();
            // The buttons can be clicked, and isVisible() can be true for a panel, only while the
            // window is shown.
            QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
            for (int i = 0; i < presses; ++i)
                press(sidebar, button);
            QCOMPARE(panelOf(sidebar)->isVisible(), visible);
            QVERIFY(otherOf(sidebar)->isVisible());
            // Just the pressed button's key is written, so the other panel keeps following its
            // default.
            QCOMPARE(storedKeys(), QStringList({ key }));
            QCOMPARE(QSettings().value(key).toBool(), visible);
        }
        // A new sidebar (the next start) comes back the same way, also
        // before it is shown.
        SidebarWidget again(fixture->application());
        // This sidebar is not shown, so isVisible() would be false for every panel. isHidden()
        // reports the panel's own state.
        QCOMPARE(!panelOf(again)->isHidden(), visible);
        QVERIFY(!otherOf(again)->isHidden());
        // The toggle stores what the user will see, even while the sidebar
        // is not on screen yet.
        if (references)
            again.toggleReferences();
        else
            again.toggleColorProfiles();
        // The panel started in the restored state, so one more toggle must store the opposite:
        // after one press, false becomes true.
        QCOMPARE(QSettings().value(key).toBool(), !visible);
    }

    void metersAndActivityAreNotRemembered()
    {
        {
            SidebarWidget sidebar(fixture->application());
            sidebar.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
            // Called directly, since the tool bar has buttons for references and colour profiles
            // only.
            sidebar.toggleMeters();
            sidebar.toggleActivity();
            QVERIFY(!sidebar.metersPanel()->isVisible());
            QVERIFY(!sidebar.activityPanel()->isVisible());
            sidebar.toggleMeters();
            QVERIFY(sidebar.metersPanel()->isVisible());
            // The meters are hidden once more, so both panels are off when the settings are saved.
            // Had they been visible, the second sidebar would prove nothing.
            sidebar.toggleMeters();
            // Even an explicit save writes no visibility key: these two panels are not remembered,
            // and the other two were not toggled.
            sidebar.saveSettings();
            QVERIFY(storedKeys().isEmpty());
        }
        SidebarWidget again(fixture->application());
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QVERIFY(again.metersPanel()->isVisible());
        QVERIFY(again.activityPanel()->isVisible());
    }

    void storedChoicesAreReadAgain()
    {
        // The sidebar is built before the values are stored, so it can only learn of them through
        // restoreSettings().
        SidebarWidget sidebar(fixture->application());
        QSettings().setValue(QStringLiteral("References/IsVisible"), false);
        QSettings().setValue(QStringLiteral("ColorProfiles/IsVisible"), false);
        sidebar.restoreSettings();
        // The sidebar is not shown in this test, hence the checks on isHidden().
        QVERIFY(sidebar.referencesPanel()->isHidden());
        QVERIFY(sidebar.colorProfilesPanel()->isHidden());
        // Only one key changes, so the second restore must bring back the colour profiles and
        // leave the references hidden. Restoring has to work in both directions, not just hide.
        QSettings().setValue(QStringLiteral("ColorProfiles/IsVisible"), true);
        sidebar.restoreSettings();
        QVERIFY(sidebar.referencesPanel()->isHidden());
        QVERIFY(!sidebar.colorProfilesPanel()->isHidden());
    }
};

VISTREL_TEST(TestSidebar)
#include "tst_sidebar.moc"

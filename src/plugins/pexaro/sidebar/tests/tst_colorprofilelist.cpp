/*
 * Tests the colour-profile list widget over the profile library of an application fixture that
 * init() builds anew. The tests add or select profiles, then read the result back from the model
 * behind the list view, through its data roles, or from the library itself. Removal runs in two
 * steps: the list opens a question that the questions object holds open, and the test answers it
 * afterwards and looks at the library. The remaining tests check the list widgets that the
 * workspace components create and the round trip of a dragged profile through its MIME data.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/colorprofiledrop.h>
#include <pexaro/sidebar/colorprofilelistwidget.h>
#include <pexaro/sidebar/meterlistwidget.h>
#include <pexaro/sidebar/referencelistwidget.h>
#include <pexaro/workspacecomponents.h>

#include <corvane/libraries/colorprofilemanager.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QDataStream>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace Pexaro;

// The colour-profile list over the application's profile library.
class TestColorProfileList : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    // Must outlive the widgets, which are built over its library; they are locals of the tests, so
    // they are gone before cleanup() resets it.
    std::unique_ptr<PexaroTesting::Fixture> fixture;
    // The panels' questions, held open until the test answers them.
    std::unique_ptr<TestSupport::MessageBoxAnswers> questions;

    // Goes through the fixture on each call, so it works only between init() and cleanup().
    Application::ColorProfileManager *library() const
    {
        return fixture->application()->colorProfileManager();
    }
    // Finds the view by object name, which is therefore part of what the widget must keep; the
    // callers use the result without a null check.
    static QListView *view(ColorProfileListWidget &list)
    {
        return list.findChild<QListView *>(QStringLiteral("ColorProfileListView"));
    }
    // Copies the first factory profile under a new name, so the primaries are realistic without
    // typing them. It needs at least one factory profile, as value(0) gives a null pointer on an
    // empty list.
    Spectrane::ColorProfilePtr userProfile(QString const &name)
    {
        Spectrane::ColorProfilePtr sRGB = library()->factoryColorProfiles().value(0);
        return Spectrane::ColorProfilePtr(new Spectrane::ColorProfile(name, *sRGB));
    }

private slots:
    void init()
    {
        fixture.reset(new PexaroTesting::Fixture);
        questions.reset(new TestSupport::MessageBoxAnswers(
            TestSupport::MessageBoxAnswers::Declined, TestSupport::MessageBoxAnswers::HoldOpened));
    }
    void cleanup()
    {
        // Torn down in the reverse order of init(), so the question handling ends while the
        // application still exists.
        questions.reset();
        fixture.reset();
    }

    void listsProfilesWithTheirPrimaries()
    {
        ColorProfileListWidget list(library());
        // Watches the model until the test ends and turns an inconsistent row insertion or
        // removal, such as the ones below, into a test failure.
        QAbstractItemModelTester tester(view(list)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Counted before the user profile is added. User profiles follow the built-in ones, so
        // with 5 built-ins the model grows to 6 rows and the new one has index 5.
        int const builtIn = library()->factoryColorProfiles().size();
        QVERIFY(builtIn > 0);
        Spectrane::ColorProfilePtr mine = userProfile(QStringLiteral("My display"));
        QVERIFY(library()->addColorProfile(mine));
        QAbstractItemModel *model = view(list)->model();
        QCOMPARE(model->rowCount(), builtIn + 1);
        QModelIndex const row = model->index(builtIn, 0);
        // The roles are checked by number: +1 is the name, +2 an icon, +4 a rich-text line with
        // the primaries, and +5 is false for a user profile.
        QCOMPARE(row.data(Qt::UserRole + 1).toString(), QStringLiteral("My display"));
        QVERIFY(!row.data(Qt::UserRole + 5).toBool());
        QString const sub = row.data(Qt::UserRole + 4).toString();
        QPointF const red = mine->red().CIExy();
        // The coordinates are shown with four fixed decimals, so a red x of 0.64 must appear as
        // "0.6400" followed by a space.
        QVERIFY(sub.startsWith(
            QStringLiteral("<font size='2'><b>x<sub>R</sub></b>: %1 ").arg(red.x(), 0, 'f', 4)));
        QVERIFY(
            sub.contains(QStringLiteral("<br><b>y<sub>R</sub></b>: %1 ").arg(red.y(), 0, 'f', 4)));
        QVERIFY(!row.data(Qt::UserRole + 2).value<QIcon>().isNull());
        list.resize(280, 420);
        list.show();
        QVERIFY(SidebarTesting::saveScreenshot(&list, QStringLiteral("color-profiles")));

        // Selecting from outside reports nothing; the user's pick does.
        QSignalSpy picked(&list,
                          QOverload<Spectrane::ColorProfilePtr, bool>::of(
                              &ColorProfileListWidget::colorProfileSelectionChanged));
        list.setSelectedColorProfile(mine);
        QCOMPARE(list.selectedColorProfile(), mine);
        QCOMPARE(picked.count(), 0);
        // The click needs the list to be shown and laid out, as the row's rectangle comes from the
        // view. Row 0 is a built-in profile.
        QTest::mouseClick(view(list)->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view(list)->visualRect(model->index(0, 0)).center());
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.last().at(1).toBool(), false); // built-in

        list.setShowFactoryColorProfiles(false);
        // Hiding the built-ins leaves just "My display", in the same model object that was fetched
        // at the start.
        QCOMPARE(model->rowCount(), 1);
    }

    void removingAsksAndKeepsBuiltIns()
    {
        ColorProfileListWidget list(library());
        list.show();
        Spectrane::ColorProfilePtr mine = userProfile(QStringLiteral("Mine"));
        library()->addColorProfile(mine);
        list.setSelectedColorProfile(mine);
        // Returns with the question still open, so the profile can go only once the answer
        // arrives. The test answers Cancel first, then OK, and looks at the library after each.
        list.maybeRemoveColorProfile();
        auto const *box = SidebarTesting::openQuestion(&list);
        QVERIFY(box);
        QCOMPARE(box->box.text,
                 QStringLiteral("Are you sure you want to remove the color profile \"Mine\"?"));
        QVERIFY(SidebarTesting::answerQuestion(&list, QMessageBox::Cancel));
        QVERIFY(library()->colorProfiles().contains(mine));
        // Selected again so that the second question is about the same profile, whatever the
        // cancelled one left selected.
        list.setSelectedColorProfile(mine);
        list.maybeRemoveColorProfile();
        QVERIFY(SidebarTesting::answerQuestion(&list, QMessageBox::Ok));
        QVERIFY(!library()->colorProfiles().contains(mine));

        int const rows = view(list)->model()->rowCount();
        list.setSelectedColorProfile(library()->factoryColorProfiles().value(0));
        list.maybeRemoveColorProfile();
        // The question opens for a built-in profile too, but even OK must leave the row count as
        // it was.
        QVERIFY(SidebarTesting::answerQuestion(&list, QMessageBox::Ok));
        QCOMPARE(view(list)->model()->rowCount(), rows);
    }

    // The workspace's selection pop-ups show these lists.
    void selectionPopupsGetTheSidebarLists()
    {
        WorkspaceComponents const c = defaultWorkspaceComponents();
        Pexaro::PexaroApplication *app = fixture->application();
        // Created without a parent, so the unique pointers own the widgets and delete them before
        // the fixture goes.
        std::unique_ptr<QWidget> meters(c.meterList(app, nullptr));
        std::unique_ptr<QWidget> references(c.referenceList(app->referenceManager(), nullptr));
        std::unique_ptr<QWidget> profiles(c.colorProfileList(library(), nullptr));
        // The components hand back plain QWidget pointers; the casts prove which list each one
        // really is.
        QVERIFY(qobject_cast<MeterListWidget *>(meters.get()));
        QVERIFY(qobject_cast<ReferenceListWidget *>(references.get()));
        QVERIFY(qobject_cast<ColorProfileListWidget *>(profiles.get()));
        for (QWidget *w : { meters.get(), references.get(), profiles.get() })
            QCOMPARE(w->size(), QSize(220, 400));
    }

    void dragDataReadsBackAsTheSameProfile()
    {
        Spectrane::ColorProfilePtr sRGB = library()->factoryColorProfiles().value(0);
        std::unique_ptr<QMimeData> data(Internal::colorProfileMimeData(*sRGB));
        QVERIFY(data->hasFormat(colorProfileMimeType()));
        // The type is spelled out because both ends of a drag must agree on the exact string.
        QCOMPARE(colorProfileMimeType(),
                 QStringLiteral("application/x-qt-windows-mime;value=\"Spectrane::ColorProfile\""));
        Spectrane::ColorProfile read;
        // Reads with the stream's default settings, so the writing side has to use the same format
        // for the profile to come back equal.
        QDataStream stream(data->data(colorProfileMimeType()));
        stream >> read;
        QVERIFY(read == *sRGB);
        QVERIFY(ColorProfileDrop::hasProfile(data.get()));
    }
};

VISTREL_TEST(TestColorProfileList)
#include "tst_colorprofilelist.moc"

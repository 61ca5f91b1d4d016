#include "pexarotesting.h"

#include <pexaro/core/viewtable.h>
#include <pexaro/workspacecomponents.h>
#include <pexaro/workspaceviews.h>

#include <testsupport/testregistry.h>

#include <QTest>

using namespace Pexaro;

// The table of view and sidebar creators as this build ships it, and the
// view table the workspace finds its views by.
class TestComponents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void everyViewHasACreator()
    {
        WorkspaceComponents const c = defaultWorkspaceComponents();
        for (int i = 0; i < WorkspaceComponents::ViewCount; ++i)
            QVERIFY2(c.views[i].create, qPrintable(QString::number(i)));
        QVERIFY(c.inspector);
    }

    // A view is found by its name and shown under its title; the two
    // events the workspace posts to the Data view are told apart.
    void viewTableNamesTheViews()
    {
        Internal::ViewInfo const cri = Internal::viewInfo(5);
        QCOMPARE(cri.name, QStringLiteral("CRI"));
        QCOMPARE(cri.title, QStringLiteral("Color Rendering Index"));
        QVERIFY(Internal::viewInfo(10).name.isEmpty());
        QVERIFY(ViewEvents::scrollToVisible() != ViewEvents::synchronize());
    }
};

VISTREL_TEST(TestComponents)
#include "tst_components.moc"

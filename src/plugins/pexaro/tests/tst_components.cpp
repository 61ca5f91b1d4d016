#include "pexarotesting.h"

#include <pexaro/core/placeholderviews.h>
#include <pexaro/workspacecomponents.h>
#include <pexaro/workspaceviews.h>

#include <testregistry.h>

#include <QTest>

using namespace Pexaro;

// The table of view and sidebar creators as this build ships it, and the
// placeholders that stand in for parts not built yet.
class TestComponents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void everyViewHasACreator()
    {
        WorkspaceComponents const c = defaultWorkspaceComponents();
        for (int i = 0; i < WorkspaceComponents::ViewCount; ++i)
            QVERIFY2(c.views[i], qPrintable(QString::number(i)));
        QVERIFY(c.inspector);
    }

    void dataPlaceholderCountsPostedEvents()
    {
        Internal::PlaceholderDataView view(nullptr);
        QCOMPARE(view.name(), QStringLiteral("Data"));
        QCOMPARE(view.insertMode(), 0);
        QVERIFY(view.autoScroll());
        QCOMPARE(view.replaceMeasurementCount(), 1);
        QVERIFY(view.markForExport());
        QVERIFY(!view.overwrite());
        QCoreApplication::postEvent(&view, new QEvent(ViewEvents::scrollToVisible()));
        QCoreApplication::postEvent(&view, new QEvent(ViewEvents::synchronize()));
        QCoreApplication::postEvent(&view, new QEvent(ViewEvents::synchronize()));
        QCOMPARE(view.synchronizeEvents(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(view.scrollEvents(), 1);
        QCOMPARE(view.synchronizeEvents(), 2);
        QVERIFY(ViewEvents::scrollToVisible() != ViewEvents::synchronize());
    }

    void placeholderKeepsStateAndCountsResets()
    {
        Internal::PlaceholderView view(5, nullptr);
        QCOMPARE(view.name(), QStringLiteral("CRI"));
        QCOMPARE(view.windowTitle(), QStringLiteral("Color Rendering Index"));
        QVERIFY(view.restoreState("bytes"));
        QCOMPARE(view.saveState(), QByteArray("bytes"));
        view.resetView();
        view.resetView();
        QCOMPARE(view.resets, 2);
    }
};

VISTREL_TEST(TestComponents)
#include "tst_components.moc"

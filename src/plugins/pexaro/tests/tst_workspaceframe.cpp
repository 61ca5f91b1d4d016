#include "pexarotesting.h"
#include "standinviews.h"

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/workspacecomponents.h>

#include <testsupport/formpicture.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QTest>
#include <QToolBar>

using namespace Pexaro;

// The frame of widgets the measurement workspace builds around its views
// (the measurement tool bar with its manual-entry button and "CUSTOM CMF"
// indicator, the scrolling view area, the view and status tool bars),
// compared with the stored pictures of it (testsupport/formpicture.h): the
// same widgets, names, texts, places, size hints, layouts and Tab order,
// whether the frame is written in code or in designer files. It is
// pictured as made, in a window of the first-start size, and with every
// widget under it shown (the indicator too).
class TestWorkspaceFrame : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };
    WorkspaceComponents m_components;

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }
    // One view, the Data view's stand-in: the frame is what is pictured.
    void init()
    {
        m_components = workspaceComponents();
        for (WorkspaceComponents::ViewKind &view : workspaceComponents().views)
            view = {};
        workspaceComponents().views[0] = { &PexaroTesting::createStandInDataView, nullptr };
    }
    void cleanup() { workspaceComponents() = m_components; }

    void frameIsAsItWas()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        workspace.resize(800, 600);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        auto *measurementBar = workspace.findChild<QToolBar *>(QStringLiteral("MeasurementTools"));
        QVERIFY(measurementBar);
        QWidget *frame = measurementBar->parentWidget();
        QVERIFY(frame);
        QVERIFY(frame->findChild<QToolBar *>(QStringLiteral("ViewTools")));
        QVERIFY(frame->findChild<QToolBar *>(QStringLiteral("ViewStatus")));
        QString why;
        QVERIFY2(TestSupport::FormPicture::wholeAsStored(
                     frame, QStringLiteral(TEST_SOURCE_DIR "/workspaceframe"), &why),
                 qPrintable(why));
    }
};

VISTREL_TEST(TestWorkspaceFrame)
#include "tst_workspaceframe.moc"

#include "pexarotesting.h"

#include <pexaro/sidebar/sidebarwidget.h>

#include <testsupport/formpicture.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <memory>

using namespace Pexaro;

// The sidebar (its four panels in the splitter, the activity strip and the
// tool bar that shows and hides panels), compared with the stored picture
// of it (testsupport/formpicture.h): the same widgets, names, texts,
// places, states, size hints, layouts and Tab order, whether the form is
// written in code or in a designer file.
class TestSidebarForm : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void init() { m_fixture.reset(new PexaroTesting::Fixture); }
    void cleanup() { m_fixture.reset(); }

    void formIsAsItWas()
    {
        SidebarWidget sidebar(m_fixture->application());
        QString why;
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     &sidebar, QSize(260, 760), QStringLiteral(TEST_SOURCE_DIR "/sidebar.picture"),
                     &why),
                 qPrintable(why));
    }

private:
    std::unique_ptr<PexaroTesting::Fixture> m_fixture;
};

VISTREL_TEST(TestSidebarForm)
#include "tst_sidebarform.moc"

#include <pexarotesting.h>

#include <pexaro/views/table/measurementsview.h>

#include <testsupport/formpicture.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <memory>

using namespace Pexaro;

// The Data view (its tool bar with the insert and customize buttons over
// the measurement table), compared with the stored picture of it
// (testsupport/formpicture.h): the same widgets, names, texts, places,
// states, size hints, layouts and Tab order, whether the form is written in
// code or in a designer file.
class TestMeasurementsViewForm : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void init() { m_fixture.reset(new PexaroTesting::Fixture); }
    void cleanup() { m_fixture.reset(); }

    void formIsAsItWas()
    {
        MeasurementsView view(nullptr);
        QString why;
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     &view, QSize(640, 400),
                     QStringLiteral(TEST_SOURCE_DIR "/measurementsview.picture"), &why),
                 qPrintable(why));
    }

private:
    std::unique_ptr<PexaroTesting::Fixture> m_fixture;
};

VISTREL_TEST(TestMeasurementsViewForm)
#include "tst_measurementsviewform.moc"

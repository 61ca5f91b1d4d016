#include <pexaro/views/temporal/flickerplotsetup.h>
#include <pexaro/views/temporal/flickersetup.h>
#include <pexaro/views/temporal/responsetimeaxissetup.h>
#include <pexaro/views/temporal/responsetimeresult.h>
#include <pexaro/views/temporal/responsetimesetup.h>

#include <testsupport/formpicture.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QTest>
#include <QWidget>

#include <memory>

using namespace Pexaro;

using TestSupport::FormPicture::FormMaker;

// The settings forms of the flicker and response-time views (and the
// response-time chart's step-response zone pop-up), compared with
// the stored pictures of them (testsupport/formpicture.h): the same
// widgets, names, texts, places, states, size hints, layouts and Tab
// order, whether the forms are written in code or in designer files. Each
// form is pictured as it is made and with every widget under it shown, so
// that the places of the parts a form hides at first are compared too.
class TestFormPictures : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void formsAreAsTheyWere_data()
    {
        QTest::addColumn<FormMaker>("make");
        QTest::addColumn<QSize>("size");
        QTest::newRow("flickersettings")
            << FormMaker([]() -> QWidget * { return new FlickerSetup; }) << QSize(420, 480);
        QTest::newRow("flickerchartsettings")
            << FormMaker([]() -> QWidget * { return new FlickerPlotSetup; }) << QSize(276, 130);
        QTest::newRow("flickeraxissettings")
            << FormMaker([]() -> QWidget * { return new FlickerAxisSetup; }) << QSize(279, 256);
        QTest::newRow("responsetimesettings")
            << FormMaker([]() -> QWidget * { return new ResponseTimeSetup; }) << QSize(300, 640);
        QTest::newRow("responsetimeresults")
            << FormMaker([]() -> QWidget * { return new ResponseTimeResult; }) << QSize(300, 420);
        QTest::newRow("responsetimeaxissettings")
            << FormMaker([]() -> QWidget * { return new ResponseTimeAxisSetup; })
            << QSize(279, 256);
        QTest::newRow("stepresponserange")
            << FormMaker([]() -> QWidget * { return new StepResponseRangeWidget; })
            << QSize(272, 88);
    }
    void formsAreAsTheyWere()
    {
        QFETCH(FormMaker, make);
        QFETCH(QSize, size);
        std::unique_ptr<QWidget> form(make());
        QString why;
        QVERIFY2(TestSupport::FormPicture::shownWholeAsStored(
                     form.get(), size, QStringLiteral(TEST_SOURCE_DIR), &why),
                 qPrintable(why));
    }
};

VISTREL_TEST(TestFormPictures)
#include "tst_formpictures.moc"

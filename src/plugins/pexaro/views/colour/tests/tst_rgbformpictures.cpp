#include <pexaro/views/colour/critable.h>
#include <pexaro/views/colour/rgbdatawidget.h>
#include <pexaro/views/colour/rgbscalewidget.h>

#include <testsupport/formpicture.h>
#include <testsupport/testregistry.h>

#include <QTest>
#include <QWidget>

#include <memory>

using namespace Pexaro;

using TestSupport::FormPicture::FormMaker;

// The RGB view's "RGB BALANCE SETTINGS" and "RGB BALANCE" panels and the
// CRI view's data panel, compared with the stored pictures of them
// (testsupport/formpicture.h): the same widgets, names, texts, places,
// states, size hints, layouts and Tab order, whether their forms are
// written in code or in designer files. Each panel
// is pictured as it is made and with every widget under it shown, so that
// the places of the parts it hides at first (the colour profile, the lock
// buttons) are compared too.
class TestRGBFormPictures : public QObject
{
    Q_OBJECT

private slots:
    void panelsAreAsTheyWere_data()
    {
        QTest::addColumn<FormMaker>("make");
        QTest::addColumn<QSize>("size");
        QTest::newRow("rgbbalancesettings")
            << FormMaker([]() -> QWidget * { return new RGBDataWidget; }) << QSize(320, 460);
        QTest::newRow("rgbbalance")
            << FormMaker([]() -> QWidget * { return new RGBScaleWidget; }) << QSize(300, 320);
        QTest::newRow("cridatawidget")
            << FormMaker([]() -> QWidget * { return new CRIDataWidget; }) << QSize(400, 300);
    }
    void panelsAreAsTheyWere()
    {
        QFETCH(FormMaker, make);
        QFETCH(QSize, size);
        std::unique_ptr<QWidget> panel(make());
        QString why;
        QVERIFY2(TestSupport::FormPicture::shownWholeAsStored(
                     panel.get(), size, QStringLiteral(TEST_SOURCE_DIR), &why),
                 qPrintable(why));
    }
};

VISTREL_TEST(TestRGBFormPictures)
#include "tst_rgbformpictures.moc"

#include <pexaro/views/spectral/spectraltable.h>
#include <pexaro/views/spectral/spectralview.h>

#include <testsupport/formpicture.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QTest>
#include <QWidget>

#include <memory>

using namespace Pexaro;

using TestSupport::FormPicture::FormMaker;

// The spectral view with its chart and data pages, and the data page's
// spectrum panel alone, compared with the stored pictures of them
// (testsupport/formpicture.h): the same widgets, names, texts, places,
// states, size hints, layouts and Tab order, whether the forms are written
// in code or in designer files.
class TestSpectralForms : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void formsAreAsTheyWere_data()
    {
        QTest::addColumn<FormMaker>("make");
        QTest::addColumn<QSize>("size");
        QTest::newRow("spectralview")
            << FormMaker([]() -> QWidget * { return new SpectralView(nullptr); })
            << QSize(800, 520);
        QTest::newRow("spectraldatawidget")
            << FormMaker([]() -> QWidget * { return new SpectralDataWidget; }) << QSize(400, 300);
    }
    void formsAreAsTheyWere()
    {
        QFETCH(FormMaker, make);
        QFETCH(QSize, size);
        std::unique_ptr<QWidget> form(make());
        QString why;
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     form.get(), size,
                     QStringLiteral(TEST_SOURCE_DIR "/%1.picture")
                         .arg(QLatin1String(QTest::currentDataTag())),
                     &why),
                 qPrintable(why));
    }
};

VISTREL_TEST(TestSpectralForms)
#include "tst_spectralforms.moc"

#include "pexarotesting.h"

#include <pexaro/core/properties/colormatchingfunctionproperty.h>
#include <pexaro/core/properties/colorprofileproperty.h>
#include <pexaro/core/properties/readingproperty.h>

#include <testsupport/formpicture.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QTest>
#include <QWidget>

#include <memory>

using TestSupport::FormPicture::FormMaker;

// The panels of the inspector's properties (a colour-matching function, a
// colour profile, a reading), compared with the stored pictures of them
// (testsupport/formpicture.h): the same widgets, names, texts, places,
// states, size hints, layouts and Tab order, whether the panels are
// written in code or in designer files. Each is pictured as it is made and
// with every widget under it shown, so that the places of the clear and
// edit buttons a panel hides at first are compared too.
class TestPropertyForms : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void panelsAreAsTheyWere_data()
    {
        QTest::addColumn<FormMaker>("make");
        QTest::addColumn<QSize>("size");
        QTest::newRow("cmfproperty")
            << FormMaker([]() -> QWidget * { return new ColorMatchingFunctionProperty(nullptr); })
            << QSize(260, 110);
        QTest::newRow("colorprofileproperty")
            << FormMaker([]() -> QWidget * { return new RGBColorProfileProperty(nullptr); })
            << QSize(260, 110);
        QTest::newRow("readingproperty") << FormMaker([]() -> QWidget * {
            return new DominantWavelengthWhitePointProperty(nullptr);
        }) << QSize(260, 110);
    }
    void panelsAreAsTheyWere()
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

VISTREL_TEST(TestPropertyForms)
#include "tst_propertyforms.moc"

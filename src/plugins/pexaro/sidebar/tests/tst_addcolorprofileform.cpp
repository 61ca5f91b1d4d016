#include <pexaro/sidebar/addcolorprofiledialog.h>
#include <pexaro/sidebar/colorprofileeditorwidget.h>
#include <pexaro/sidebar/colorprofilewizard.h>
#include <pexaro/sidebar/daqchannelsettings.h>
#include <pexaro/sidebar/daqselector.h>
#include <pexaro/sidebar/editcolorprofilewhitepointluminance.h>
#include <pexaro/sidebar/referencedialogs.h>
#include <pexaro/sidebar/workspacedatalog.h>
#include <pexaro/sidebar/workspaceinspector.h>
#include <pexaro/views/editors/measurementdatafieldswidget.h>

#include <testsupport/formpicture.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QSettings>
#include <QTest>

#include <memory>

using namespace Pexaro;

using TestSupport::FormPicture::FormMaker;

// The "Add Color Profile" dialog's form, the "Columns" editor's data field
// form, the DAQ "Channel Settings" and "Select DAC" dialogs' forms and the
// colour profile wizard's instructions, colour and final pages, the dialogs that enter a
// luminance, a tristimulus reference and a measurement and the one that
// edits a profile's white point, the colour profile editor and the
// workspace inspector with its tabs and its Data Log tab, compared with the stored
// pictures of them (testsupport/formpicture.h): the same widgets, names,
// texts, places, states, size hints, layouts and Tab order, whether the
// forms are written in code or in designer files.
class TestAddColorProfileForm : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void formIsAsItWas_data()
    {
        QTest::addColumn<FormMaker>("make");
        QTest::addColumn<QSize>("size");
        QTest::newRow("addcolorprofile")
            << FormMaker([]() -> QWidget * { return new AddColorProfileDialog; })
            << QSize(700, 560);
        QTest::newRow("datafields")
            << FormMaker([]() -> QWidget * { return new MeasurementDataFieldsWidget; })
            << QSize(480, 500);
        QTest::newRow("daqchannelsettings")
            << FormMaker([]() -> QWidget * { return new DaqChannelSettings; }) << QSize(320, 260);
        QTest::newRow("daqselector")
            << FormMaker([]() -> QWidget * { return new DaqSelector(nullptr, nullptr); })
            << QSize(400, 300);
        QTest::newRow("colorprofilecolorpage") << FormMaker([]() -> QWidget * {
            return new ColorProfileColorPage(ColorProfileColorPage::Blue);
        }) << QSize(520, 300);
        QTest::newRow("colorprofilefinalpage")
            << FormMaker([]() -> QWidget * { return new ColorProfileFinalPage; })
            << QSize(420, 420);
        QTest::newRow("addphotopic")
            << FormMaker([]() -> QWidget * { return new AddPhotopicDialog; }) << QSize(287, 130);
        QTest::newRow("addtristimulus")
            << FormMaker([]() -> QWidget * { return new AddTristimulusDialog; }) << QSize(386, 264);
        QTest::newRow("colorprofileinfopage")
            << FormMaker([]() -> QWidget * { return new ColorProfileInfoPage; }) << QSize(319, 313);
        QTest::newRow("whitepointluminance")
            << FormMaker([]() -> QWidget * { return new EditColorProfileWhitePointLuminance; })
            << QSize(400, 300);
        QTest::newRow("addreference")
            << FormMaker([]() -> QWidget * { return new AddReferenceDialog; }) << QSize(257, 216);
        QTest::newRow("colorprofileeditor")
            << FormMaker([]() -> QWidget * { return new ColorProfileEditorWidget; })
            << QSize(720, 420);
        QTest::newRow("workspacedatalog")
            << FormMaker([]() -> QWidget * { return new WorkspaceDataLog; }) << QSize(260, 420);
        QTest::newRow("workspaceinspector")
            << FormMaker([]() -> QWidget * { return new WorkspaceInspector; }) << QSize(260, 476);
    }
    void formIsAsItWas()
    {
        QFETCH(FormMaker, make);
        QFETCH(QSize, size);
        // The dialog restores the notation last chosen: none here.
        QSettings().clear();
        std::unique_ptr<QWidget> form(make());
        form->resize(size);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QString why;
        QVERIFY2(
            TestSupport::FormPicture::asStored(form.get(),
                                               QStringLiteral(TEST_SOURCE_DIR "/%1.picture")
                                                   .arg(QLatin1String(QTest::currentDataTag())),
                                               &why),
            qPrintable(why));
    }
};

VISTREL_TEST(TestAddColorProfileForm)
#include "tst_addcolorprofileform.moc"

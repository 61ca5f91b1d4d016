#include <pexaro/sidebar/addcolorprofiledialog.h>

#include <testsupport/formpicture.h>
#include <testsupport/testregistry.h>

#include <QSettings>
#include <QTest>

using namespace Pexaro;

// The "Add Color Profile" dialog's form, compared with the stored picture
// of it (testsupport/formpicture.h): the same widgets, names, texts,
// places, states, size hints, layouts and Tab order, whether the form is
// written in code or in a designer file.
class TestAddColorProfileForm : public QObject
{
    Q_OBJECT

private slots:
    void formIsAsItWas()
    {
        // The dialog restores the notation last chosen: none here.
        QSettings().clear();
        AddColorProfileDialog dialog;
        dialog.resize(700, 560);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QString why;
        QVERIFY2(TestSupport::FormPicture::matches(
                     TestSupport::FormPicture::of(&dialog),
                     QStringLiteral(TEST_SOURCE_DIR "/addcolorprofile.picture"), &why),
                 qPrintable(why));
    }
};

VISTREL_TEST(TestAddColorProfileForm)
#include "tst_addcolorprofileform.moc"

#include <formpicture.h>
#include <pexaro/sidebar/addcolorprofiledialog.h>

#include <testsupport/testregistry.h>

#include <QSettings>
#include <QTest>

using namespace Pexaro;

// The "Add Color Profile" dialog's form, compared with the picture
// (formpicture.h) taken of it when it was written by hand: the same
// widgets, names, texts, places, states, size hints and Tab order, whether
// the form is written in code or in a designer file.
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
        QVERIFY2(ViewsTesting::pictureMatches(ViewsTesting::formPicture(&dialog),
                                              QStringLiteral(TEST_SOURCE_DIR),
                                              QStringLiteral("addcolorprofile"), &why),
                 qPrintable(why));
    }
};

VISTREL_TEST(TestAddColorProfileForm)
#include "tst_addcolorprofileform.moc"

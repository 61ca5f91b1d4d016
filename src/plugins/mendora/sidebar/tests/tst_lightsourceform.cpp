// The form of the dialog that adds a reference light source, as it is laid
// out: its picture (every widget with its texts, geometry, visibility, size
// hints and layouts, and the focus chain) as it opens, once a file that
// holds no spectrum was chosen, and once a light source was read and typed,
// compared with the stored one in forms/. A form rebuilt another way (from
// a designer file) must give the same picture: what a user sees, and the
// room each mark and message keeps, stay as they were.
#include "mendoratesting.h"

#include <mendora/sidebar/addlampdialog.h>
#include <mendora/sidebar/addlightsourcedialog.h>
#include <mendora/sidebar/selectlampdatadialog.h>

#include <testsupport/filechooseranswers.h>
#include <testsupport/formpicture.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>

using namespace MendoraTest;

namespace {
using DialogMaker = std::function<QDialog *()>;
}

Q_DECLARE_METATYPE(DialogMaker)

class LightSourceFormTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    // The picture with the due date's text, which is the day the test runs
    // (the dialog opens on today), read as a fixed word.
    static QString picture(Calibrator::AddLightSourceDialog &dialog)
    {
        QString const due
            = TestSupport::FormPicture::quoted(dialog.form()->dateEditCalibrationDue->text());
        return TestSupport::FormPicture::of(&dialog).replace(QStringLiteral("text ") + due,
                                                             QStringLiteral("text \"<due date>\""));
    }

    // Chooses the file through the dialog's button, as a user does.
    static void chooseFile(Calibrator::AddLightSourceDialog &dialog, QString const &path)
    {
        TestSupport::FileChooserAnswers choosers;
        choosers.answerNext(path);
        QTest::mouseClick(dialog.form()->pushButtonSelectSource, Qt::LeftButton);
    }

private slots:

    void pictureStaysAsStored()
    {
        IsolatedHome home;
        QTemporaryDir folder;
        {
            Calibrator::AddLightSourceDialog dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QString shown = picture(dialog);
            chooseFile(dialog,
                       writeLightSourceFile(folder, QStringLiteral("table.csv"),
                                            QByteArray("a,b,c\nd,e\n")));
            shown += QStringLiteral("after a file without a spectrum:\n") + picture(dialog);
            chooseFile(dialog,
                       writeLightSourceFile(
                           folder, QStringLiteral("lamp.csv"),
                           lightSourceCsv(QStringLiteral("Lamp 2856 K"),
                                          Spectrane::Spectrum::blackbody(380, 780, 5, 2856))
                               .toUtf8()));
            dialog.form()->comboBoxRadiometricType->setCurrentIndex(1);
            dialog.form()->dateEditCalibrationDue->setDate(QDate::currentDate().addYears(1));
            QTest::keyClicks(dialog.form()->textEditNotes, QStringLiteral("Bench 2"));
            shown += QStringLiteral("after a light source was read and typed:\n") + picture(dialog);
            QString difference;
            QVERIFY2(TestSupport::FormPicture::matches(
                         shown,
                         QStringLiteral(TEST_SOURCE_DIR "/sidebar/tests/forms/addlightsource.txt"),
                         &difference),
                     qPrintable(difference));
        }
    }

    // The dialogs that add a lamp's record and choose a light source, as
    // they open: their pictures (a due date's text, the day the test runs,
    // read as a fixed word) equal the stored ones.
    void lampDialogsStayAsStored_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<QString>("file");
        QTest::newRow("add lamp") << DialogMaker([] { return new Calibrator::AddLampDialog; })
                                  << QStringLiteral("addlamp.txt");
        QTest::newRow("select light source")
            << DialogMaker([] { return new Calibrator::SelectLampDataDialog(nullptr); })
            << QStringLiteral("selectlightsource.txt");
    }
    void lampDialogsStayAsStored()
    {
        QFETCH(DialogMaker, make);
        QFETCH(QString, file);
        IsolatedHome home;
        std::unique_ptr<QDialog> dialog(make());
        QString shown = TestSupport::FormPicture::ofShown(dialog.get(), QSize(400, 300));
        for (QDateTimeEdit const *date : dialog->findChildren<QDateTimeEdit *>())
            shown.replace(QStringLiteral("text ") + TestSupport::FormPicture::quoted(date->text()),
                          QStringLiteral("text \"<due date>\""));
        QString difference;
        QVERIFY2(
            TestSupport::FormPicture::matches(
                shown, QStringLiteral(TEST_SOURCE_DIR "/sidebar/tests/forms/") + file, &difference),
            qPrintable(difference));
    }
};

VISTREL_TEST(LightSourceFormTest)
#include "tst_lightsourceform.moc"

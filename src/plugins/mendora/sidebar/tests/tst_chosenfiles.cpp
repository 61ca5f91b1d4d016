// The files a user chooses in the calibration program's dialogs, and the
// locations it offers to open: a pipe, a folder, a file larger than its kind
// or one its owner may not read is refused at once and named in a box; a
// location no program of the desktop takes is named too.
#include "mendoratesting.h"

#include <mendora/base/icalibrationeditor.h>
#include <mendora/sidebar/addlampdialog.h>
#include <mendora/sidebar/addlightsourcedialog.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/specialfiles.h>
#include <testsupport/testregistry.h>

#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Takes the locations handed to the desktop, as a file manager would.
class LocationTaker : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> taken;

public slots:
    void take(QUrl const &url) { taken << url; }
};

} // namespace

class ChosenFilesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedHome> m_home;

    std::optional<Calibrator::CalibrationApplication> m_application;
    Testing::SpecialFiles m_special;

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
    }
    void cleanup()
    {
        m_application.reset();
        m_home.reset();
    }

    void specialFilesAreRefusedAtOnce_data()
    {
        Testing::SpecialFiles::addReaderRows({ "light source", "lamp" });
    }
    void specialFilesAreRefusedAtOnce()
    {
        TestSupport::MessageBoxAnswers boxes;
        QFETCH(QString, reader);
        QFETCH(QString, kind);
        if (kind == QLatin1String("unreadable") && !Testing::SpecialFiles::permissionsApply())
            QSKIP("Running as root, which reads every file whatever its permissions say.");
        QString const path = m_special.make(kind, QStringLiteral("lamp.csv"),
                                            Spectrane::Spectrum::maximumFileSize());
        TestSupport::FileChooserAnswers files;
        files.answerNext(path);
        std::unique_ptr<QDialog> dialog;
        QPushButton *select = nullptr;
        QLineEdit *source = nullptr;
        if (reader == QLatin1String("light source")) {
            auto *lightSource = new Calibrator::AddLightSourceDialog;
            select = lightSource->form()->pushButtonSelectSource;
            source = lightSource->form()->lineEditSpectrum;
            dialog.reset(lightSource);
        } else {
            auto *lamp = new Calibrator::AddLampDialog;
            select = lamp->form()->pushButtonSelectSource;
            source = lamp->form()->lineEditSource;
            dialog.reset(lamp);
        }
        QString told;
        boxes.answerNext(QMessageBox::Ok, &told);
        Testing::FifoRescue rescue(path);
        QTest::mouseClick(select, Qt::LeftButton);
        QVERIFY(!rescue.rescued());
        QVERIFY2(rescue.elapsed() < 1000, qPrintable(QString::number(rescue.elapsed())));
        QVERIFY2(told.contains(Testing::SpecialFiles::expectedWord(kind), Qt::CaseInsensitive),
                 qPrintable(told));
        QVERIFY(told.contains(QDir::toNativeSeparators(path)));
        QCOMPARE(source->text(), QStringLiteral("None"));
    }

    // "Open the location" with no file manager to take it says so and names
    // the folder; with one, the folder of the file is handed over.
    void locationsNoProgramTakesAreNamed()
    {
        TestSupport::MessageBoxAnswers boxes;
        QTemporaryDir folder;
        QString const file = folder.filePath(QStringLiteral("510A00001.archive"));
        QString told;
        QString title;
        boxes.answerNext(QMessageBox::Ok, &told, &title);
        // The offscreen platform hands nothing to a desktop.
        QVERIFY(!Calibrator::ICalibrationEditor::openLocation(nullptr, QStringLiteral("Backup"),
                                                              file, true));
        QCOMPARE(title, QStringLiteral("Backup"));
        QVERIFY2(told.contains(QStringLiteral("could not be opened"))
                     && told.contains(QDir::toNativeSeparators(folder.path())),
                 qPrintable(told));
        QVERIFY(!told.trimmed().endsWith(QLatin1Char(':')));

        LocationTaker taker;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &taker, "take");
        bool const opened = Calibrator::ICalibrationEditor::openLocation(
            nullptr, QStringLiteral("Backup"), file, true);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(opened);
        QCOMPARE(taker.taken, QList<QUrl> { QUrl::fromLocalFile(folder.path()) });
    }
};

VISTREL_TEST(ChosenFilesTest)
#include "tst_chosenfiles.moc"

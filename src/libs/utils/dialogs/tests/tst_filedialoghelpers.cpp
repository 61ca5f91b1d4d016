/*
 * Exercises the file dialog wrappers and the path helpers for suffixes and start folders. The
 * dialog tests open real modal dialogs, and since those calls block, each test first queues an
 * answer through a timer, which then runs inside the dialog's own event loop. The answer reports
 * back through a local flag, checked once the call returns. The other tests are table driven and
 * compare returned paths without opening a dialog.
 */
#include <testsupport/testregistry.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/dialogs/filedialoghelpers.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Utils::FileDialogHelpers;

// Qt Test runs the private slots as tests and pairs each with the slot of the same name ending in
// _data. answerDialog sits outside that section so that it isn't run as a test.
class TestFileDialogHelpers : public QObject
{
    Q_OBJECT

private:
    // Answers the next modal file dialog once it shows: checks what it was
    // handed, then picks `file` (or cancels when empty).
    void answerDialog(const QString &caption, const QString &file, bool *seen)
    {
        // The lambda copies the strings but only the pointer `seen`, so the caller's flag must
        // outlive the dialog call.
        QTimer::singleShot(0, this, [=] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // No file dialog is up yet, so queue another try for a later pass of the event loop.
            if (!dialog) {
                answerDialog(caption, file, seen);
                return;
            }
            *seen = dialog->windowTitle() == caption;
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(file);
            // accept() is protected in QFileDialog but public in QDialog. Being virtual, it still
            // runs the file dialog's own version through the cast.
            static_cast<QDialog *>(dialog)->accept();
        });
    }

private slots:
    void saveDialogHandsBackTheChoice()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folder is new, so the target doesn't exist and no overwrite question appears that
        // nothing here would answer.
        const QString target = dir.filePath(QStringLiteral("export.csv"));
        bool seen = false;
        answerDialog(QStringLiteral("Export"), target, &seen);
        QString selectedFilter;
        const QString chosen = Utils::saveFileName(nullptr, QStringLiteral("Export"), dir.path(),
                                                   QStringLiteral("CSV (*.csv)"), &selectedFilter,
                                                   QFileDialog::DontUseNativeDialog);
        QVERIFY(seen);
        QCOMPARE(chosen, target);
        QCOMPARE(selectedFilter, QStringLiteral("CSV (*.csv)"));
    }

    // A name typed without a suffix gets the filter's: the file is found
    // again under that filter.
    void savedNameGetsTheFiltersSuffix()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        bool seen = false;
        answerDialog(QStringLiteral("Save File"), dir.filePath(QStringLiteral("session1")), &seen);
        const QString chosen = Utils::saveFileNameWithSuffix(
            nullptr, QStringLiteral("Save File"), dir.path(), QStringLiteral("Readings (*.pexa)"));
        QVERIFY(seen);
        QCOMPARE(chosen, dir.filePath(QStringLiteral("session1.pexa")));
    }

    void suffixRules_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none typed") << "Readings (*.pexa)"
                                    << "/tmp/a/session1"
                                    << "/tmp/a/session1.pexa";
        QTest::newRow("typed") << "Readings (*.pexa)"
                               << "/tmp/a/s.pexa"
                               << "/tmp/a/s.pexa";
        // A suffix the user typed is kept even when the filter names another.
        QTest::newRow("other typed") << "Readings (*.pexa)"
                                     << "/tmp/a/s.bak"
                                     << "/tmp/a/s.bak";
        // Only the last part of the path counts: the dot in "a.b" doesn't make "s" a name with a
        // suffix.
        QTest::newRow("dot in the folder") << "Readings (*.pexa)"
                                           << "/tmp/a.b/s"
                                           << "/tmp/a.b/s.pexa";
        QTest::newRow("first of two filters")
            << "Comma Separated Values (*.csv);;Tab Seperated Text (*.txt)"
            << "/tmp/e"
            << "/tmp/e.csv";
        // An empty path must stay empty, or a cancelled dialog would look like a file called
        // ".pexa".
        QTest::newRow("cancelled") << "Readings (*.pexa)"
                                   << ""
                                   << "";
        QTest::newRow("no pattern") << "All files"
                                    << "/tmp/x"
                                    << "/tmp/x";
    }

    void suffixRules()
    {
        QFETCH(QString, filter);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(FileDialogHelpers::withSuffix(path, FileDialogHelpers::defaultSuffix(filter)),
                 expected);
    }

    // A remembered path that is still there is where a dialog starts; one
    // removed since gives the nearest folder left of it. Paths are relative
    // to a fresh folder holding "kept/readings.pexa".
    void startsInTheNearestExistingFolder_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file there") << "kept/readings.pexa"
                                    << "kept/readings.pexa";
        QTest::newRow("folder there") << "kept"
                                      << "kept";
        QTest::newRow("file removed") << "kept/gone.pexa"
                                      << "kept";
        QTest::newRow("folder removed") << "kept/backups"
                                        << "kept";
        QTest::newRow("several folders removed") << "kept/a/b/c"
                                                 << "kept";
        // The nearest thing that exists here is a file, so the search must go on up to its folder.
        QTest::newRow("under a file") << "kept/readings.pexa/x"
                                      << "kept";
        // An empty expected value stands for the base folder itself.
        QTest::newRow("nothing of it left") << "gone/a"
                                            << "";
    }
    void startsInTheNearestExistingFolder()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, expected);
        QTemporaryDir base;
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("kept")));
        QFile file(base.filePath(QStringLiteral("kept/readings.pexa")));
        // Opening for writing creates the file; it stays empty, as only its existence matters.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        auto const inBase = [&base](QString const &relative) {
            return relative.isEmpty() ? QDir(base.path()).absolutePath()
                                      : QDir(base.path()).absoluteFilePath(relative);
        };
        QCOMPARE(FileDialogHelpers::existingStart(inBase(remembered)), inBase(expected));
        // With nothing remembered the result stays empty rather than becoming some folder.
        QCOMPARE(FileDialogHelpers::existingStart(QString()), QString());
    }

    void cancelledOpenDialogGivesNothing()
    {
        bool seen = false;
        answerDialog(QStringLiteral("Open"), QString(), &seen);
        const QString chosen
            = Utils::openFileName(nullptr, QStringLiteral("Open"), QString(), QString(), nullptr,
                                  QFileDialog::DontUseNativeDialog);
        // An empty result alone could also mean that no dialog opened, so the flag is checked
        // first.
        QVERIFY(seen);
        QVERIFY(chosen.isEmpty());
    }
};

// Q_OBJECT is used in a .cpp here, so the moc output has to be included below, after the class.
VISTREL_TEST(TestFileDialogHelpers)
#include "tst_filedialoghelpers.moc"

/*
 * Runs the file dialog helpers with real modal dialogs and answers them from a timer. Each test
 * schedules the answer first, then makes the call that blocks until the dialog closes, and finally
 * compares what came back.
 */
#include <testregistry.h>
#include <utils/filedialoghelpers.h>

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Utils::FileDialogHelpers;

class TestFileDialogHelpers : public QObject
{
    Q_OBJECT

private:
    // Answers the next modal file dialog once it shows: checks what it was
    // handed, then picks `file` (or cancels when empty).
    void answerDialog(const QString &caption, const QString &file, bool *seen)
    {
        // The timer fires inside the dialog's own event loop. If no file dialog is active yet, the
        // function schedules itself again. `seen` is written later through the pointer, so the
        // caller's variable must outlive the dialog.
        QTimer::singleShot(0, this, [=] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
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
            // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept();
        });
    }

private slots:
    void saveDialogHandsBackTheChoice()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("export.csv"));
        bool seen = false;
        answerDialog(QStringLiteral("Export"), target, &seen);
        QString selectedFilter;
        // The Qt dialog is requested because a native one would not appear as a QFileDialog among
        // the application's widgets.
        const QString chosen = FileDialogHelpers::getSaveFileName(
            nullptr, QStringLiteral("Export"), dir.path(), QStringLiteral("CSV (*.csv)"),
            &selectedFilter, QFileDialog::DontUseNativeDialog);
        QVERIFY(seen);
        QCOMPARE(chosen, target);
        QCOMPARE(selectedFilter, QStringLiteral("CSV (*.csv)"));
    }

    void cancelledOpenDialogGivesNothing()
    {
        bool seen = false;
        answerDialog(QStringLiteral("Open"), QString(), &seen);
        const QString chosen = FileDialogHelpers::getOpenFileName(nullptr, QStringLiteral("Open"),
                                                                  QString(), QString(), nullptr,
                                                                  QFileDialog::DontUseNativeDialog);
        QVERIFY(seen);
        QVERIFY(chosen.isEmpty());
    }
};

VISTREL_TEST(TestFileDialogHelpers)
#include "tst_filedialoghelpers.moc"

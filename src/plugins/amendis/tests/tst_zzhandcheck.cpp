// Throwaway: the hand check of a kvmaintain backup in the correction workspace.
#include "amendistesting.h"

#include <amendis/correctionnavigatorwidget.h>
#include <amendis/correctionworkspace.h>
#include <amendis/icorrectioneditor.h>

#include <testregistry.h>

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

using namespace AmendisTesting;

// Prints what the correction workspace shows for the archive named in the environment, and with
// the step "edit" also changes two values. The edit saves over the same path, so the variable
// should name a copy.
class TestZzHandCheck : public QObject
{
    Q_OBJECT

private slots:
    void handCheck()
    {
        QString const path = qEnvironmentVariable("AMENDIS_HANDCHECK_ARCHIVE");
        if (path.isEmpty())
            QSKIP("no archive given");
        QString const step = qEnvironmentVariable("AMENDIS_HANDCHECK_STEP");
        TestApplication application;
        Amendis::CorrectionWorkspace workspace(&application);
        QVERIFY(workspace.open(path, nullptr, false));
        QStandardItemModel *tree = workspace.navigator()->model();
        // Searches all levels from the first top-level row and stops at one hit. Without a hit,
        // value(0) gives an invalid index.
        auto const find = [&](QString const &text) {
            return tree
                ->match(tree->index(0, 0), Qt::DisplayRole, text, 1,
                        Qt::MatchExactly | Qt::MatchRecursive)
                .value(0);
        };
        for (int r = 0; r < tree->rowCount(); ++r) {
            QStringList children;
            for (int c = 0; c < tree->rowCount(tree->index(r, 0)); ++c)
                children << tree->index(c, 0, tree->index(r, 0)).data().toString();
            qInfo() << "navigator:" << tree->item(r)->text() << children;
        }
        // Selecting an entry decides what currentPage() returns, so each selection must come
        // before the search for its field. The first field is still used after the second
        // selection, which relies on its page staying alive.
        workspace.navigator()->view()->setCurrentIndex(find("System"));
        QLineEdit *overall = workspace.currentPage()->findChild<QLineEdit *>("lineEditOverall");
        workspace.navigator()->view()->setCurrentIndex(find("Lens"));
        QLineEdit *x = workspace.currentPage()->findChild<QLineEdit *>("lineEditX");
        qInfo() << "shown: overall" << overall->text() << "first accessory X" << x->text();
        if (step == QLatin1String("edit")) {
            // Selecting everything makes the typed digits replace the old number; Return then ends
            // the edit as a user would.
            overall->selectAll();
            QTest::keyClicks(overall, "1.25");
            QTest::keyClick(overall, Qt::Key_Return);
            x->selectAll();
            QTest::keyClicks(x, "0.9");
            QTest::keyClick(x, Qt::Key_Return);
            QString error;
            QVERIFY2(workspace.save(path, &error), qPrintable(error));
            qInfo() << "saved to" << path;
        }
    }
};

VISTREL_TEST(TestZzHandCheck)
#include "tst_zzhandcheck.moc"

/*
 * Drives the options dialog with mouse clicks and checks which pages it builds, applies and
 * finishes. Fake pages and a fake factory count the calls they get, and reach the dialog through
 * the process-wide OptionsManager, so a test must leave no page or factory behind. execDialog()
 * blocks, so a test first queues its clicks with answer() and reads the counters after the call
 * returns. Other cases cover the page order, the stored layout picture and an execDialog() nested
 * in another.
 */
#include <corvane/testing/shelltesting.h>

#include <corvane/shell/categorylistview.h>
#include <corvane/shell/categorymodel.h>
#include <corvane/shell/ioptionspage.h>
#include <corvane/shell/ioptionspagefactory.h>
#include <corvane/shell/optionsdialog.h>
#include <corvane/shell/optionsmanager.h>

#include <testsupport/formpicture.h>
#include <testsupport/testregistry.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Application;

namespace {

QIcon swatch(QColor const &color)
{
    QPixmap pixmap(24, 24);
    // A new pixmap holds undefined pixels, so it is cleared before the rounded square is drawn.
    // The square spans 2 to 22 of 24 pixels, which leaves room for its outline.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(color.darker());
    painter.drawRoundedRect(QRectF(2, 2, 20, 20), 4, 4);
    return QIcon(pixmap);
}

// A page with a few controls that counts what the dialog asks of it.
class Page : public IOptionsPage
{
    Q_OBJECT

public:
    Page(QString category, QString id, QString title, QString categoryTitle = QString(),
         QIcon icon = QIcon())
        : m_category(std::move(category))
        , m_id(std::move(id))
        , m_title(std::move(title))
        , m_categoryTitle(std::move(categoryTitle))
        , m_icon(std::move(icon))
    { }

    QString pageId() const override { return m_id; }
    QString pageTitle() const override { return m_title; }
    QString categoryId() const override { return m_category; }
    QString categoryTitle() const override { return m_categoryTitle; }
    QIcon categoryIcon() const override { return m_icon; }
    // Stands for text found inside a page: "secret" is in neither the title nor the category of
    // page "s". For "analog" each page answers false, leaving the decision to the titles.
    bool matchesFilter(QString const &text) const override
    {
        return text == "secret" && m_id == "s";
    }
    QWidget *createPageWidget(QWidget *parent) override
    {
        // Lets a test see that a page is built only once its category is needed.
        ++created;
        auto *widget = new QWidget(parent);
        auto *form = new QFormLayout(widget);
        form->addRow(new QLabel(QStringLiteral("<b>%1</b>").arg(m_title)));
        form->addRow(QStringLiteral("Name:"), new QLineEdit(QStringLiteral("Bench %1").arg(m_id)));
        auto *spin = new QSpinBox;
        spin->setValue(5);
        form->addRow(QStringLiteral("Pause (s):"), spin);
        form->addRow(new QCheckBox(QStringLiteral("Connect meters at start")));
        return widget;
    }
    void apply() override { ++applied; }
    void finish() override { ++finished; }

    int created = 0;
    int applied = 0;
    int finished = 0;

private:
    QString m_category, m_id, m_title, m_categoryTitle;
    QIcon m_icon;
};

// Hands out pages that the test owns and counts how often it is asked, which shows when the dialog
// turns to its factories.
class Factory : public IOptionsPageFactory
{
    Q_OBJECT

public:
    Factory(QString category, QList<IOptionsPage *> pages)
        : m_category(std::move(category))
        , m_pages(std::move(pages))
    { }
    QString categoryId() const override { return m_category; }
    QString categoryTitle() const override { return QStringLiteral("From factory"); }
    QIcon categoryIcon() const override { return QIcon(); }
    QList<IOptionsPage *> pages() const override
    {
        ++asked;
        return m_pages;
    }
    // Mutable because pages() is const and still has to count.
    mutable int asked = 0;

private:
    QString m_category;
    QList<IOptionsPage *> m_pages;
};

QPushButton *button(OptionsDialog *dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox *>()->button(which);
}

// The row is one of the list's own model, after filtering. The click goes to the viewport, where
// item views take mouse events, and needs a dialog that is already laid out.
void clickCategory(OptionsDialog *dialog, int row)
{
    auto *list = dialog->findChild<CategoryListView *>();
    QModelIndex const index = list->model()->index(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// The stacked layout shows one category at a time, so at most one tab widget is visible; the
// answer is null when no category is shown.
QTabWidget *visibleTabs(OptionsDialog *dialog)
{
    for (QTabWidget *tabs : dialog->findChildren<QTabWidget *>()) {
        if (tabs->isVisible())
            return tabs;
    }
    return nullptr;
}

void clickTab(QTabWidget *tabs, int index)
{
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
}

// Answers the running dialog once the event loop runs.
void answer(std::function<void()> const &act)
{
    // A zero timer waits for an event loop, so the action runs inside the execDialog() that
    // follows. That call returns only after the dialog closes, so actions may capture the test's
    // locals by reference.
    QTimer::singleShot(0, act);
}

} // namespace

class tst_OptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ShellTesting::initializeFramework(); }

    void ordering()
    {
        // Digits sort before capitals and capitals before small letters. Within "B" that gives
        // "1", "2", "B", "a", and category "a" comes last although its page identifier is "1".
        Page capitalB("B", "2", "b2"), smallA("a", "1", "a1"), b1("B", "1", "b1"),
            bB("B", "B", "bB"), ba("B", "a", "ba");
        QList<IOptionsPage *> pages { &smallA, &ba, &capitalB, &bB, &b1 };
        std::stable_sort(pages.begin(), pages.end(), optionsPageLessThan);
        QCOMPARE(pages, QList<IOptionsPage *>({ &b1, &capitalB, &bB, &ba, &smallA }));
    }

    // The dialog as it is laid out over one category: its picture (every
    // widget with its texts, geometry, visibility, size hints and layouts,
    // then the focus chain) equals the stored one in forms/, whether its
    // form is written in code or in a designer file.
    void formStaysAsStored()
    {
        Page page("General", "1", "Meters", "General");
        OptionsManager::registerPage(&page);
        {
            // Built directly, so the shared instance stays untouched; the scope destroys the
            // dialog before its page is unregistered.
            OptionsDialog dialog;
            QString difference;
            QVERIFY2(TestSupport::FormPicture::shownAsStored(
                         &dialog, QSize(1000, 550),
                         QStringLiteral(TEST_SOURCE_DIR "/shell/tests/forms/optionsdialog.txt"),
                         &difference),
                     qPrintable(difference));
        }
        OptionsManager::unregisterPage(&page);
    }

    void withoutPages_data()
    {
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<bool>("applied");
        // OK answers true even without pages, because the flag records the press and not a page's
        // work.
        QTest::newRow("ok") << QList<int> { QDialogButtonBox::Ok } << true;
        QTest::newRow("cancel") << QList<int> { QDialogButtonBox::Cancel } << false;
        // Cancel doesn't take back what Apply recorded, so the answer stays true.
        QTest::newRow("apply, cancel")
            << QList<int> { QDialogButtonBox::Apply, QDialogButtonBox::Cancel } << true;
    }

    void withoutPages()
    {
        QFETCH(QList<int>, buttons);
        QFETCH(bool, applied);
        OptionsDialog *dialog = OptionsDialog::getOptionsDialog(nullptr, QString(), QString());
        // The second call gives the same dialog, and its unknown category "x" leaves the selection
        // as it was.
        QCOMPARE(OptionsDialog::getOptionsDialog(nullptr, "x", "y"), dialog);
        QPointer<OptionsDialog> guard(dialog);
        // The start values differ from the expected ones, so the checks fail if the queued action
        // never ran.
        int rows = -1;
        QString header = "unset";
        answer([&] {
            rows = dialog->findChild<CategoryListView *>()->model()->rowCount();
            header = dialog->findChild<QLabel *>()->text();
            for (int which : buttons)
                QTest::mouseClick(button(dialog, QDialogButtonBox::StandardButton(which)),
                                  Qt::LeftButton);
        });
        QCOMPARE(dialog->execDialog(), applied);
        QCOMPARE(rows, 0);
        QVERIFY(header.isEmpty());
        QVERIFY(dialog->findChildren<QTabWidget *>().isEmpty());
        // execDialog() deletes the dialog through deleteLater(), so events must be processed
        // before the guard turns null.
        QTRY_VERIFY(!guard);
        QVERIFY(OptionsDialog::getOptionsDialog(nullptr, QString(), QString()) != nullptr);
        // Returns the dialog built by the line before; deleting it clears the shared pointer, and
        // the next test starts with a fresh dialog.
        delete OptionsDialog::getOptionsDialog(nullptr, QString(), QString());
    }

    // The pages plug-ins registered: the user looks at some of them, the
    // ones looked at are applied, every registered page is finished.
    void pagesFromTheOptionsManager()
    {
        // Registered against their sorted order: page "1" comes first here but gets the second
        // tab.
        Page general1("General", "1", "Meters", "General", swatch(QColor(60, 120, 200)));
        Page general2("General", "0", "Capture");
        Page logging("Logging", "1", "Data log", QString());
        Page loggingTitled("Logging", "2", "Analog outputs", "Data logging",
                           swatch(QColor(40, 160, 90)));
        Page secret("Logging", "s", "Hidden");
        Page unseen("Views", "1", "Chromaticity", "Views", swatch(QColor(200, 140, 40)));
        Page fromFactory("Views", "0", "Spectrum");
        // This page is not registered itself and reaches the dialog only through the factory,
        // where it sorts before the registered page "1".
        Factory factory("Views", { &fromFactory });
        for (Page *page : { &general1, &general2, &logging, &loggingTitled, &secret, &unseen })
            OptionsManager::registerPage(page);
        OptionsManager::registerFactory(&factory);
        {
            // A page that goes away drops out of the list by itself.
            Page gone("General", "9", "Gone");
            OptionsManager::registerPage(&gone);
        }
        // Seven pages were registered, and the one destroyed at the end of its scope no longer
        // counts.
        QCOMPARE(OptionsManager::pages().size(), 6);

        OptionsDialog *dialog = OptionsDialog::getOptionsDialog(nullptr, "General", "1");
        auto *list = dialog->findChild<CategoryListView *>();
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(list->model()->index(0, 0).data().toString(), QString("General"));
        QCOMPARE(list->model()->index(1, 0).data().toString(), QString("Data logging"));
        QCOMPARE(list->model()->index(2, 0).data().toString(), QString("Views"));
        // The category row exists without the factory's pages; they are fetched when the tabs are
        // built.
        QCOMPARE(factory.asked, 0);
        // Opened on General, page "1" (the second after sorting).
        QCOMPARE(general1.created, 1);
        QCOMPARE(logging.created, 0);

        QStringList generalTabs, viewTabs, loggingEnabled;
        answer([&] {
            QTabWidget *tabs = visibleTabs(dialog);
            for (int i = 0; i < tabs->count(); ++i)
                generalTabs << tabs->tabText(i);
            // The dialog opened on tab 1, so this click is a real change of tab.
            clickTab(tabs, 0); // Capture
            clickCategory(dialog, 1);
            tabs = visibleTabs(dialog);
            // filter() is a private slot, so it is called by name; in the same thread it runs at
            // once. It also builds the Views tabs, without marking them as visited.
            QMetaObject::invokeMethod(dialog, "filter", Q_ARG(QString, "analog"));
            for (int i = 0; i < tabs->count(); ++i)
                loggingEnabled << (tabs->tabText(i) + (tabs->isTabEnabled(i) ? "+" : "-"));
            // Empty text enables all tabs again, but the current tab stays on the analog outputs.
            QMetaObject::invokeMethod(dialog, "filter", Q_ARG(QString, QString()));
            clickCategory(dialog, 2);
            tabs = visibleTabs(dialog);
            for (int i = 0; i < tabs->count(); ++i)
                viewTabs << tabs->tabText(i);
            // Going back to a visited category adds nothing new, so its pages are still applied
            // once.
            clickCategory(dialog, 1);
            dialog->resize(dialog->sizeHint());
            QPixmap const shot = dialog->grab();
            shot.save(ShellTesting::screenshotPath("options-dialog.png"));
            QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QVERIFY(dialog->execDialog());

        QCOMPARE(generalTabs, QStringList({ "Capture", "Meters" }));
        QCOMPARE(viewTabs, QStringList({ "Spectrum", "Chromaticity" }));
        // Views was needed several times, by the filter and by the click, yet its tabs were built
        // once.
        QCOMPARE(factory.asked, 1);
        // "analog" is not in the category identifier "Logging", so the titles decide, and case
        // doesn't matter: only "Analog outputs" stays enabled.
        QCOMPARE(loggingEnabled, QStringList({ "Data log-", "Analog outputs+", "Hidden-" }));
        // Looked at: both General pages, the first page of the other two,
        // and the analog outputs, which became the current tab when the
        // filter disabled the one before it.
        QCOMPARE(general1.applied, 1);
        QCOMPARE(general2.applied, 1);
        QCOMPARE(logging.applied, 1);
        QCOMPARE(loggingTitled.applied, 1);
        QCOMPARE(secret.applied, 0);
        QCOMPARE(fromFactory.applied, 1);
        // Its tabs were shown, but the factory's page was on top and this one never became
        // current.
        QCOMPARE(unseen.applied, 0);
        for (Page *page : { &general1, &general2, &logging, &loggingTitled, &secret, &unseen })
            QCOMPARE(page->finished, 1);
        // finish() goes to the registered pages only, so the factory's page is applied but not
        // finished.
        QCOMPARE(fromFactory.finished, 0);
        // The pages need no such call: they are locals, and their entries drop out when they are
        // destroyed.
        OptionsManager::unregisterFactory(&factory);
    }

    void cancelAppliesNothing()
    {
        Page page("General", "1", "Meters", "General");
        OptionsManager::registerPage(&page);
        OptionsDialog *dialog = OptionsDialog::getOptionsDialog(nullptr, "General", "1");
        answer(
            [&] { QTest::mouseClick(button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton); });
        QVERIFY(!dialog->execDialog());
        // Opening the dialog on this page made it visited, so the zero comes from Cancel and not
        // from a page left unseen.
        QCOMPARE(page.applied, 0);
        QCOMPARE(page.finished, 1);
        OptionsManager::unregisterPage(&page);
        // This also shows that the pages of the tests before have dropped out.
        QVERIFY(OptionsManager::pages().isEmpty());
    }

    // A second execDialog while the dialog runs waits for it and answers
    // the same.
    void nestedExecWaits()
    {
        OptionsDialog *dialog = OptionsDialog::getOptionsDialog(nullptr, QString(), QString());
        bool nested = false;
        bool nestedReturned = false;
        answer([&] {
            // Queued before the nested call, because that call blocks; the clicks then run inside
            // its event loop.
            answer([&] {
                QTest::mouseClick(button(dialog, QDialogButtonBox::Apply), Qt::LeftButton);
                QTest::mouseClick(button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
            });
            nested = dialog->execDialog();
            nestedReturned = true;
        });
        // Apply sets the shared answer to true and Cancel ends both loops. The nested call returns
        // first, within the outer one, so its flag is set by the time this line is done.
        QVERIFY(dialog->execDialog());
        QVERIFY(nestedReturned);
        QVERIFY(nested);
    }
};

VISTREL_TEST(tst_OptionsDialog)
#include "tst_optionsdialog.moc"

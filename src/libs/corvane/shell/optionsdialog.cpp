/*
 * Shows the registered option pages grouped by category and decides which of them get apply() and
 * finish(). A row chosen in the category list goes through the filter model to showCategory(),
 * which builds that category's tabs on first use and marks the tab on top as visited. Tab changes
 * add to the same visited set, which accept() and apply() walk. accept() and reject() close
 * through done(), which also releases callers waiting in a nested execDialog(). List rows are
 * filter rows and must be mapped to the source before they index the categories.
 */
#include "optionsdialog.h"

#include "categoryfiltermodel.h"
#include "categorylistview.h"
#include "categorymodel.h"
#include "ioptionspage.h"
#include "ioptionspagefactory.h"
#include "optionsmanager.h"
#include "ui_optionsdialog.h"

#include <utils/dialogs/dialogseam.h>

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStackedLayout>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

namespace Application {
namespace Internal {

class OptionsDialogPrivate
{
public:
    // Registered pages only, sorted once in the constructor; pages from factories go into their
    // category instead. The raw pointers must stay valid until finish() has been called on them.
    QList<IOptionsPage *> pages;
    // Being a set, it applies a page once per press of OK or Apply, however often the user came
    // back to it.
    QSet<IOptionsPage *> visitedPages;
    CategoryFilterModel *filterModel = nullptr;
    CategoryModel *categoryModel = nullptr;
    QStackedLayout *stackedLayout = nullptr;
    CategoryListView *categoryList = nullptr;
    QLabel *headerLabel = nullptr;
    bool running = false;
    // Set by OK or Apply, even when no page was visited, and not cleared by Cancel.
    bool applied = false;
    bool finished = false;
    QList<QEventLoop *> eventLoops;
};

namespace {

QPointer<OptionsDialog> &instance()
{
    static QPointer<OptionsDialog> dialog;
    return dialog;
}

} // namespace
} // namespace Internal

// Compares by code unit, so category "B" comes before "a" and page "10" before "2". Pages with
// equal identifiers keep their earlier order, as the callers use a stable sort.
bool optionsPageLessThan(IOptionsPage const *a, IOptionsPage const *b)
{
    int const category = QString::compare(a->categoryId(), b->categoryId(), Qt::CaseSensitive);
    if (category != 0)
        return category < 0;
    return QString::compare(a->pageId(), b->pageId(), Qt::CaseSensitive) < 0;
}

OptionsDialog::OptionsDialog(QWidget *parent)
    : QDialog(parent)
    , d(new Internal::OptionsDialogPrivate)
{
    d->pages = OptionsManager::pages();
    std::stable_sort(d->pages.begin(), d->pages.end(), optionsPageLessThan);

    d->filterModel = new CategoryFilterModel(this);
    d->categoryModel = new CategoryModel(this);
    ::Application::Ui::OptionsDialog form;
    form.setupUi(this);
    d->stackedLayout = form.stackedLayout;
    d->categoryList = form.categoryList;
    d->categoryList->setItemDelegate(new CategoryListViewDelegate(d->categoryList));
    d->headerLabel = form.headerLabel;

    QFont headerFont = d->headerLabel->font();
    headerFont.setBold(true);
    headerFont.setWeight(75);
    // pointSizeF() is -1 for a font sized in pixels, which then keeps its size; a 9 point font
    // becomes 11.
    if (headerFont.pointSizeF() > 0)
        headerFont.setPointSizeF(headerFont.pointSizeF() + 2);
    d->headerLabel->setFont(headerFont);
    // The title lines up with the pages' contents, which start at the
    // style's margin.
    form.headerIndent->changeSize(style()->pixelMetric(QStyle::PM_LayoutLeftMargin), 0,
                                  QSizePolicy::Fixed, QSizePolicy::Ignored);

    form.buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    // Apply emits neither accepted nor rejected, so its button needs a connection of its own.
    connect(form.buttonBox->button(QDialogButtonBox::Apply), &QAbstractButton::clicked, this,
            &OptionsDialog::apply);
    connect(form.buttonBox, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(form.buttonBox, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    d->filterModel->setSourceModel(d->categoryModel);
    d->filterModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    d->categoryList->setIconSize(QSize(24, 24));
    d->categoryList->setModel(d->filterModel);
    d->categoryList->setSelectionMode(QAbstractItemView::SingleSelection);
    d->categoryList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // setModel() replaces the selection model, so this connection has to come after it.
    connect(d->categoryList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &OptionsDialog::currentChanged);
    d->categoryList->setFocus();

    // The pages plug-ins registered with the options manager.
    d->categoryModel->setPages(d->pages, OptionsManager::factories());
}

OptionsDialog::~OptionsDialog() = default;

// The parent matters only when a dialog is built; an existing one keeps its own and just changes
// page.
OptionsDialog *OptionsDialog::getOptionsDialog(QWidget *parent, QString const &category,
                                               QString const &page)
{
    QPointer<OptionsDialog> &dialog = Internal::instance();
    if (!dialog)
        dialog = new OptionsDialog(parent);
    dialog->showPage(category, page);
    return dialog;
}

bool OptionsDialog::execDialog()
{
    // This call comes from inside the running dialog's event loop, so it spins a loop of its own
    // until done() ends it, then shares the outer call's answer.
    if (d->running) {
        auto *loop = new QEventLoop(this);
        d->eventLoops.append(loop);
        loop->exec();
        d->eventLoops.removeAll(loop);
        delete loop;
        return d->applied;
    }
    d->running = true;
    d->finished = false;
    Utils::dialogSeam().runDialog(this);
    d->running = false;
    // Cleared by hand because the deletion below is deferred; the next getOptionsDialog() must
    // build a new dialog, not return this finished one.
    Internal::instance() = nullptr;
    deleteLater();
    return d->applied;
}

// An unknown category changes nothing; an unknown page still selects the category.
void OptionsDialog::showPage(QString const &categoryId, QString const &pageId)
{
    QList<Category *> const &categories = d->categoryModel->categories();
    int row = -1;
    for (int i = 0; i < categories.size(); ++i) {
        if (categories.at(i)->id == categoryId) {
            row = i;
            break;
        }
    }
    if (row < 0)
        return;
    Category *const category = categories.at(row);
    IOptionsPage *page = nullptr;
    for (IOptionsPage *candidate : qAsConst(category->pages)) {
        if (candidate->pageId() == pageId) {
            page = candidate;
            break;
        }
    }
    // Making the row current runs showCategory(), which may add factory pages and sort again, so
    // the tab is looked up afterwards. If a factory adds "0" to a category holding "1", page "1"
    // moves from place 0 to 1.
    d->categoryList->setCurrentIndex(d->filterModel->mapFromSource(d->categoryModel->index(row)));
    if (page && category->tabWidget) {
        // Tab i belongs to page i of the category's sorted pages.
        int const tab = category->pages.indexOf(page);
        if (tab >= 0)
            category->tabWidget->setCurrentIndex(tab);
    }
}

void OptionsDialog::showCategory(int row)
{
    QList<Category *> const &categories = d->categoryModel->categories();
    if (row < 0 || row >= categories.size())
        return;
    Category *const category = categories.at(row);
    ensureCategoryWidget(category);
    // The tab already on top sends no change signal, so its page is marked as visited here. An
    // empty category has current index -1 and marks nothing.
    int const current = category->tabWidget->currentIndex();
    if (current >= 0 && current < category->pages.size())
        d->visitedPages.insert(category->pages.at(current));
    // The index is the place in the stack, given in the order of building, and can differ from the
    // row.
    d->stackedLayout->setCurrentIndex(category->index);
    d->headerLabel->setText(category->displayName);
}

void OptionsDialog::ensureCategoryWidget(Category *category)
{
    // An existing tab widget means the work is done; going on would append the factories' pages a
    // second time.
    if (!category || category->tabWidget)
        return;
    for (IOptionsPageFactory *factory : qAsConst(category->providers))
        category->pages.append(factory->pages());
    std::stable_sort(category->pages.begin(), category->pages.end(), optionsPageLessThan);
    auto *tabWidget = new QTabWidget;
    for (IOptionsPage *page : qAsConst(category->pages)) {
        QWidget *const widget = page->createPageWidget(nullptr);
        tabWidget->addTab(widget, page->pageTitle());
    }
    // Connected after the tabs are added, so the change to tab 0 during filling doesn't count as a
    // visit. Categories built only by filter() thus stay unapplied.
    connect(tabWidget, &QTabWidget::currentChanged, this, &OptionsDialog::currentTabChanged);
    category->tabWidget = tabWidget;
    category->index = d->stackedLayout->addWidget(tabWidget);
}

// Once this has run, a tab change no longer adds to visitedPages, which accept() is about to walk.
void OptionsDialog::disconnectTabWidgets()
{
    for (Category *category : d->categoryModel->categories()) {
        if (category->tabWidget)
            disconnect(category->tabWidget, &QTabWidget::currentChanged, this,
                       &OptionsDialog::currentTabChanged);
    }
}

void OptionsDialog::updateEnabledTabs(Category *category, QString const &text)
{
    if (!category || !category->tabWidget)
        return;
    for (int i = 0; i < category->pages.size(); ++i) {
        IOptionsPage const *const page = category->pages.at(i);
        // A match on the category identifier enables all its tabs: "log" keeps everything in
        // "Logging". Disabling the current tab makes Qt move to another enabled one, which then
        // counts as visited.
        bool const enabled = text.isEmpty()
            || page->categoryId().contains(text, Qt::CaseInsensitive)
            || page->pageTitle().contains(text, Qt::CaseInsensitive) || page->matchesFilter(text);
        category->tabWidget->setTabEnabled(i, enabled);
    }
}

QSize OptionsDialog::sizeHint() const
{
    return minimumSize();
}

void OptionsDialog::done(int result)
{
    // Walks a copy from the newest loop to the oldest, since execDialog() takes its loop out of
    // the list when exec() returns.
    QList<QEventLoop *> const loops = d->eventLoops;
    for (auto it = loops.crbegin(); it != loops.crend(); ++it)
        (*it)->exit(0);
    QDialog::done(result);
}

void OptionsDialog::accept()
{
    if (d->finished)
        return;
    // Set before any page is called, so a nested accept() or reject() returns at once.
    d->finished = true;
    disconnectTabWidgets();
    d->applied = true;
    for (IOptionsPage *page : qAsConst(d->visitedPages))
        page->apply();
    // Visited or not, each registered page is finished, after the applying is over. Factory pages
    // are not in this list.
    for (IOptionsPage *page : qAsConst(d->pages))
        page->finish();
    done(QDialog::Accepted);
}

// Leaves applied alone: Apply followed by Cancel still makes execDialog() return true.
void OptionsDialog::reject()
{
    if (d->finished)
        return;
    d->finished = true;
    disconnectTabWidgets();
    for (IOptionsPage *page : qAsConst(d->pages))
        page->finish();
    done(QDialog::Rejected);
}

// The visited set is kept, so a later OK applies the same pages again.
void OptionsDialog::apply()
{
    for (IOptionsPage *page : qAsConst(d->visitedPages))
        page->apply();
    d->applied = true;
}

void OptionsDialog::currentChanged(QModelIndex const &current)
{
    if (current.isValid())
        showCategory(d->filterModel->mapToSource(current).row());
}

Category *OptionsDialog::currentCategory() const
{
    QModelIndex const current = d->filterModel->mapToSource(d->categoryList->currentIndex());
    if (!current.isValid())
        return nullptr;
    return d->categoryModel->categories().value(current.row());
}

void OptionsDialog::currentTabChanged(int index)
{
    // Qt sends -1 when no tab is left.
    if (index == -1)
        return;
    Category *const category = currentCategory();
    if (category && index < category->pages.size())
        d->visitedPages.insert(category->pages.at(index));
}

void OptionsDialog::filter(QString const &text)
{
    ensureAllCategoryWidgets();
    // With nothing selected, the first row is chosen so that there are tabs to switch on or off.
    if (!d->categoryList->currentIndex().isValid() && d->filterModel->rowCount() > 0)
        d->categoryList->setCurrentIndex(d->filterModel->index(0, 0));
    if (Category *const category = currentCategory())
        updateEnabledTabs(category, text);
}

void OptionsDialog::ensureAllCategoryWidgets()
{
    for (Category *category : d->categoryModel->categories())
        ensureCategoryWidget(category);
}

} // namespace Application

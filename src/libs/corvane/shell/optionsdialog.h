#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QString>

#include <memory>

namespace Application {

struct Category;
class IOptionsPage;

namespace Internal {
class OptionsDialogPrivate;
}

// Pages are ordered by category identifier, then by page identifier, both
// compared case-sensitively.
bool optionsPageLessThan(IOptionsPage const *a, IOptionsPage const *b);

// The application-wide preferences window: the categories of the pages that
// plug-ins registered with the options manager on the left, and for the
// chosen category a tab per page on the right. A category's pages are built
// when it is first shown; OK and Apply commit the pages the user has looked
// at; closing tells every page that the dialog is done. One dialog exists at
// a time: getOptionsDialog() opens it on a category and page and
// execDialog() runs it.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget *parent = nullptr);
    ~OptionsDialog() override;

    static OptionsDialog *getOptionsDialog(QWidget *parent, QString const &category,
                                           QString const &page);
    // Runs the dialog; a call while it already runs waits until it is done.
    // True when some page was applied.
    bool execDialog();
    void showPage(QString const &category, QString const &page);
    void showCategory(int row);
    void ensureCategoryWidget(Application::Category *category);
    void disconnectTabWidgets();
    void updateEnabledTabs(Application::Category *category, QString const &text);
    QSize sizeHint() const override;

public slots:
    void done(int result) override;

private slots:
    void accept() override;
    void reject() override;
    void apply();
    void currentChanged(QModelIndex const &current);
    void currentTabChanged(int index);
    void filter(QString const &text);
    void ensureAllCategoryWidgets();

private:
    Category *currentCategory() const;

    std::unique_ptr<Internal::OptionsDialogPrivate> d;
};

} // namespace Application

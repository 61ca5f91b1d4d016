#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QWidget;

namespace Application {

// One page of the options dialog. Pages with the same category share one
// tab widget; pages are ordered by category, then by page identifier.
class IOptionsPage : public QObject
{
    Q_OBJECT

public:
    explicit IOptionsPage(QObject *parent = nullptr);
    ~IOptionsPage() override;

    virtual QString pageId() const = 0;
    virtual QString pageTitle() const = 0;
    virtual QString categoryId() const = 0;
    virtual QString categoryTitle() const = 0;
    virtual QIcon categoryIcon() const = 0;
    // An extra hook of the dialog's search; no match by default.
    virtual bool matchesFilter(QString const &text) const;
    // Called once, when the page's category is first shown; the dialog
    // owns the widget.
    virtual QWidget *createPageWidget(QWidget *parent) = 0;
    // Commits the page's edits; only pages that were shown are applied.
    virtual void apply() = 0;
    // Called on every page when the dialog closes.
    virtual void finish() = 0;
};

} // namespace Application

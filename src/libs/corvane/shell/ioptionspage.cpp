/*
 * Base of options pages, whose search hook matches nothing unless a page overrides it.
 */
#include "ioptionspage.h"

namespace Application {

IOptionsPage::IOptionsPage(QObject *parent)
    : QObject(parent)
{ }

IOptionsPage::~IOptionsPage() = default;

bool IOptionsPage::matchesFilter(QString const &) const
{
    return false;
}

} // namespace Application

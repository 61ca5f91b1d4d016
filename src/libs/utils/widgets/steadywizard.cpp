#include "steadywizard.h"

#include <QEvent>
#include <QFontMetrics>
#include <QWizard>
#include <QWizardPage>

namespace Utils {

SteadyWizard::SteadyWizard(QWizard *wizard)
    : QObject(wizard)
    , m_wizard(wizard)
{
    setObjectName(QStringLiteral("steadyWizard"));
    wizard->installEventFilter(this);
}

void SteadyWizard::keep(QWizard *wizard)
{
    if (wizard
        && !wizard->findChild<SteadyWizard *>(QStringLiteral("steadyWizard"),
                                              Qt::FindDirectChildrenOnly))
        new SteadyWizard(wizard);
}

bool SteadyWizard::eventFilter(QObject *watched, QEvent *event)
{
    // Laid out for its first showing: every page is built by then.
    if (watched == m_wizard && event->type() == QEvent::Show && !m_sized) {
        m_sized = true;
        sizePages();
    }
    return false;
}

// The wizard takes the least size that holds its largest page, the page's
// subtitle above it included, beside what it holds around the page now;
// Qt's wizard keeps a least size it did not set itself.
void SteadyWizard::sizePages()
{
    QWizardPage *current = m_wizard->currentPage();
    if (!current)
        return;
    QFontMetrics const metrics(m_wizard->font());
    int const textWidth = qMax(100, current->width());
    auto const subtitle = [&metrics, textWidth](QWizardPage const *page) {
        if (page->subTitle().isEmpty())
            return 0;
        return metrics
                   .boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, page->subTitle())
                   .height()
            + metrics.lineSpacing();
    };
    QSize largest = current->size();
    int tallestSubtitle = 0;
    for (int id : m_wizard->pageIds()) {
        if (QWizardPage const *page = m_wizard->page(id)) {
            largest = largest.expandedTo(page->sizeHint()).expandedTo(page->minimumSizeHint());
            tallestSubtitle = qMax(tallestSubtitle, subtitle(page));
        }
    }
    QSize const around = m_wizard->size() - current->size();
    QSize const needed = (largest + around + QSize(0, tallestSubtitle - subtitle(current)))
                             .expandedTo(m_wizard->minimumSize())
                             .expandedTo(m_wizard->size());
    m_wizard->setMinimumSize(needed);
}

} // namespace Utils

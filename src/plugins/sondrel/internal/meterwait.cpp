#include "meterwait.h"

#include <corvane/devices/metermanager.h>

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QWidget>

namespace Sondrel {
namespace Internal {

MeterWait::MeterWait(QWidget *part, QBoxLayout *line)
    : Application::DeviceJobs(part)
    , m_part(part)
    , m_line(line ? line : qobject_cast<QBoxLayout *>(part->layout()))
{
    connect(this, &DeviceJobs::runningChanged, this, &MeterWait::setWaiting);
    // The line keeps its room from the start, hidden: neither the first wait
    // nor a later one moves the part's controls or makes the window grow.
    m_notice = new QLabel(m_part);
    m_notice->setObjectName(QStringLiteral("MeterWaitNotice"));
    m_notice->setWordWrap(true);
    QSizePolicy policy = m_notice->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_notice->setSizePolicy(policy);
    // The height of a line of it, whatever it says later.
    m_notice->setText(tr("Waiting for the meter to answer..."));
    m_notice->setMinimumHeight(m_notice->sizeHint().height());
    m_notice->clear();
    m_notice->hide();
    if (m_line)
        m_line->insertWidget(0, m_notice);
}

MeterWait::~MeterWait() = default;

void MeterWait::announce(Meter::MeterPtr const &meter)
{
    QString const name = meter ? Application::MeterManager::meterLabel(*meter) : QString();
    m_text = name.isEmpty() ? tr("Waiting for the meter to answer...")
                            : tr("Waiting for %1 to answer...").arg(name);
    m_notice->setText(m_text);
}

void MeterWait::setWaiting(bool waiting)
{
    if (!waiting) {
        for (QPointer<QWidget> const &control : qAsConst(m_switchedOff))
            if (control)
                control->setEnabled(true);
        m_switchedOff.clear();
        // The control that had the focus gets it back, unless the user has
        // given it to another meanwhile.
        QWidget *const now = QApplication::focusWidget();
        if (m_focus && m_focus->isEnabled() && m_focus->isVisible()
            && (!now || now == m_part->window()))
            m_focus->setFocus(Qt::OtherFocusReason);
        m_focus.clear();
        // Hidden, it keeps its place and its height.
        m_notice->hide();
        m_notice->clear();
        m_part->unsetCursor();
        return;
    }
    m_notice->setText(m_text);
    // The focus leaves the part's controls before they go off, rather than
    // hopping from one to the next as each does.
    QWidget *const focus = QApplication::focusWidget();
    if (focus && m_part->isAncestorOf(focus) && !focus->isWindow()) {
        m_focus = focus;
        focus->clearFocus();
    }
    // The part's own controls, not the windows it opened.
    // A control switched off by its own (not only because the part is off
    // now) stays as it is; the others go off for the wait, and stay off
    // should the part come on meanwhile.
    for (QWidget *child : m_part->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == m_notice || child->isWindow() || child->testAttribute(Qt::WA_ForceDisabled))
            continue;
        child->setEnabled(false);
        m_switchedOff.append(child);
    }
    m_notice->show();
    m_part->setCursor(Qt::BusyCursor);
}

} // namespace Internal
} // namespace Sondrel

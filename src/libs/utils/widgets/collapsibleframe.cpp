#include "collapsibleframe.h"

#include "clickablelabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CollapsibleFrame::CollapsibleFrame(QWidget *parent, const QString &header)
    : QWidget(parent)
{
    m_arrowLabel = new ClickableLabel(QString(), this);
    m_arrowLabel->setMaximumSize(15, 15);
    m_headerLabel = new QLabel(header, this);
    QFont bold = m_headerLabel->font();
    bold.setWeight(75);
    m_headerLabel->setFont(bold);

    m_contentWidget = new QWidget(this);
    auto *contentLayout = new QVBoxLayout(m_contentWidget);
    contentLayout->setContentsMargins(0, 0, 0, 0);

    m_headerLayout = new QHBoxLayout;
    m_headerLayout->addWidget(m_arrowLabel);
    m_headerLayout->addWidget(m_headerLabel);

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->addLayout(m_headerLayout);
    m_mainLayout->addWidget(m_contentWidget);

    connect(m_arrowLabel, &ClickableLabel::clicked, this, &CollapsibleFrame::changeState);
    updateArrow();
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
}

void CollapsibleFrame::setHeader(const QString &header)
{
    m_headerLabel->setText(header);
}

QString CollapsibleFrame::header() const
{
    return m_headerLabel->text();
}

void CollapsibleFrame::addWidget(QWidget *widget)
{
    if (QLayout *content = layout())
        content->addWidget(widget);
}

void CollapsibleFrame::addLayout(QLayout *layout)
{
    QLayout *content = this->layout();
    if (auto *box = qobject_cast<QBoxLayout *>(content))
        box->addLayout(layout);
    else if (content)
        content->addItem(layout);
}

void CollapsibleFrame::removeWidget(QWidget *widget)
{
    if (QLayout *content = layout())
        content->removeWidget(widget);
}

void CollapsibleFrame::removeLayout(QLayout *layout)
{
    if (QLayout *content = this->layout())
        content->removeItem(layout);
}

QLayout *CollapsibleFrame::layout() const
{
    return m_contentWidget->layout();
}

void CollapsibleFrame::setLayout(QLayout *layout)
{
    if (!layout || layout == m_contentWidget->layout())
        return;
    // The content widget can hold one layout only: the old one gives way
    // (its widgets stay children of the content widget).
    delete m_contentWidget->layout();
    m_contentWidget->setLayout(layout);
}

void CollapsibleFrame::setCollapsible(bool collapsible)
{
    m_collapsible = collapsible;
    updateArrow();
}

void CollapsibleFrame::changeState()
{
    m_collapsed = m_collapsed == 1 ? 0 : 1;
    updateArrow();
}

void CollapsibleFrame::updateArrow()
{
    m_arrowLabel->setVisible(m_collapsible);
    if (m_collapsed == 1 && m_collapsible) {
        m_arrowLabel->setStyleSheet(QStringLiteral(
            "QLabel { image: url(:/pexaro/images/rightarrow_light_11x12.png) no-repeat; } "
            "QLabel:hover { image: url(:/pexaro/images/rightarrow_dark_11x12.png) no-repeat; }"));
        m_arrowLabel->setToolTip(tr("Open"));
        m_contentWidget->hide();
    } else {
        m_arrowLabel->setStyleSheet(QStringLiteral(
            "QLabel { image: url(:/pexaro/images/downarrow_light_11x12.png) no-repeat; } "
            "QLabel:hover { image: url(:/pexaro/images/downarrow_dark_11x12.png) no-repeat; }"));
        m_arrowLabel->setToolTip(tr("Close"));
        m_contentWidget->show();
    }
}

QSize CollapsibleFrame::sizeHint() const
{
    if (m_collapsed == 1) {
        const QMargins margins = m_mainLayout->contentsMargins();
        return m_headerLabel->sizeHint()
            + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }
    return QWidget::sizeHint();
}

QSize CollapsibleFrame::minimumSizeHint() const
{
    if (m_collapsed == 1) {
        const QMargins margins = m_mainLayout->contentsMargins();
        return m_headerLabel->minimumSizeHint()
            + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }
    return QWidget::minimumSizeHint();
}

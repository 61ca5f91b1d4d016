/*
 * Shows a header with an arrow that folds a content area away and back. The widgets come from a
 * generated form; the layout methods all work on the content widget's layout, not on that of the
 * frame. A click on the arrow runs changeState(), which flips the state and lets updateArrow()
 * bring arrow image, tool tip and content visibility into line with it.
 */
#include "collapsibleframe.h"

#include "clickablelabel.h"
#include "ui_collapsibleframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CollapsibleFrame::CollapsibleFrame(QWidget *parent, const QString &header)
    : QWidget(parent)
{
    ::Ui::CollapsibleFrame form;
    // setupUi() makes the widgets children of this frame, so they outlive the local form object
    // and the pointers taken from it stay valid.
    form.setupUi(this);
    m_arrowLabel = form.arrowLabel;
    m_headerLabel = form.headerLabel;
    m_headerLabel->setText(header);
    m_contentWidget = form.contentWidget;
    m_headerLayout = form.headerLayout;
    m_mainLayout = form.mainLayout;

    connect(m_arrowLabel, &ClickableLabel::clicked, this, &CollapsibleFrame::changeState);
    updateArrow();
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
    // Without a content layout the call does nothing, and the widget is not taken over.
    if (QLayout *content = layout())
        content->addWidget(widget);
}

void CollapsibleFrame::addLayout(QLayout *layout)
{
    QLayout *content = this->layout();
    // addLayout() belongs to the box layouts, not to QLayout, so other kinds get the layout as a
    // plain item.
    if (auto *box = qobject_cast<QBoxLayout *>(content))
        box->addLayout(layout);
    else if (content)
        content->addItem(layout);
}

void CollapsibleFrame::removeWidget(QWidget *widget)
{
    // The widget leaves the layout but is neither deleted nor hidden.
    if (QLayout *content = layout())
        content->removeWidget(widget);
}

void CollapsibleFrame::removeLayout(QLayout *layout)
{
    if (QLayout *content = this->layout())
        content->removeItem(layout);
}

// Hides QWidget::layout(): callers get the layout of the content area.
QLayout *CollapsibleFrame::layout() const
{
    return m_contentWidget->layout();
}

void CollapsibleFrame::setLayout(QLayout *layout)
{
    // Passing the current layout again must stop here, since the delete below would destroy the
    // very layout about to be set.
    if (!layout || layout == m_contentWidget->layout())
        return;
    // The content widget can hold one layout only: the old one gives way
    // (its widgets stay children of the content widget).
    delete m_contentWidget->layout();
    m_contentWidget->setLayout(layout);
}

// The collapsed state is kept, so content that was folded before a switch to false is folded again
// after a switch back to true.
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
        // A header hint of 80x16 with margins of 9 on each side gives 98x34.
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

#include "toolbarwidget.h"

#include "clickablelabel.h"
#include "ui_toolbarwidget.h"

#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace Utils {

static const char openArrow[] = ":/utils/images/disclosure-open.png";
static const char closedArrow[] = ":/utils/images/disclosure-closed.png";

ToolBarWidget::ToolBarWidget(QWidget *parent, const QString &title, int height, bool collapsible)
    : QWidget(parent)
    , m_collapsible(collapsible)
{
    // The form names the strip after its class; the strip keeps the name
    // it was given (none), which style sheets may select it by.
    QString const name = objectName();
    // The form sets the strip's sheet before it makes the bar in the strip:
    // a bar takes its margins from the strip's sheet when it is made or its
    // style changes, and a bar made apart and moved in later kept the
    // margins of a bar without the borders whenever the strip was made in
    // place (its buttons squeezed), unlike a strip moved after it was shown.
    ::Utils::Ui::ToolBarWidget form;
    form.setupUi(this);
    setObjectName(name);
    // Nor has its bar a name: the pictures of every panel with a strip hold
    // it unnamed, and windows look up their own bars by name.
    form.stripBar->setObjectName(QString());
    m_toolBar = form.stripBar;
    m_toolBar->setContentsMargins(0, 0, 0, 0);
    m_toolBar->setFixedHeight(height);
    m_mainLayout = form.mainLayout;
    m_mainLayout->setObjectName(QStringLiteral("ToolbarWidget Main Layout"));

    QFont titleFont = font();
    titleFont.setWeight(75);
    if (titleFont.pointSize() > 3)
        titleFont.setPointSize(titleFont.pointSize() - 3);

    // The arrow, only a strip that folds has, and the title are made apart
    // and moved into the bar, in that order, as the panels' pictures hold
    // them.
    if (m_collapsible) {
        m_arrowLabel = new ClickableLabel;
        m_arrowLabel->setPixmap(QPixmap(QString::fromLatin1(openArrow)));
        m_arrowLabel->setMargin(4);
        connect(m_arrowLabel, &ClickableLabel::clicked, this, &ToolBarWidget::arrowClicked);
        m_toolBar->addWidget(m_arrowLabel);
    }

    m_titleLabel = new QLabel(title);
    m_titleLabel->setMargin(4);
    m_titleLabel->setFont(titleFont);
    m_toolBar->addWidget(m_titleLabel);
}

void ToolBarWidget::initToolbar() { }

QString ToolBarWidget::title() const
{
    return m_titleLabel->text();
}

void ToolBarWidget::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

QAction *ToolBarWidget::addWidget(QWidget *widget)
{
    return m_toolBar->addWidget(widget);
}

void ToolBarWidget::addAction(QAction *action)
{
    m_toolBar->addAction(action);
}

void ToolBarWidget::addActions(const QList<QAction *> &actions)
{
    m_toolBar->addActions(actions);
}

void ToolBarWidget::insertAction(QAction *before, QAction *action)
{
    m_toolBar->insertAction(before, action);
}

void ToolBarWidget::insertActions(QAction *before, const QList<QAction *> &actions)
{
    m_toolBar->insertActions(before, actions);
}

void ToolBarWidget::removeAction(QAction *action)
{
    m_toolBar->removeAction(action);
}

QList<QAction *> ToolBarWidget::actions() const
{
    return m_toolBar->actions();
}

QToolBar *ToolBarWidget::toolbar()
{
    return m_toolBar;
}

void ToolBarWidget::setHeight(int height)
{
    m_toolBar->setFixedHeight(height);
}

// Taking a layout out of a box layout leaves it without parent; it is kept
// as a child of the main layout so that it dies with the widget.
static void takeOut(QVBoxLayout *main, QLayout *content)
{
    if (main->indexOf(content) < 0)
        return;
    main->removeItem(content);
    content->setParent(main);
}

static void putIn(QVBoxLayout *main, QLayout *content)
{
    if (main->indexOf(content) >= 0)
        return;
    if (content->parent() == main)
        content->setParent(nullptr);
    main->addLayout(content, 0);
}

void ToolBarWidget::setWidgetLayout(QLayout *layout)
{
    if (m_contentLayout)
        takeOut(m_mainLayout, m_contentLayout);
    m_contentLayout = layout;
    if (m_contentLayout)
        putIn(m_mainLayout, m_contentLayout);
}

bool ToolBarWidget::isCollapsed() const
{
    return m_collapsed;
}

void ToolBarWidget::setCollapsed(bool collapsed)
{
    if (!m_collapsible || collapsed == m_collapsed || !m_contentLayout)
        return;
    m_collapsed = collapsed;
    if (m_collapsed)
        takeOut(m_mainLayout, m_contentLayout);
    else
        putIn(m_mainLayout, m_contentLayout);
    if (m_arrowLabel)
        m_arrowLabel->setPixmap(
            QPixmap(QString::fromLatin1(m_collapsed ? closedArrow : openArrow)));
    emit this->collapsed(m_collapsed);
}

void ToolBarWidget::arrowClicked()
{
    if (m_collapsible)
        setCollapsed(!isCollapsed());
}

} // namespace Utils

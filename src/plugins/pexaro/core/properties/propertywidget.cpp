/*
 * Supplies what the property panels have in common: form set-up, the title strip, change reporting
 * and the Clear menu. A subclass constructor fills its designer form, then calls setUpForm() and
 * putUnderStrip(). When a held value is replaced, setChanged() lets the subclass react through
 * onChanged() first, so the panel is up to date before listeners receive changed().
 */
#include "propertywidget.h"

#include <utils/widgets/clickablelabel.h>
#include <utils/widgets/toolbarwidget.h>

#include <QAction>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QSpacerItem>

PropertyWidget::PropertyWidget(int id, Application::IApplication *application, QWidget *parent)
    : PropertyWidget(id, QString(), QString(), application, parent)
{ }

PropertyWidget::PropertyWidget(int id, QString const &name, QString const &category,
                               Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , m_application(application)
    , m_id(id)
    , m_name(name)
    , m_category(category)
{ }

PropertyWidget::~PropertyWidget() = default;

void PropertyWidget::setUpForm(QWidget *group, QBoxLayout *row, ClickableLabel *clear,
                               ClickableLabel *edit, QLabel *information)
{
    // setupUi() gives widgets their object names, so this has to run after it; run earlier, the
    // names would come back.
    setObjectName(QString());
    group->setObjectName(QString());
    clear->setPixmap(stopPixmap());
    if (edit)
        edit->setPixmap(QPixmap(QStringLiteral(":/pexaro/images/edit-icon_12x12.png")));
    information->setPixmap(QPixmap(QStringLiteral(":/pexaro/images/information_12x12.png")));
    // Index 1 puts the spacer straight after the row's first item, so it takes the spare width and
    // pushes later items to the far end.
    row->insertItem(1, new QSpacerItem(4, 4, QSizePolicy::Expanding, QSizePolicy::Fixed));
}

QPixmap PropertyWidget::stopPixmap()
{
    return QPixmap(QStringLiteral(":/pexaro/images/activity_stop_14x14.png"))
        .scaled(12, 12, Qt::KeepAspectRatio, Qt::FastTransformation);
}

void PropertyWidget::putUnderStrip(QString const &title, QBoxLayout *place, QLayout *content,
                                   std::initializer_list<QWidget *> stripWidgets)
{
    auto *strip = new Utils::ToolBarWidget(this, title, 24, false);
    for (QWidget *widget : stripWidgets)
        strip->addWidget(widget);
    // A layout taken out of another keeps it as parent; the strip takes
    // only a layout without one.
    place->removeItem(content);
    content->setParent(nullptr);
    strip->setWidgetLayout(content);
    place->addWidget(strip);
}

void PropertyWidget::setName(QString const &name)
{
    // Renaming emits nothing: changed() concerns the held value only.
    if (m_name != name)
        m_name = name;
}

void PropertyWidget::setCategory(QString const &category)
{
    if (m_category != category)
        m_category = category;
}

void PropertyWidget::setChanged()
{
    onChanged();
    emit changed();
}

void PropertyWidget::displayProperty() { }

bool PropertyWidget::isEmpty() const
{
    return true;
}

void PropertyWidget::updateProperty(int id)
{
    // A call with another panel's id is ignored: updateProperty(2) leaves the panel with id 3 as
    // it is.
    if (id == m_id)
        displayProperty();
}

void PropertyWidget::clearProperty() { }

void PropertyWidget::onChanged() { }

void PropertyWidget::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    QAction *clear
        = menu->addAction(QIcon(QStringLiteral(":/pexaro/images/delete_128x128.png")), tr("Clear"));
    // clearProperty() is virtual, so the connection reaches the subclass's version although it is
    // made here.
    connect(clear, &QAction::triggered, this, &PropertyWidget::clearProperty);
    menu->exec(event->globalPos());
    // exec() blocks until the menu closes, so a chosen Clear has already run by now.
    delete menu;
}

#include "stripform.h"

#include <utils/widgets/toolbarwidget.h>

#include <QBoxLayout>
#include <QSpacerItem>
#include <QWidget>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

void putFormUnderStrip(Utils::ToolBarWidget *strip, QWidget *holder, QBoxLayout *content)
{
    auto *from = qobject_cast<QBoxLayout *>(holder->layout());
    Q_ASSERT(from);
    if (!content)
        content = new QBoxLayout(from->direction());
    content->setObjectName(from->objectName());
    content->setSpacing(from->spacing());
    content->setContentsMargins(from->contentsMargins());
    while (from->count() > 0) {
        int const stretch = from->stretch(0);
        QLayoutItem *item = from->takeAt(0);
        if (QLayout *layout = item->layout()) {
            content->addLayout(layout, stretch);
        } else if (QWidget *widget = item->widget()) {
            content->addWidget(widget, stretch, item->alignment());
            delete item;
        } else {
            content->addItem(item);
            content->setStretch(content->count() - 1, stretch);
        }
    }
    // The holder is left as an empty widget without a layout.
    delete from;
    // The widgets become the strip's children here, in the order of the
    // form, as the strip takes the layout.
    strip->setWidgetLayout(content);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

/*
 * Compares a widget's visibility with its window's; a top-level widget, being its own window,
 * never counts as hidden.
 */
#include "outofsight.h"

#include <QWidget>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

bool outOfSight(QWidget const *widget)
{
    QWidget const *window = widget->window();
    return window != widget && window->isVisible() && !widget->isVisible();
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

/*
 * Joins the two bases: the parent goes to QWidget, the application to IMode.
 */
#include "imodewidget.h"

namespace Application {

IModeWidget::IModeWidget(IApplication *application, QWidget *parent)
    : QWidget(parent)
    , IMode(application)
{ }

IModeWidget::~IModeWidget() = default;

} // namespace Application

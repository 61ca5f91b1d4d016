/*
 * Builds its child widgets from the form; they belong to this widget, not the local form object.
 */
#include "colorprofileeditorwidget.h"
#include "ui_colorprofileeditorwidget.h"

ColorProfileEditorWidget::ColorProfileEditorWidget(QWidget *parent)
    : QWidget(parent)
{
    ::Ui::ColorProfileEditorWidget form;
    form.setupUi(this);
}

ColorProfileEditorWidget::~ColorProfileEditorWidget() = default;

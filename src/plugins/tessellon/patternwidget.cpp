/*
 * Supplies start(), stop() and nextFrame() as no-ops, so a derived surface overrides what it
 * needs.
 */
#include "patternwidget.h"

namespace Tessellon {

PatternWidget::PatternWidget(QWidget *parent)
    : QOpenGLWidget(parent)
{ }

PatternWidget::~PatternWidget() = default;

void PatternWidget::start() { }

void PatternWidget::stop() { }

void PatternWidget::nextFrame() { }

} // namespace Tessellon

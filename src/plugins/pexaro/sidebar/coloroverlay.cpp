/*
 * Passes the parent to QWidget and adds no painting itself.
 */
#include "coloroverlay.h"

namespace Pexaro {

ColorOverlay::ColorOverlay(QWidget *parent)
    : QWidget(parent)
{ }

ColorOverlay::~ColorOverlay() = default;

} // namespace Pexaro

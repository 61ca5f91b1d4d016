/*
 * A plain QObject subclass that hands its parent on and holds nothing.
 */
#include "actioncontainter.h"

namespace Application {

ActionContainter::ActionContainter(QObject *parent)
    : QObject(parent)
{ }

ActionContainter::~ActionContainter() = default;

} // namespace Application

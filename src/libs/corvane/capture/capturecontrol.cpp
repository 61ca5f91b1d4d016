/*
 * Gives the interface its fallback answers: a stop prompt is refused, and the display name is
 * empty.
 */
#include "capturecontrol.h"

namespace Application {

CaptureControl::CaptureControl(QObject *parent)
    : QObject(parent)
{ }

CaptureControl::~CaptureControl() = default;

bool CaptureControl::promptToStop(bool *) const
{
    return false;
}

QString CaptureControl::displayName() const
{
    return QString();
}

} // namespace Application

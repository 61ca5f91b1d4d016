/*
 * Defines construction with an optional Qt parent, and destruction; scanning is left to
 * subclasses.
 */
#include "ichannelscanner.h"

namespace Meter {

IChannelScanner::IChannelScanner(QObject *parent)
    : QObject(parent)
{ }

IChannelScanner::~IChannelScanner() = default;

} // namespace Meter

/*
 * Searches Qt's CPU architecture names for 64.
 */
#include "architecture.h"

#include <QSysInfo>

bool isHost64Bit()
{
    static bool const host = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
    return host;
}

bool isBuild64Bit()
{
    // An i386 build gives false even on an x86_64 host.
    static bool const build = QSysInfo::buildCpuArchitecture().contains(QLatin1String("64"));
    return build;
}

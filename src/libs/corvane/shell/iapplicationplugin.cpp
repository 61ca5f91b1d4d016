/*
 * Refuses the initialization that comes without services; metaObject() is virtual, so the message
 * names the concrete plug-in class.
 */
#include "iapplicationplugin.h"

namespace Application {

IApplicationPlugin::IApplicationPlugin(QObject *parent)
    : IPlugin(parent)
{ }

IApplicationPlugin::~IApplicationPlugin() = default;

bool IApplicationPlugin::initialize(QStringList const &, QString *errorString)
{
    if (errorString)
        *errorString = QStringLiteral("%1 needs the program's services")
                           .arg(QString::fromLatin1(metaObject()->className()));
    return false;
}

} // namespace Application

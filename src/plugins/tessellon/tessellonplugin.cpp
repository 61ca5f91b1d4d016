/*
 * Makes the shared pattern pointer known to Qt by name when the plug-in starts, as queued delivery
 * of it requires.
 */
#include "tessellonplugin.h"

#include "ipattern.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Tessellon::PatternPtr)

namespace Tessellon {

TessellonPlugin::TessellonPlugin() = default;

TessellonPlugin::~TessellonPlugin() = default;

bool TessellonPlugin::initialize(QStringList const &, QString *)
{
    // Looked up by name first, so a further call changes nothing.
    if (QMetaType::type("Tessellon::PatternPtr") == QMetaType::UnknownType)
        qRegisterMetaType<PatternPtr>("Tessellon::PatternPtr");
    return true;
}

} // namespace Tessellon

/*
 * Registers the shared pattern pointer with Qt's meta-type system at plug-in start, which queued
 * signals carrying it need.
 */
#include "tessellon.h"

#include "ipattern.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Tessellon::PatternPtr)

namespace Tessellon {
namespace Internal {

Tessellon::Tessellon() = default;

Tessellon::~Tessellon() = default;

bool Tessellon::initialize(QStringList const &, QString *)
{
    // A repeated call finds the name known and registers nothing.
    if (QMetaType::type("Tessellon::PatternPtr") == QMetaType::UnknownType)
        qRegisterMetaType<PatternPtr>("Tessellon::PatternPtr");
    return true;
}

} // namespace Internal
} // namespace Tessellon

/*
 * Gives the workspace context its own variant and data stream operators, which leave the reading
 * and writing to those of the base class.
 */
#include "workspaceserializationcontext.h"

namespace Application {

WorkspaceSerializationContext::WorkspaceSerializationContext() = default;

WorkspaceSerializationContext::~WorkspaceSerializationContext() = default;

QVariant &operator<<(QVariant &variant, WorkspaceSerializationContext const &context)
{
    // The cast selects the base class operator; without it this function would call itself without
    // end. The three operators below do the same.
    return variant << static_cast<SerializationContext const &>(context);
}

QVariant const &operator>>(QVariant const &variant, WorkspaceSerializationContext &context)
{
    return variant >> static_cast<SerializationContext &>(context);
}

QDataStream &operator<<(QDataStream &stream, WorkspaceSerializationContext const &context)
{
    return stream << static_cast<SerializationContext const &>(context);
}

QDataStream &operator>>(QDataStream &stream, WorkspaceSerializationContext &context)
{
    return stream >> static_cast<SerializationContext &>(context);
}

} // namespace Application

#pragma once

#include <corvane/model/serializationcontext.h>

namespace Application {

// The object-graph serializer of workspace files: the record scheme of the
// serialization context ({"Type", "Data"} records, objects referred to by
// index, the table under "SerializationInfo"), with its checks on what is
// read back.
class WorkspaceSerializationContext : public SerializationContext
{
public:
    WorkspaceSerializationContext();
    ~WorkspaceSerializationContext() override;
};

QVariant &operator<<(QVariant &variant, WorkspaceSerializationContext const &context);
QVariant const &operator>>(QVariant const &variant, WorkspaceSerializationContext &context);
QDataStream &operator<<(QDataStream &stream, WorkspaceSerializationContext const &context);
QDataStream &operator>>(QDataStream &stream, WorkspaceSerializationContext &context);

} // namespace Application

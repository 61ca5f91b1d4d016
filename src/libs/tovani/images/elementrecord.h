#pragma once

#include "elementimage.h"

// The operations every optical element record overrides in the same way, on
// the Internal::ElementImage that its m_image points to.
#define TOVANI_ELEMENT_DEFINITIONS(Class)                                                          \
    QByteArray Class::data() const                                                                 \
    {                                                                                              \
        return m_image->data();                                                                    \
    }                                                                                              \
    short Class::dataVersion() const                                                               \
    {                                                                                              \
        return m_image->dataVersion();                                                             \
    }                                                                                              \
    short Class::dataIdentifier() const                                                            \
    {                                                                                              \
        return m_image->dataIdentifier();                                                          \
    }                                                                                              \
    bool Class::isEmpty() const                                                                    \
    {                                                                                              \
        return m_image->isEmpty();                                                                 \
    }                                                                                              \
    bool Class::isEnabled() const                                                                  \
    {                                                                                              \
        return m_image->isEnabled();                                                               \
    }                                                                                              \
    QByteArray Class::identifier() const                                                           \
    {                                                                                              \
        return m_image->identifier();                                                              \
    }                                                                                              \
    QString Class::name() const                                                                    \
    {                                                                                              \
        return m_image->name();                                                                    \
    }                                                                                              \
    QString Class::description() const                                                             \
    {                                                                                              \
        return QString();                                                                          \
    }                                                                                              \
    short Class::identifierIndex() const                                                           \
    {                                                                                              \
        return m_image->identifierIndex();                                                         \
    }                                                                                              \
    void Class::setDataIdentifier(short value)                                                     \
    {                                                                                              \
        m_image->setDataIdentifier(value);                                                         \
    }                                                                                              \
    void Class::setDataVersion(short value)                                                        \
    {                                                                                              \
        m_image->setDataVersion(value);                                                            \
    }                                                                                              \
    void Class::setEnabled(bool enabled)                                                           \
    {                                                                                              \
        m_image->setEnabled(enabled);                                                              \
    }                                                                                              \
    void Class::setIdentifier(QByteArray const &identifier)                                        \
    {                                                                                              \
        m_image->setIdentifier(identifier);                                                        \
    }                                                                                              \
    void Class::setName(QString const &name)                                                       \
    {                                                                                              \
        m_image->setName(name);                                                                    \
    }                                                                                              \
    void Class::setDescription(QString const &) { }                                                \
    void Class::setIdentifierIndex(short index)                                                    \
    {                                                                                              \
        m_image->setIdentifierIndex(index);                                                        \
    }

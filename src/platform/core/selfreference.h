#pragma once

#include <QSharedPointer>
#include <QWeakPointer>

namespace Core {

// Lets an object hand out shared pointers to itself. The creator calls
// sharedSelf() once right after `new`; that pointer owns the object and every
// later call returns a pointer sharing the same reference count.
template<typename T> class SelfReference
{
public:
    SelfReference() = default;
    // A copy is a new object: it starts without a self-reference.
    SelfReference(SelfReference const &) { }
    SelfReference &operator=(SelfReference const &) { return *this; }
    virtual ~SelfReference() = default;

    QSharedPointer<T> sharedSelf()
    {
        QSharedPointer<T> self = m_self.toStrongRef();
        if (!self && !m_owned) {
            self = QSharedPointer<T>(static_cast<T *>(this));
            m_self = self;
            m_owned = true;
        }
        return self;
    }

    // The owning pointer when there is one, without ever making one: for
    // code that may run before the creator took ownership.
    QSharedPointer<T> currentSelf() const { return m_self.toStrongRef(); }

private:
    QWeakPointer<T> m_self;
    // Once owned, an expired weak pointer means the object is being destroyed:
    // never hand out a second owner then.
    bool m_owned = false;
};

} // namespace Core

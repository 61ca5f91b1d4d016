/*
 * Tests Core::SelfReference through a small class that counts its living objects in g_alive, so an
 * early or a missing delete shows as a wrong count. Each test sets the counter to zero, then drops
 * the shared pointers one by one and follows the count. Objects are made with plain new and belong
 * to the shared pointers from the first sharedSelf() on, so no test deletes one itself.
 */
#include <core/selfreference.h>
#include <testsupport/testregistry.h>

#include <QTest>

namespace {

int g_alive = 0;

class Archive : public Core::SelfReference<Archive>
{
public:
    Archive() { ++g_alive; }
    // Written out because the implicit copy constructor would not count the new object, while the
    // destructor still counts it down.
    Archive(Archive const &other)
        : Core::SelfReference<Archive>(other)
    {
        ++g_alive;
    }
    ~Archive() override { --g_alive; }
};

} // namespace

class TestSelfReference : public QObject
{
    Q_OBJECT

private slots:
    void sharedSelfOwnsTheObjectWithOneCount()
    {
        g_alive = 0;
        auto *raw = new Archive;
        QSharedPointer<Archive> first = raw->sharedSelf();
        // Has to join the count of the first pointer. With a count of its own, first.reset() would
        // delete the object under the second pointer.
        QSharedPointer<Archive> second = raw->sharedSelf();
        QCOMPARE(first.data(), raw);
        QCOMPARE(second.data(), raw);
        first.reset();
        QCOMPARE(g_alive, 1); // the second pointer still holds it
        second.reset();
        QCOMPARE(g_alive, 0);
    }

    void aCopyStartsWithoutSelfReference()
    {
        g_alive = 0;
        QSharedPointer<Archive> original = (new Archive)->sharedSelf();
        // Had the copy taken over the original's reference, its sharedSelf() would hand out the
        // original.
        auto *copy = new Archive(*original);
        QSharedPointer<Archive> copyOwner = copy->sharedSelf();
        QVERIFY(copyOwner.data() != original.data());
        original.reset();
        QCOMPARE(g_alive, 1);
        QCOMPARE(copy->sharedSelf().data(), copy);
        copyOwner.reset();
        QCOMPARE(g_alive, 0);
    }
};

VISTREL_TEST(TestSelfReference)
#include "tst_selfreference.moc"

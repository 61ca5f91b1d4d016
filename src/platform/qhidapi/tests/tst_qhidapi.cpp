/*
 * Checks QHidApi against the default hidapi backend and against a fake one installed through
 * setBackend(). FixedBackend answers with constants and records the identifiers and report id it
 * is given, so the tests can see both directions of a call. The installed backend is shared by the
 * whole process, so each test has to leave the default behind.
 */
#include <qhidapi/qhidapi.h>
#include <testsupport/testregistry.h>

#include <QTest>

namespace {

// Hands out one fixed feature report and records what reaches it.
class FixedBackend : public QHidApiBackend
{
public:
    uint open(quint16 vendorId, quint16 productId, QString const &) override
    {
        opened.append(qMakePair(vendorId, productId));
        // Differs from the 0 of a failed open, so the result tells which backend answered.
        return 7;
    }
    void setNonBlocking(uint) override { }
    int write(uint, QByteArray const &data) override { return data.size(); }
    QByteArray read(uint, int) override { return QByteArray("\x01\x02", 2); }
    QByteArray getFeatureReport(uint, uint reportId) override
    {
        lastFeatureId = reportId;
        return feature;
    }
    void close(uint) override { }

    QList<QPair<quint16, quint16>> opened;
    QByteArray feature;
    uint lastFeatureId = 0;
};

} // namespace

class TestQHidApi : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this after each test function, also after a failed one.
    void cleanup() { QHidApi::setBackend({}); }

    // This machine has no lamp current source: the hidapi backend finds none
    // and refuses every transfer on a handle it never gave out.
    void hidrawFindsNoLamp()
    {
        QHidApi hid;
        QCOMPARE(hid.open(3188, 7), 0u);
        QCOMPARE(hid.open(3188, 18), 0u);
        // No open succeeded, so handle 1 is unknown to the backend.
        QCOMPARE(hid.write(1, QByteArray(8, '\0')), -1);
        QVERIFY(hid.read(1, 1).isEmpty());
        QVERIFY(hid.featureReport(1, 2).isEmpty());
        hid.close(1);
    }

    void featureReportDropsTheIdByte()
    {
        QSharedPointer<FixedBackend> backend(new FixedBackend);
        // The literal is split because a, b and c are hex digits and would otherwise be read as
        // part of the \x escape.
        backend->feature = QByteArray("\x02"
                                      "abc",
                                      4);
        QHidApi::setBackend(backend);
        QHidApi hid;
        QCOMPARE(hid.open(3188, 16), 7u);
        QCOMPARE(backend->opened.value(0), qMakePair(quint16(3188), quint16(16)));
        QCOMPARE(hid.featureReport(7, 2), QByteArray("abc"));
        QCOMPARE(backend->lastFeatureId, 2u);
        // Only the id byte, so no data remains.
        backend->feature = QByteArray("\x02", 1);
        QVERIFY(hid.featureReport(7, 2).isEmpty());
    }

    void objectsKeepTheBackendTheyWereMadeWith()
    {
        QSharedPointer<FixedBackend> backend(new FixedBackend);
        QHidApi::setBackend(backend);
        QHidApi early;
        QHidApi::setBackend({});
        QHidApi late;
        QCOMPARE(early.open(3188, 7), 7u);
        QCOMPARE(late.open(3188, 7), 0u);
    }
};

VISTREL_TEST(TestQHidApi)
#include "tst_qhidapi.moc"

/*
 * Checks how a reading is dragged out of a list model and dropped onto one. The drag wraps the
 * reading of an item, kept under the user role, in a ReadingMimeData object. A drop takes the
 * reading from that object, works out the target row and hands both to updateDropItem, which the
 * subclass here overrides to record them.
 */
#include <corvane/testing/corvanetesting.h>

#include <corvane/model/readingstandardmodel.h>

#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QStandardItem>
#include <QTest>

using namespace Application;
using namespace CorvaneTesting;

namespace {

// Remembers where the readings were dropped.
class DropList : public ReadingStandardModel
{
public:
    // Stands in for a real list: it notes the row and the reading of each drop and leaves the
    // items alone.
    void updateDropItem(int row, QVariant const &reading) override
    {
        rows.append(row);
        readings.append(reading.value<Meter::IReadingPtr>());
    }
    QList<int> rows;
    QList<Meter::IReadingPtr> readings;
};

} // namespace

class tst_ReadingModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerClasses(); }

    void dragCarriesTheFirstReading()
    {
        ReadingStandardModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Meter::IReadingPtr const reading = kv900Reading();
        auto *item = new QStandardItem(QStringLiteral("lamp"));
        item->setData(QVariant::fromValue(reading), Qt::UserRole);
        model.appendRow(item);
        model.appendRow(new QStandardItem(QStringLiteral("nothing")));
        QCOMPARE(model.mimeTypes(), QStringList { ReadingMimeData::mimeType() });
        QCOMPARE(ReadingMimeData::mimeType(),
                 QStringLiteral(
                     "application/x-qt-windows-mime;value=\"QModelIndex+Meter::IReadingPtr\""));
        QCOMPARE(model.supportedDropActions(), Qt::CopyAction | Qt::MoveAction);

        // Two rows are dragged, but only the reading of the first one travels.
        QScopedPointer<QMimeData> data(model.mimeData({ model.index(0, 0), model.index(1, 0) }));
        auto *readingData = qobject_cast<ReadingMimeData *>(data.data());
        QVERIFY(readingData);
        QCOMPARE(readingData->reading().data(), reading.data());
        QVERIFY(readingData->hasFormat(ReadingMimeData::mimeType()));
        // The format is announced, yet its bytes are empty. The reading goes along as an object
        // within the program and cannot be fetched as data.
        QVERIFY(readingData->data(ReadingMimeData::mimeType()).isEmpty());

        // An item without a reading, or no item at all, still gives a ReadingMimeData, with a null
        // reading in it.
        QScopedPointer<QMimeData> none(model.mimeData({ model.index(1, 0) }));
        QVERIFY(!qobject_cast<ReadingMimeData *>(none.data())->reading());
        QScopedPointer<QMimeData> empty(model.mimeData({}));
        QVERIFY(!qobject_cast<ReadingMimeData *>(empty.data())->reading());
    }

    void drops()
    {
        DropList list;
        for (int i = 0; i < 5; ++i)
            list.appendRow(new QStandardItem(QString::number(i)));
        ReadingMimeData data;
        Meter::IReadingPtr const reading = kv900Reading();
        data.setReading(reading);

        // An ignored drop counts as handled but must not reach updateDropItem.
        QVERIFY(list.dropMimeData(&data, Qt::IgnoreAction, 1, 0, QModelIndex()));
        QVERIFY(list.rows.isEmpty());
        // Only column 0 takes drops.
        QVERIFY(!list.dropMimeData(&data, Qt::CopyAction, 1, 1, QModelIndex()));
        // Carries the right format name but is not a ReadingMimeData, so there is no reading to
        // take and the drop is refused.
        QMimeData lookalike;
        lookalike.setData(ReadingMimeData::mimeType(), QByteArray());
        QVERIFY(!list.dropMimeData(&lookalike, Qt::CopyAction, 1, 0, QModelIndex()));

        // Three ways to the target row: the row given, 2; the row of the item dropped on, 3; and
        // with neither, the end of the list, 5 for five items.
        QVERIFY(list.dropMimeData(&data, Qt::CopyAction, 2, 0, QModelIndex()));
        QVERIFY(list.dropMimeData(&data, Qt::MoveAction, -1, -1, list.index(3, 0)));
        QVERIFY(list.dropMimeData(&data, Qt::CopyAction, -1, -1, QModelIndex()));
        QCOMPARE(list.rows, (QList<int> { 2, 3, 5 }));
        QCOMPARE(list.readings.first().data(), reading.data());

        // The base model accepts a drop and changes nothing.
        ReadingStandardModel base;
        QVERIFY(base.dropMimeData(&data, Qt::CopyAction, -1, -1, QModelIndex()));
        QCOMPARE(base.rowCount(), 0);
    }
};

VISTREL_TEST(tst_ReadingModel)
#include "tst_readingmodel.moc"

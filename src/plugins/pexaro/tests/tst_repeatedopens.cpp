#include "pexarotesting.h"

#include <pexaro/core/workspace/colorimeterworkspace.h>

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QItemSelectionModel>
#include <QMap>
#include <QMetaMethod>
#include <QTest>

#include <testsupport/testregistry.h>

#include <algorithm>
#include <ctime>
#include <vector>

using Pexaro::ColorimeterWorkspace;

namespace {

// QObject::receivers() is protected; a member pointer formed through a
// subclass reaches it on any object.
struct ReceiverCount : QObject
{
    static int of(QObject const *object, QMetaMethod const &signal)
    {
        int (QObject::*receivers)(char const *) const = &ReceiverCount::receivers;
        QByteArray const name = QByteArray::number(QSIGNAL_CODE) + signal.methodSignature();
        return (object->*receivers)(name.constData());
    }
};

// Every signal of the models the workspace and its views hold, and of the
// project, with the number of connections listening to it, summed over
// the models of one class and name (a view may make its proxy anew), and
// how many models of each there are.
QMap<QString, int> listeners(ColorimeterWorkspace &workspace)
{
    QList<QObject *> objects { workspace.project().data() };
    for (QAbstractItemModel *model : workspace.findChildren<QAbstractItemModel *>())
        objects << model;
    QMap<QString, int> counts;
    for (QObject *object : objects) {
        QMetaObject const *meta = object->metaObject();
        QString const owner = QStringLiteral("%1 '%2'").arg(QString::fromLatin1(meta->className()),
                                                            object->objectName());
        counts[owner] += 1;
        for (int i = 0; i < meta->methodCount(); ++i) {
            QMetaMethod const method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            int const count = ReceiverCount::of(object, method);
            if (count > 0)
                counts[owner + QLatin1Char(' ') + QString::fromLatin1(method.methodSignature())]
                    += count;
        }
    }
    return counts;
}

// The processor time of the whole program (the archive is decoded on the
// thread pool), in seconds: other programs on a loaded machine do not count.
double processSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

// Opening the same workspace archive again and again in one workspace, as a
// user who opens, imports or recovers many times in one session does: each
// open leaves the views and models as the first one did and costs as much.
class TestRepeatedOpens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void everyOpenCostsTheSame()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QString const file = fixture.path(QStringLiteral("three.pexa"));
        QVERIFY(QFile::copy(
            QStringLiteral(TEST_SOURCE_DIR "/../fuzz/corpus/pexa/kv900-three-readings.pexa"),
            file));
        QString error;
        // The first open builds what every later one reuses.
        QVERIFY2(workspace.open(file, &error, false), qPrintable(error));
        QCOMPARE(workspace.project()->count(), 3);
        int const selectionModels = workspace.findChildren<QItemSelectionModel *>().size();
        QMap<QString, int> const connections = listeners(workspace);
        QVERIFY(selectionModels > 0);
        QVERIFY(!connections.isEmpty());

        int const opens = 200;
        std::vector<double> seconds;
        for (int i = 0; i < opens; ++i) {
            double const start = processSeconds();
            bool const opened = workspace.open(file, &error, false);
            seconds.push_back(processSeconds() - start);
            QVERIFY2(opened, qPrintable(error));
        }
        QCOMPARE(workspace.project()->count(), 3);
        QCOMPARE(workspace.model()->rowCount(), 3);
        QCOMPARE(workspace.findChildren<QItemSelectionModel *>().size(), selectionModels);
        QCOMPARE(listeners(workspace), connections);

        // The last opens are timed against opens of a workspace that has
        // opened the archive only once, in turns, so that a load on the
        // machine meets both sides alike; medians of ten each, so that one
        // open slowed by the machine does not decide.
        ColorimeterWorkspace fresh(fixture.application());
        QVERIFY2(fresh.open(file, &error, false), qPrintable(error));
        double ratio = 0.0;
        for (int round = 0; round < 3 && (round == 0 || ratio >= 1.2); ++round) {
            std::vector<double> used;
            std::vector<double> first;
            for (int i = 0; i < 10; ++i) {
                for (ColorimeterWorkspace *each : { &workspace, &fresh }) {
                    double const start = processSeconds();
                    QVERIFY2(each->open(file, &error, false), qPrintable(error));
                    (each == &workspace ? used : first).push_back(processSeconds() - start);
                }
            }
            double const now = median(used) / median(first);
            ratio = round == 0 ? now : std::min(ratio, now);
        }
        QVERIFY2(ratio < 1.2,
                 qPrintable(QStringLiteral("the last opens took %1 times as long as those of a "
                                           "workspace opened once before")
                                .arg(ratio)));
    }
};

VISTREL_TEST(TestRepeatedOpens)
#include "tst_repeatedopens.moc"

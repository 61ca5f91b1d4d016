/*
 * Checks when a SpectrumFile counts as empty and how load() and save() fail: which message they
 * leave, and that readings already held are kept when loading fails. Files live in a
 * QTemporaryDir, which removes them when the test ends.
 */
#include <colorimeter/readings.h>
#include <colorimeter/spectrumfile.h>
#include <testsupport/testregistry.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Colorimeter;

class TestSpectrumFile : public QObject
{
    Q_OBJECT

private slots:
    void emptiness()
    {
        QVERIFY(SpectrumFile().isEmpty());
        QVERIFY(!SpectrumFile(QStringLiteral("x.spd")).isEmpty());
        SpectrumFile file;
        // The reading holds no data itself; its presence in the list is enough to make the file
        // non-empty.
        file.setReadings({ QSharedPointer<Meter::IReading>(new SpectralReading) });
        QVERIFY(!file.isEmpty());
        QObject *object = &file;
        QVERIFY(qobject_cast<Meter::IMeterFile *>(object));
    }

    void loadPreconditions()
    {
        QTemporaryDir dir;
        QList<QSharedPointer<Meter::IReading>> const readings { QSharedPointer<Meter::IReading>(
            new SpectralReading) };

        SpectrumFile unnamed;
        QVERIFY(!unnamed.load());
        QCOMPARE(unnamed.errorString(), QStringLiteral("The file name is empty."));

        SpectrumFile missing(dir.filePath(QStringLiteral("missing.spd")));
        missing.setReadings(readings);
        QVERIFY(!missing.load());
        // The system's message varies by platform and language, so the expected text is taken from
        // a QFile that fails on the same path.
        QFile probe(missing.fileName());
        probe.open(QIODevice::ReadOnly);
        QCOMPARE(missing.errorString(), probe.errorString());
        // Shared pointers compare by address, so this asks for the very same readings, not equal
        // ones.
        QCOMPARE(missing.readings(), readings);

        QString const existing = dir.filePath(QStringLiteral("existing.spd"));
        QFile write(existing);
        QVERIFY(write.open(QIODevice::WriteOnly));
        write.write("380,1\n");
        // Closing writes out buffered data before the same path is opened for loading.
        write.close();
        missing.setFileName(existing);
        QVERIFY(!missing.load());
        // The failed result comes with an empty message, so the text left by the missing file must
        // have been cleared.
        QVERIFY(missing.errorString().isEmpty());
        QCOMPARE(missing.readings(), readings);
    }

    void savePreconditions()
    {
        QTemporaryDir dir;
        QString const path = dir.filePath(QStringLiteral("out.spd"));
        SpectrumFile file(path);
        QVERIFY(!file.save());
        QCOMPARE(file.errorString(), QStringLiteral("There is no data to save."));
        file.setReadings({ QSharedPointer<Meter::IReading>(new SpectralReading) });
        // With a name and a reading both preconditions are met. The call still returns false, but
        // it clears the earlier message and creates no file.
        QVERIFY(!file.save());
        QVERIFY(file.errorString().isEmpty());
        QVERIFY(!QFile::exists(path));
        // The reading stays set, so the missing name alone accounts for the message.
        file.setFileName(QString());
        QVERIFY(!file.save());
        QCOMPARE(file.errorString(), QStringLiteral("The file name is empty."));
    }
};

VISTREL_TEST(TestSpectrumFile)
#include "tst_spectrumfile.moc"

// The programs' settings files as a user with a damaged, foreign or
// hand-written file meets them: a file that cannot be used is kept aside
// and named at the start, one written by hand is read as it is, and a file
// that can be neither used nor set aside is never written over.
#include "toolvanemainwindow.h"
#include "toolvaneprogram.h"

#include <sondreltesting.h>
#include <startup/settingsfile.h>
#include <startup/startup.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/programwindow.h>
#include <testsupport/specialfiles.h>
#include <testsupport/testregistry.h>

#include <corvane/activities/activitymanager.h>
#include <sondrel/toolvaneapplication.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Drives Startup::SettingsFile through its check, its guard at the start and its save at the quit,
// against settings files written byte by byte. Every test gets a fresh temporary folder into which
// init points QSettings, so writeSettingsBytes, programFile and a default QSettings all reach the
// same file. The tests first place a file, then call check or guard, then read the outcome from
// the returned value, the list of problems, the message boxes collected in m_boxes and the bytes
// on disk. The last test runs the whole utility to see that a problem found at the start reaches
// the user.
bool writeSettingsBytes(QString const &path, QByteArray const &bytes)
{
    // QFile creates a file but not its folders, and init leaves the config folder uncreated, so
    // the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A write that falls short counts as a failure, so no test goes on with half of its input. The
    // file is closed, and so flushed, when the function returns.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

QByteArray settingsBytes(QString const &path)
{
    // A file that is missing or can't be opened gives an empty array, the same as an empty file,
    // so callers that care about the difference test for existence separately.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the programs write: a window's place and size, a path, a flag.
QByteArray const writtenSettings("[MainWindow]\n"
                                 "pos=@Point(200 200)\n"
                                 "size=@Size(800 600)\n"
                                 "\n"
                                 "[Signing]\n"
                                 "PrivateKeyFile=/home/bench/keys/rsapriv.pem\n");

// Works on its own copy, so writtenSettings stays whole for the other rows. Turning over all eight
// bits makes any ASCII character a byte of 0x80 or above; the index must lie inside the array.
QByteArray flipped(QByteArray bytes, int at)
{
    bytes[at] = char(bytes.at(at) ^ 0xFF);
    return bytes;
}

} // namespace

// Holds what the tests share: the temporary home, renewed for each test and each data row, and the
// collector of message boxes, which lives for the whole run and is only emptied in between.
class TestSettingsFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    Testing::SpecialFiles m_special;
    // The program's boxes, each answered with its default button.
    std::unique_ptr<TestSupport::MessageBoxAnswers> m_boxes;

    QString configFolder() const { return m_home->filePath(QStringLiteral("config")); }
    QString programFile() const
    {
        // The path QSettings forms from the folder, organisation and application name set in init.
        // A test that changes the application name must build its own path instead.
        return configFolder() + QStringLiteral("/Brenvale/Toolvane.ini");
    }

private slots:
    void initTestCase()
    {
        // Set up before the first test, as init calls clearAsked on it, and kept for all of them,
        // so that no box can hold up the run waiting for a click.
        m_boxes.reset(
            new TestSupport::MessageBoxAnswers(TestSupport::MessageBoxAnswers::DefaultButton,
                                               TestSupport::MessageBoxAnswers::ShowOpened));
    }
    void cleanupTestCase() { m_boxes.reset(); }

    void init()
    {
        // Replacing the pointer gives each data row an empty home too, so no file left by one row
        // is found by the next.
        m_home.reset(new QTemporaryDir);
        qputenv("XDG_DATA_HOME", m_home->filePath(QStringLiteral("data")).toUtf8());
        // In test mode QStandardPaths uses folders of its own and passes over XDG_DATA_HOME, so
        // the mode is turned off for the variable set above to count.
        QStandardPaths::setTestModeEnabled(false);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configFolder());
        // A QSettings made without arguments follows the default format. With the INI format it
        // uses the path set above rather than the platform's native store.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        // Set again before each test because one of them runs under a long application name, which
        // would otherwise carry over.
        QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
        QCoreApplication::setApplicationName(QStringLiteral("Toolvane"));
        m_boxes->clearAsked();
    }
    void cleanup()
    {
        // The problems are held outside this object, so they are drained here; a test that failed
        // before taking its own would otherwise hand them to the next one.
        Startup::SettingsFile::takeProblems();
        m_home.reset();
    }

    // The files are found where QSettings keeps them, without being read.
    void pathsAreThoseOfTheSettingsStore()
    {
        QCOMPARE(Startup::SettingsFile::programPath(), programFile());
        QCOMPARE(Startup::SettingsFile::organisationPath(),
                 configFolder() + QStringLiteral("/Brenvale.ini"));
        QCOMPARE(QSettings().fileName(), programFile());
        // Comes last on purpose: neither asking for the paths nor constructing a QSettings may
        // have created the folder.
        QVERIFY(!QFileInfo::exists(configFolder()));
    }

    // Damage of every kind is found, whatever its size or place.
    void damagedFilesAreFound_data()
    {
        // The kind decides how the file is made, and the bytes matter only for the kind "bytes".
        // The expected text is a part of the reason, compared without regard to case.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QByteArray random(512, Qt::Uninitialized);
        // The fixed seed gives the same 512 bytes on every run, so a failure can be repeated.
        QRandomGenerator generator(20240601);
        for (char &byte : random)
            byte = char(generator.bounded(256));
        QTest::newRow("empty") << "bytes" << QByteArray() << "empty";
        // Seven bytes leave "[MainWi", a section name without its closing bracket.
        QTest::newRow("truncated in a section name")
            << "bytes" << writtenSettings.left(7) << "section name";
        // Sixteen bytes end just before the first equals sign, leaving the line "pos" on its own.
        QTest::newRow("truncated in a key")
            << "bytes" << writtenSettings.left(16) << "neither a setting";
        // Forty-five bytes end in "size=@Size(8": there is a sign and a typed value, but the
        // value's bracket never closes.
        QTest::newRow("truncated in a size") << "bytes" << writtenSettings.left(45) << "cut off";
        QTest::newRow("random bytes") << "bytes" << random << "not text";
        // Index 3 is the "i" of MainWindow, 0x69, which becomes 0x96: a control code in Latin-1
        // and, standing alone, not valid UTF-8.
        QTest::newRow("a letter flipped") << "bytes" << flipped(writtenSettings, 3) << "not text";
        // Index 16 is the first equals sign, 0x3D, which becomes 0xC2. That is a letter in
        // Latin-1, so the line still passes as text and is refused for having no sign.
        QTest::newRow("an equals sign flipped")
            << "bytes" << flipped(writtenSettings, 16) << "neither a setting";
        // Position 20 lies inside "@Point", so the zero byte stands in the middle of a value,
        // between "@Po" and "int".
        QTest::newRow("a zero byte")
            << "bytes" << QByteArray(writtenSettings).insert(20, '\0') << "not text";
        QTest::newRow("a quote left open")
            << "bytes" << QByteArray("[Paths]\nlast=\"/home/bench/a b\n") << "never closed";
        // The semicolon opens a comment, so the bracket after it doesn't close the name.
        QTest::newRow("a section name closed only in a comment")
            << "bytes" << QByteArray("[Signing;]\nPrivateKeyFile=/srv/keys/priv.pem\n")
            << "section name";
        QTest::newRow("a key whose sign stands in a comment")
            << "bytes" << QByteArray("[Signing]\nPrivateKeyFile;=/srv/keys/priv.pem\n")
            << "neither a setting";
        QTest::newRow("a sign only inside quotes")
            << "bytes" << QByteArray("[Signing]\n\"PrivateKeyFile=/srv/keys/priv.pem\"\n")
            << "neither a setting";
        // The backslash must not carry the comment on to the next line. If it did, the bare
        // "PrivateKeyFile" would be hidden in the comment and the damage missed.
        QTest::newRow("a comment that ends in a backslash")
            << "bytes" << QByteArray("[Signing]\n; the bench's key \\\nPrivateKeyFile\n")
            << "neither a setting";
        QTest::newRow("a comment after a setting that ends in a backslash")
            << "bytes"
            << QByteArray("[Signing]\nPublicKeyFile=/srv/pub.pem ; was \\\nPrivateKeyFile\n")
            << "neither a setting";
        QTest::newRow("a form feed before a section")
            << "bytes" << QByteArray("\f[Signing]\nPrivateKeyFile=/srv/keys/priv.pem\n")
            << "neither a setting";
        // The first element is complete and only the last one is cut, so looking at the start of
        // the value alone would not find it.
        QTest::newRow("a list cut in its last typed value")
            << "bytes" << QByteArray("[MainWindow]\nsplitter=12, @Point(1\n") << "cut off";
        QTest::newRow("a folder") << "folder" << QByteArray() << "folder";
        QTest::newRow("a pipe") << "pipe" << QByteArray() << "pipe";
        QTest::newRow("larger than settings are") << "oversized" << QByteArray() << "larger than";
        QTest::newRow("unreadable") << "unreadable" << QByteArray() << "permission";
        QTest::newRow("a link in a loop") << "loop" << QByteArray() << "loop";
        QTest::newRow("a link to nothing") << "dangling" << QByteArray() << "does not exist";
    }
    void damagedFilesAreFound()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        // Must come before the file is made and checked: root would read the file in spite of its
        // permissions, and the check would rightly find no such damage.
        if (kind == QLatin1String("unreadable") && !Testing::SpecialFiles::permissionsApply())
            QSKIP("Running as root, which reads every file whatever its permissions say.");
        QString path = m_home->filePath(QStringLiteral("Toolvane.ini"));
        if (kind == QLatin1String("bytes")) {
            QVERIFY(writeSettingsBytes(path, bytes));
        } else if (kind == QLatin1String("loop")) {
            // Two links, each naming the other, so that following either never arrives at a file.
            QVERIFY(QFile::link(m_home->filePath(QStringLiteral("other.ini")), path));
            QVERIFY(QFile::link(path, m_home->filePath(QStringLiteral("other.ini"))));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(m_home->filePath(QStringLiteral("gone.ini")), path));
        } else {
            // The special file is made in a place of its own, so the path changes with it. The
            // size limit is passed along so that the oversized file follows maximumSize if that is
            // changed.
            path = m_special.make(kind, QStringLiteral("Toolvane.ini"),
                                  Startup::SettingsFile::maximumSize());
        }
        // Stands ready before the check, since opening a pipe for reading can wait forever for a
        // writer. The test then requires that the rescue was not needed: the check must come back
        // by itself.
        Testing::FifoRescue rescue(path);
        QString reason;
        QCOMPARE(Startup::SettingsFile::check(path, &reason), Startup::SettingsFile::Damaged);
        QVERIFY(!rescue.rescued());
        QVERIFY2(reason.contains(expected, Qt::CaseInsensitive), qPrintable(reason));
    }

    // What a program or a person writes is read as it is.
    void goodFilesAreUsed_data()
    {
        // Rows with an empty key test only that the file is accepted and left alone; the value
        // QSettings reads from them is not compared.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("as the programs write it") << writtenSettings << "Signing/PrivateKeyFile"
                                                  << "/home/bench/keys/rsapriv.pem";
        QTest::newRow("comments, blank lines, spaces round the sign")
            << QByteArray("; written by hand\n# the signing key of the bench\n\n"
                          "[Signing]\n  PrivateKeyFile = /srv/keys/priv.pem  \n")
            << "Signing/PrivateKeyFile"
            << "/srv/keys/priv.pem";
        // A key outside any section is asked for by its bare name, without a group before it.
        QTest::newRow("keys before any section, no last line end")
            << QByteArray("WorkspaceDefaultPath=/home/bench/a.pexa") << "WorkspaceDefaultPath"
            << "/home/bench/a.pexa";
        QTest::newRow("Windows line ends and a byte-order mark")
            << QByteArray("\xEF\xBB\xBF[Firmware]\r\nKeyFile=C:/keys/fw.key\r\n")
            << "Firmware/KeyFile"
            << "C:/keys/fw.key";
        // The expected value takes each byte as one character, so the two bytes C3 A9 are expected
        // as two characters, not as one accented letter. The Latin-1 row below has the single byte
        // E9 in that place.
        QTest::newRow("a UTF-8 path")
            << QByteArray("[Signing]\nPublicKeyFile=/home/j\xC3\xA9r\xC3\xB4me/pub.pem\n")
            << "Signing/PublicKeyFile" << QString::fromLatin1("/home/j\xC3\xA9r\xC3\xB4me/pub.pem");
        QTest::newRow("a Latin-1 path")
            << QByteArray("[Signing]\nPublicKeyFile=/home/j\xE9r\xF4me/pub.pem\n")
            << "Signing/PublicKeyFile" << QString::fromLatin1("/home/j\xE9r\xF4me/pub.pem");
        // The semicolon inside the quotes belongs to the value, while the one after the closing
        // quote starts a comment, so "a; b" is what remains.
        QTest::newRow("a quoted value with a semicolon and a comment after it")
            << QByteArray("[Notes]\ntext=\"a; b\" ; said by hand\n") << "Notes/text"
            << "a; b";
        QTest::newRow("a value carried on after a backslash")
            << QByteArray("[Notes]\ntext=first \\\n  second\n") << ""
            << "";
        // The bracket never closes here either, but "@Sizewell(" is not the "@Size(" of a typed
        // value, so it must be taken as plain text and not as cut off.
        QTest::newRow("a value that only looks like a type")
            << QByteArray("[Mail]\nto=@Sizewell(north\n") << "Mail/to"
            << "@Sizewell(north";
        // The counterpart of the list that is cut: the typed value closes before the comma, so the
        // text after its bracket is no sign of damage.
        QTest::newRow("a list that begins with a typed value")
            << QByteArray("[MainWindow]\nsplitter=@Size(3 4), 12\n") << ""
            << "";
        QTest::newRow("comments only") << QByteArray("; nothing set yet\n") << ""
                                       << "";
    }
    void goodFilesAreUsed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QVERIFY(writeSettingsBytes(programFile(), bytes));
        QString reason;
        QCOMPARE(Startup::SettingsFile::check(programFile(), &reason),
                 Startup::SettingsFile::Usable);
        // The guard must agree with the check and leave no trace: no problem noted, and the file
        // the same to the last byte.
        QVERIFY(Startup::SettingsFile::guard());
        QVERIFY(Startup::SettingsFile::takeProblems().isEmpty());
        QCOMPARE(settingsBytes(programFile()), bytes);
        if (!key.isEmpty())
            QCOMPARE(QSettings().value(key).toString(), value);
    }

    // A damaged file is renamed, byte for byte, the user learns its new
    // name and that the key paths are back to their defaults, and the
    // settings start anew beside it: the quit writes the session's there.
    void guardKeepsADamagedFileAside()
    {
        // Only a letter of the section name is damaged, so the signing key's line is still intact
        // in the file. That makes its absence from the new settings further down a real test that
        // nothing is taken over.
        QByteArray const damaged = flipped(writtenSettings, 3);
        QVERIFY(writeSettingsBytes(programFile(), damaged));
        QVERIFY(!Startup::SettingsFile::guard());
        QString const kept = programFile() + QStringLiteral(".damaged");
        QCOMPARE(settingsBytes(kept), damaged);
        QVERIFY(!QFileInfo::exists(programFile()));
        QStringList const problems = Startup::SettingsFile::takeProblems();
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().contains(kept) && problems.first().contains("signing"),
                 qPrintable(problems.first()));
        // Taking the problems also empties the list, so that the same one is not told twice.
        QVERIFY(Startup::SettingsFile::takeProblems().isEmpty());
        QVERIFY(!Startup::SettingsFile::isDetached());
        {
            // The block ends the QSettings object, which hands over its changes, before saveAtQuit
            // is called.
            QSettings settings;
            QVERIFY(!settings.contains(QStringLiteral("Signing/PrivateKeyFile")));
            settings.setValue(QStringLiteral("MainWindow/size"), QSize(640, 480));
        }
        Startup::SettingsFile::saveAtQuit(nullptr);
        QVERIFY(m_boxes->asked().isEmpty());
        QVERIFY(settingsBytes(programFile()).contains("@Size(640 480)"));
        QCOMPARE(settingsBytes(kept), damaged);
    }

    // A file that cannot even be renamed (its kept name would be longer
    // than a file name may be) stays as it is and is never written: this
    // session's settings go elsewhere, and the user is told so.
    void aFileThatCannotBeSetAsideIsNeverWritten()
    {
        // 248 letters and ".ini" make 252 characters, within the usual limit of 255 for a file
        // name, so the file can be created. With ".damaged" added it would be 260, so the rename
        // fails.
        QString const longName(248, QLatin1Char('t'));
        QCoreApplication::setApplicationName(longName);
        QString const path
            = configFolder() + QStringLiteral("/Brenvale/") + longName + QStringLiteral(".ini");
        QCOMPARE(Startup::SettingsFile::programPath(), path);
        // The length is given because the text contains a zero byte, at which the array would
        // otherwise end: seven letters and three bytes make 10.
        QVERIFY(writeSettingsBytes(path, QByteArray("garbage\0\x01\x02", 10)));
        QVERIFY(!Startup::SettingsFile::guard());
        QVERIFY(Startup::SettingsFile::isDetached());
        QStringList const problems = Startup::SettingsFile::takeProblems();
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().contains(QStringLiteral("stays as it is")),
                 qPrintable(problems.first()));
        {
            // This session's settings are elsewhere (here they cannot even
            // be written, the name being too long anywhere).
            QSettings settings;
            // After the failed rename, the guard must have turned the settings away from the
            // user's folder, or the setValue below would be aimed at the damaged file.
            QVERIFY(!settings.fileName().startsWith(configFolder()));
            settings.setValue(QStringLiteral("MainWindow/size"), QSize(640, 480));
            settings.sync();
        }
        // Nor at the quit, which says so.
        Startup::SettingsFile::saveAtQuit(nullptr);
        QCOMPARE(m_boxes->titles(), QStringList { QStringLiteral("Saving Settings") });
        QCOMPARE(settingsBytes(path), QByteArray("garbage\0\x01\x02", 10));
        // The next check starts afresh.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configFolder());
        // The damaged file has to go first, or the guard would fail on it again. With nothing
        // there, it succeeds and the detached state is lifted.
        QFile::remove(path);
        QVERIFY(Startup::SettingsFile::guard());
        QVERIFY(!Startup::SettingsFile::isDetached());
    }

    // The session's settings reach the user's file at the quit, whole or not
    // at all: what the session changed goes onto the file as it is then, so
    // that what another window of the program wrote meanwhile stays; a
    // session that changed nothing leaves the file as it is, comments and
    // all, and says nothing. A file written without the comment it began
    // with says so.
    void quitWritesWhatTheSessionChanged()
    {
        QByteArray const before("# the bench's settings\n[A]\nkept=1\nchanged=1\nremoved=1\n");
        QVERIFY(writeSettingsBytes(programFile(), before));
        QVERIFY(Startup::SettingsFile::guard());
        // The first quit comes before any change, so the comment line must survive and no box may
        // appear. The box counted later therefore belongs to the second quit.
        Startup::SettingsFile::saveAtQuit(nullptr);
        QCOMPARE(settingsBytes(programFile()), before);
        QVERIFY(m_boxes->asked().isEmpty());
        {
            QSettings settings;
            QCOMPARE(settings.value(QStringLiteral("A/kept")).toString(), QStringLiteral("1"));
            settings.setValue(QStringLiteral("A/changed"), 2);
            settings.setValue(QStringLiteral("A/added"), 3);
            settings.remove(QStringLiteral("A/removed"));
        }
        // Until the quit, the file is the one the session began with.
        QCOMPARE(settingsBytes(programFile()), before);
        // Plays the other window: it adds "other" and still has the old values of "changed" and
        // "removed". The save must lay this session's changes over it, giving kept=1, changed=2,
        // added=3 and other=9, with "removed" gone.
        QVERIFY(writeSettingsBytes(programFile(), "[A]\nkept=1\nchanged=1\nremoved=1\nother=9\n"));
        Startup::SettingsFile::saveAtQuit(nullptr);
        QCOMPARE(m_boxes->titles(), QStringList { QStringLiteral("Saving Settings") });
        QVERIFY2(m_boxes->texts().first().contains(QStringLiteral("left out")),
                 qPrintable(m_boxes->texts().first()));
        QString reason;
        QCOMPARE(Startup::SettingsFile::check(programFile(), &reason),
                 Startup::SettingsFile::Usable);
        // Opened by its file name, so that it shows what is on disk and not what the session's own
        // settings hold.
        QSettings const written(programFile(), QSettings::IniFormat);
        QCOMPARE(written.allKeys(), QStringList({ "A/added", "A/changed", "A/kept", "A/other" }));
        QCOMPARE(written.value(QStringLiteral("A/changed")).toInt(), 2);
        QCOMPARE(written.value(QStringLiteral("A/added")).toInt(), 3);
        QCOMPARE(written.value(QStringLiteral("A/other")).toInt(), 9);
    }

    // The meter utility checks its settings before its plug-ins read them
    // and tells the user over its window.
    void theMeterUtilityTellsAtItsStart()
    {
        SondrelTesting::initialize();
        // An empty file counts as damaged, the simplest way to give the start something to tell.
        QVERIFY(writeSettingsBytes(programFile(), QByteArray()));
        ToolvaneProgram::Surroundings surroundings;
        // A home without plug-ins and an empty list of ports keep the run independent of what is
        // installed on or connected to the machine.
        surroundings.pluginFolder = m_home->path();
        surroundings.ports = [] { return QList<Meter::IChannel::ChannelPtr>(); };
        // Queued before run is called, so it is carried out once the program handles events.
        // Without it nothing here would end the run.
        QTimer::singleShot(0, [] {
            auto *window = TestSupport::programWindow<ToolvaneMainWindow>();
            if (!window) {
                qWarning("the utility shows no window");
                // A separate exit code, so that a missing window fails the comparison with 3
                // instead of passing for a normal end.
                QCoreApplication::exit(4);
                return;
            }
            Application::ActivityManager *activities = window->application()->activityManager();
            // Gives running activities up to 30 seconds to finish before the exit. Running out of
            // time only leaves a warning and doesn't fail the test.
            if (!QTest::qWaitFor([activities] { return !activities->runningActivity(); }, 30000))
                qWarning("an activity still runs as the program ends");
            QCoreApplication::exit(3);
        });
        QCOMPARE(ToolvaneProgram::run(*qApp, surroundings), 3);
        // Searched for by title, as the start may show other boxes too. An index of -1 means it
        // was never told, and the failure then lists the titles that were shown.
        int const told = m_boxes->titles().indexOf(QStringLiteral("Settings"));
        QVERIFY2(told >= 0, qPrintable(m_boxes->titles().join(QLatin1Char('|'))));
        QVERIFY2(m_boxes->texts().at(told).contains(QStringLiteral("Toolvane.ini.damaged")),
                 qPrintable(m_boxes->texts().at(told)));
        QCOMPARE(settingsBytes(programFile() + QStringLiteral(".damaged")), QByteArray());
    }
};

VISTREL_TEST(TestSettingsFile)
#include "tst_settingsfile.moc"

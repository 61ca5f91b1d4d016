#include "settingsfile.h"

#include <core/atomicfile.h>
#include <core/statefile.h>
#include <core/userfile.h>
#include <utils/dialogs/dialogseam.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QUuid>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(settingsFileLog, "programs.settings")

// Far more than the few kilobytes the programs keep.
constexpr qint64 settingsFileLimit = qint64(4) * 1024 * 1024;

QString settingsText(char const *text)
{
    return QCoreApplication::translate("Startup::SettingsFile", text);
}

Startup::SettingsFile::Status damagedSettings(QString *reason, QString const &text)
{
    if (reason)
        *reason = text;
    return Startup::SettingsFile::Damaged;
}

// A settings file's values by key.
using SettingsValues = QMap<QString, QVariant>;

struct SettingsGuardState
{
    QStringList problems;
    // Where this session's settings objects keep their files: a folder of
    // its own, so that Qt's writer, which a full disk can leave with an
    // empty or cut file while it reports success, never writes the user's.
    std::unique_ptr<QTemporaryDir> session;
    // The folder the user's settings are in (the settings store's folder
    // when the session began).
    QString userFolder;
    // The user's file when it could neither be used nor set aside: the
    // session's settings are then not saved.
    QString detachedFrom;
    // Held for the whole session: it holds the session's settings, also
    // those the settings objects could not write to the session's folder.
    std::unique_ptr<QSettings> keeper;
    // What the user's file held at the start, and whether it held lines
    // the settings reader does not keep (they go when it is written).
    SettingsValues started;
    bool unreadLines = false;
};

SettingsGuardState &guardState()
{
    static SettingsGuardState state;
    return state;
}

// The session's settings go with the application object, before the
// settings' own shared state is torn down.
void dropSessionSettings()
{
    guardState().keeper.reset();
}

SettingsValues valuesOf(QSettings const &settings)
{
    SettingsValues values;
    for (QString const &key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// Bytes that no settings text holds: a zero byte, control characters
// other than the white space of a text file, and, in a file that is not
// UTF-8, the C1 controls that Latin-1 text never holds.
bool isSettingsText(QByteArray const &contents)
{
    for (char const c : contents) {
        auto const byte = static_cast<unsigned char>(c);
        if (byte == 0x7F)
            return false;
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f')
            return false;
    }
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(contents.constData(), contents.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return true;
    for (char const c : contents) {
        auto const byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F)
            return false;
    }
    return true;
}

// An item of one of Qt's own types that lost its closing parenthesis.
bool isCutTypedItem(QByteArray const &item)
{
    static char const *const prefixes[]
        = { "@ByteArray(", "@String(", "@StringList(", "@Variant(", "@DateTime(",
            "@Rect(",      "@Size(",   "@Point(",      "@Invalid(" };
    for (char const *prefix : prefixes) {
        if (item.startsWith(prefix))
            return !item.endsWith(')');
    }
    return false;
}

// A value, or any item of a list: the settings store writes a list as its
// items apart by commas outside quotes, each item of Qt's own types in its
// own parentheses (a list of a size and a number is "@Size(3 4), 12").
bool isCutTypedValue(QByteArray const &value)
{
    bool quoted = false;
    int start = 0;
    for (int i = 0; i <= value.size(); ++i) {
        char const c = i < value.size() ? value.at(i) : ',';
        if (c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            if (isCutTypedItem(value.mid(start, i - start).trimmed()))
                return true;
            start = i + 1;
        }
    }
    return false;
}

// A line as the settings reader reads it: up to a semicolon outside
// quotes, where a comment begins (a backslash takes the character after it
// as it is); where its first equals sign outside quotes stands, -1 for none;
// whether a comment follows; and whether its quotes are left open (a
// quoted value goes on in the next line).
struct ReadLine
{
    QByteArray text;
    int equals = -1;
    bool comment = false;
    bool openQuote = false;
};

ReadLine readLine(QByteArray const &line)
{
    ReadLine read;
    int i = 0;
    for (; i < line.size(); ++i) {
        char const c = line.at(i);
        if (c == '\\')
            ++i;
        else if (c == '"')
            read.openQuote = !read.openQuote;
        else if (c == '=' && !read.openQuote && read.equals < 0)
            read.equals = i;
        else if (c == ';' && !read.openQuote)
            break;
    }
    read.comment = i < line.size();
    read.text = line.left(i);
    return read;
}

// The line without the spaces and tabs at either end: the white space of
// the settings reader, which reads any other character, a form feed too,
// as part of the line.
QByteArray withoutSpaces(QByteArray const &line)
{
    int first = 0;
    int last = line.size();
    while (first < last && (line.at(first) == ' ' || line.at(first) == '\t'))
        ++first;
    while (last > first && (line.at(last - 1) == ' ' || line.at(last - 1) == '\t'))
        --last;
    return line.mid(first, last - first);
}

bool endsInContinuation(QByteArray const &line)
{
    int backslashes = 0;
    for (int i = line.size() - 1; i >= 0 && line.at(i) == '\\'; --i)
        ++backslashes;
    return backslashes % 2 == 1;
}

QString lineProblem(int number, char const *text)
{
    return settingsText(text).arg(number);
}

// The path of a settings file of the given organisation and application as
// the default QSettings forms it, learnt from a settings object of names
// that no file has, which reads nothing.
QString defaultSettingsPath(QString const &organisation, QString const &application)
{
    QString const probeOrganisation = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString const probeApplication = QStringLiteral("probe");
    QString const probeFile
        = QSettings(QSettings::IniFormat, QSettings::UserScope, probeOrganisation, probeApplication)
              .fileName();
    QString const tail
        = probeOrganisation + QLatin1Char('/') + probeApplication + QStringLiteral(".ini");
    if (!probeFile.endsWith(tail))
        return QString();
    QString base = probeFile.left(probeFile.size() - tail.size());
    // While a session keeps the settings, the user's files are where they
    // were before it.
    SettingsGuardState const &state = guardState();
    if (state.session && base.startsWith(state.session->path()))
        base = state.userFolder;
    if (application.isEmpty())
        return base + organisation + QStringLiteral(".ini");
    return base + organisation + QLatin1Char('/') + application + QStringLiteral(".ini");
}

QString organisationName()
{
    QString const name = QCoreApplication::organizationName();
    return name.isEmpty() ? QStringLiteral("Unknown Organization") : name;
}

// The system's reason why the settings' text does not fit in `folder` (a
// full disk, a limit on file sizes), found by writing as much into a scratch
// file there; the settings store itself gives none. Empty when it fits.
QString spaceRefusal(QString const &folder, qint64 bytes)
{
    QTemporaryFile scratch(folder + QStringLiteral("/.settings-XXXXXX.probe"));
    if (!scratch.open())
        return scratch.errorString();
    // Written unbuffered in blocks: a short write is followed by one that
    // fails with the system's reason.
    QFile probe(scratch.fileName());
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return probe.errorString();
    QByteArray const block(4096, '\n');
    qint64 const wanted = qBound<qint64>(64 * 1024, bytes, 16 * 1024 * 1024);
    for (qint64 done = 0; done < wanted; done += block.size()) {
        if (probe.write(block) == block.size())
            continue;
        if (probe.error() == QFileDevice::NoError)
            probe.write(block);
        return probe.error() == QFileDevice::NoError ? QString() : probe.errorString();
    }
    return QString();
}

// The values as the INI text the settings store writes, made in a scratch
// file in `folder` (the folder of the file they are for, so that the text
// can be had wherever that file can be written). False with the reason
// when it could not be had whole.
bool iniText(SettingsValues const &values, QString const &folder, QByteArray *text, QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = settingsText("its folder could not be made");
        return false;
    }
    QTemporaryFile scratch(folder + QStringLiteral("/.settings-XXXXXX.ini"));
    if (!scratch.open()) {
        *error = scratch.errorString();
        return false;
    }
    scratch.close();
    {
        QSettings written(scratch.fileName(), QSettings::IniFormat);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            written.setValue(it.key(), it.value());
        written.sync();
        if (written.status() != QSettings::NoError) {
            QString const reason = spaceRefusal(folder, 0);
            *error = reason.isEmpty() ? settingsText("the text could not be made") : reason;
            return false;
        }
    }
    QFile file(scratch.fileName());
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *text = file.readAll();
    // A full disk may cut the scratch short while the settings store says
    // it was written: every setting has a line of its own, and the last
    // line its end.
    int lines = 0;
    for (QByteArray const &line : text->split('\n'))
        lines += !line.isEmpty() && !line.startsWith('[') ? 1 : 0;
    if (lines != values.size() || (!text->isEmpty() && !text->endsWith('\n'))) {
        QString const reason = spaceRefusal(folder, 2 * text->size());
        *error = reason.isEmpty() ? settingsText("the disk took only part of them") : reason;
        return false;
    }
    return true;
}

// Writes what this session changed in the settings onto the user's file,
// as that file is now (another program's window may have written it
// meanwhile), through the checked atomic write; the sentence naming the
// file when it could not be written, or the note on lines left out of a
// file that was.
void saveSettingsAtQuit(QStringList *problems, QString *note)
{
    SettingsGuardState &state = guardState();
    if (!state.detachedFrom.isEmpty()) {
        // The user's file could neither be used nor set aside at the start.
        *problems << settingsText("%1: this session's settings were not saved, so that the file "
                                  "there, which could not be used, is not written over.")
                         .arg(QDir::toNativeSeparators(state.detachedFrom));
        return;
    }
    QSettings session;
    if (!state.keeper || session.fileName() != state.keeper->fileName()) {
        // No session keeps the settings (the store was moved since): they
        // are written where they are.
        session.sync();
        if (session.status() == QSettings::AccessError)
            *problems << settingsText("%1: the settings could not be written.")
                             .arg(QDir::toNativeSeparators(session.fileName()));
        return;
    }
    SettingsValues const now = valuesOf(session);
    if (now == state.started)
        return;
    QString const path = Startup::SettingsFile::programPath();
    SettingsValues merged = valuesOf(QSettings(path, QSettings::IniFormat));
    for (auto it = now.constBegin(); it != now.constEnd(); ++it)
        if (!state.started.contains(it.key()) || state.started.value(it.key()) != it.value())
            merged.insert(it.key(), it.value());
    for (auto it = state.started.constBegin(); it != state.started.constEnd(); ++it)
        if (!now.contains(it.key()))
            merged.remove(it.key());
    QString const shown = QDir::toNativeSeparators(path);
    QByteArray text;
    QString error;
    if (!iniText(merged, QFileInfo(path).absolutePath(), &text, &error)
        || !Core::writeFileAtomically(path, text, &error)) {
        qCWarning(settingsFileLog) << "Settings file" << path << "could not be written:" << error;
        *problems << settingsText("%1: the settings could not be written (%2).").arg(shown, error);
        return;
    }
    // Written now: a second quit writes only what changes after it.
    state.started = now;
    if (state.unreadLines)
        *note = settingsText("The settings were written to %1; lines of it that were no "
                             "settings (comments beginning with # among them) were left out.")
                    .arg(shown);
    state.unreadLines = false;
}

} // namespace

namespace Startup {

qint64 SettingsFile::maximumSize()
{
    return settingsFileLimit;
}

SettingsFile::Status SettingsFile::checkText(QByteArray const &contents, QString *reason)
{
    if (contents.isEmpty())
        return damagedSettings(reason,
                               settingsText("The file is empty, which no settings file the "
                                            "programs write is."));
    if (!isSettingsText(contents))
        return damagedSettings(reason,
                               settingsText("The file holds bytes that are not text (a zero "
                                            "byte or control characters)."));
    QByteArray text = contents;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QList<QByteArray> const lines = text.split('\n');
    QByteArray logical;
    int first = 0;
    for (int index = 0; index < lines.size(); ++index) {
        if (logical.isEmpty())
            first = index + 1;
        else
            logical += '\n';
        logical += lines.at(index);
        // An open quote or a backslash at the end carries the line on; a
        // comment ends with its line, whatever it ends in.
        ReadLine const scanned = readLine(logical);
        if (index + 1 < lines.size()
            && (scanned.openQuote || (!scanned.comment && endsInContinuation(logical))))
            continue;
        QByteArray const line = withoutSpaces(logical);
        logical.clear();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        ReadLine const read = readLine(line);
        if (read.openQuote)
            return damagedSettings(reason,
                                   lineProblem(first,
                                               "A quoted value that begins in line %1 is "
                                               "never closed."));
        // What a comment cuts off is not there for the reader: a section
        // name or a sign after a semicolon is missing.
        if (line.startsWith('[')) {
            if (!read.text.contains(']'))
                return damagedSettings(reason,
                                       lineProblem(first,
                                                   "The section name in line %1 is not "
                                                   "closed."));
            continue;
        }
        if (read.equals < 0)
            return damagedSettings(reason,
                                   lineProblem(first,
                                               "Line %1 is neither a setting, a section "
                                               "nor a comment."));
        if (isCutTypedValue(read.text.mid(read.equals + 1).trimmed()))
            return damagedSettings(reason, lineProblem(first, "The value in line %1 is cut off."));
    }
    return Usable;
}

SettingsFile::Status SettingsFile::check(QString const &path, QString *reason)
{
    QFileInfo const info(path);
    if (!info.exists() && !info.isSymLink())
        return Missing;
    QByteArray contents;
    QString refusal;
    if (!Core::UserFile::read(path, settingsFileLimit, &contents, &refusal))
        return damagedSettings(reason, refusal);
    return checkText(contents, reason);
}

QString SettingsFile::programPath()
{
    return defaultSettingsPath(organisationName(), QCoreApplication::applicationName());
}

QString SettingsFile::organisationPath()
{
    return defaultSettingsPath(organisationName(), QString());
}

bool SettingsFile::guard()
{
    SettingsGuardState &state = guardState();
    state.problems.clear();
    state.keeper.reset();
    state.detachedFrom.clear();
    state.started.clear();
    state.unreadLines = false;
    // The user's folder, also when an earlier session still holds the store.
    QString const program = programPath();
    QString const organisation = organisationPath();
    state.userFolder = QFileInfo(organisation).absolutePath() + QLatin1Char('/');
    state.session.reset();
    for (QString const &path : { program, organisation }) {
        QString reason;
        if (path.isEmpty() || check(path, &reason) != Damaged)
            continue;
        QString const shown = QDir::toNativeSeparators(path);
        QString error;
        QString const kept = Core::StateFile::keepAside(path, &error);
        if (!kept.isEmpty()) {
            qCWarning(settingsFileLog)
                << "Settings file" << path << "is damaged (" << reason << "); kept as" << kept;
            state.problems << settingsText("The settings file %1 could not be used: %2 It was "
                                           "kept as %3; this session starts with the default "
                                           "settings. Paths kept in the settings, such as those "
                                           "of the signing and firmware keys, are back to their "
                                           "defaults until they are set again.")
                                  .arg(shown, reason, QDir::toNativeSeparators(kept));
            continue;
        }
        // Never written over: this session starts with the defaults.
        if (state.detachedFrom.isEmpty())
            state.detachedFrom = path;
        qCWarning(settingsFileLog) << "Settings file" << path << "is damaged (" << reason
                                   << ") and could not be set aside:" << error;
        state.problems << settingsText("The settings file %1 could not be used (%2) and could "
                                       "not be set aside (%3). It stays as it is: this session "
                                       "starts with the default settings and does not save "
                                       "them.")
                              .arg(shown, reason, error);
    }
    // What the user's files hold, read once; the session works on its own.
    SettingsValues fallback;
    if (state.detachedFrom.isEmpty()) {
        QSettings const user(program, QSettings::IniFormat);
        state.started = valuesOf(user);
        state.unreadLines = user.status() == QSettings::FormatError;
        fallback = valuesOf(QSettings(organisation, QSettings::IniFormat));
    }
    state.session.reset(new QTemporaryDir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, state.session->path());
    static bool const dropsAtExit = (qAddPostRoutine(&dropSessionSettings), true);
    Q_UNUSED(dropsAtExit)
    state.keeper.reset(new QSettings);
    for (auto it = state.started.constBegin(); it != state.started.constEnd(); ++it)
        state.keeper->setValue(it.key(), it.value());
    QSettings shared(QSettings::IniFormat, QSettings::UserScope, organisationName());
    for (auto it = fallback.constBegin(); it != fallback.constEnd(); ++it)
        shared.setValue(it.key(), it.value());
    return state.problems.isEmpty();
}

QStringList SettingsFile::takeProblems()
{
    QStringList taken;
    taken.swap(guardState().problems);
    return taken;
}

void SettingsFile::tellProblems(QWidget *window)
{
    QStringList const problems = takeProblems();
    if (problems.isEmpty())
        return;
    Utils::tell(window,
                Utils::message(QMessageBox::Warning, settingsText("Settings"),
                               problems.join(QStringLiteral("\n\n")), QMessageBox::Ok));
}

void SettingsFile::saveAtQuit(QWidget *window,
                              std::function<void(QStringList *problems)> const &saveStates)
{
    QStringList problems;
    QString note;
    saveSettingsAtQuit(&problems, &note);
    if (saveStates)
        saveStates(&problems);
    if (!problems.isEmpty())
        Utils::tell(
            window,
            Utils::message(
                QMessageBox::Warning, settingsText("Saving Settings"),
                settingsText("Some of this session's settings could not be saved; the files that "
                             "were there are kept as they were.")
                    + QStringLiteral("\n\n") + problems.join(QStringLiteral("\n\n")),
                QMessageBox::Ok));
    if (!note.isEmpty())
        Utils::tell(window,
                    Utils::message(QMessageBox::Information, settingsText("Saving Settings"), note,
                                   QMessageBox::Ok));
}

bool SettingsFile::isDetached()
{
    return !guardState().detachedFrom.isEmpty();
}

} // namespace Startup

#include "settingsfile.h"

#include "mainwindowdialogs.h"

#include <core/statefile.h>
#include <core/userfile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QTemporaryDir>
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

struct SettingsGuardState
{
    QStringList problems;
    // The folder of this session's settings when the user's file could
    // neither be used nor set aside.
    std::unique_ptr<QTemporaryDir> detached;
    QString detachedFrom;
};

SettingsGuardState &guardState()
{
    static SettingsGuardState state;
    return state;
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

// The value of a setting line, without a comment after it.
QByteArray settingValue(QByteArray const &line, int equals)
{
    QByteArray value = line.mid(equals + 1);
    bool quoted = false;
    for (int i = 0; i < value.size(); ++i) {
        char const c = value.at(i);
        if (c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            value.truncate(i);
            break;
        }
    }
    return value.trimmed();
}

// A value of one of Qt's own types that lost its closing parenthesis.
bool isCutTypedValue(QByteArray const &value)
{
    static char const *const prefixes[]
        = { "@ByteArray(", "@String(", "@StringList(", "@Variant(", "@DateTime(",
            "@Rect(",      "@Size(",   "@Point(",      "@Invalid(" };
    for (char const *prefix : prefixes) {
        if (value.startsWith(prefix))
            return !value.endsWith(')');
    }
    return false;
}

// Whether the line's quotes are left open at its end (a quoted value goes
// on in the next line, as the settings reader reads it). A semicolon
// outside quotes starts a comment, whose quotes do not count.
bool opensQuote(QByteArray const &line)
{
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        char const c = line.at(i);
        if (c == '\\')
            ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted)
            break;
    }
    return quoted;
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
    QString const base = probeFile.left(probeFile.size() - tail.size());
    if (application.isEmpty())
        return base + organisation + QStringLiteral(".ini");
    return base + organisation + QLatin1Char('/') + application + QStringLiteral(".ini");
}

QString organisationName()
{
    QString const name = QCoreApplication::organizationName();
    return name.isEmpty() ? QStringLiteral("Unknown Organization") : name;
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
        // A backslash at the end or an open quote carries the line on.
        if (index + 1 < lines.size() && (endsInContinuation(logical) || opensQuote(logical)))
            continue;
        QByteArray const line = logical.trimmed();
        logical.clear();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (opensQuote(line))
            return damagedSettings(reason,
                                   lineProblem(first,
                                               "A quoted value that begins in line %1 is "
                                               "never closed."));
        if (line.startsWith('[')) {
            if (!line.contains(']'))
                return damagedSettings(reason,
                                       lineProblem(first,
                                                   "The section name in line %1 is not "
                                                   "closed."));
            continue;
        }
        int const equals = line.indexOf('=');
        if (equals < 0)
            return damagedSettings(reason,
                                   lineProblem(first,
                                               "Line %1 is neither a setting, a section "
                                               "nor a comment."));
        if (isCutTypedValue(settingValue(line, equals)))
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
    state.detached.reset();
    state.detachedFrom.clear();
    for (QString const &path : { programPath(), organisationPath() }) {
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
        // Never written over: this session keeps its settings elsewhere.
        if (!state.detached) {
            state.detachedFrom = path;
            state.detached.reset(new QTemporaryDir);
            QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, state.detached->path());
        }
        qCWarning(settingsFileLog) << "Settings file" << path << "is damaged (" << reason
                                   << ") and could not be set aside:" << error;
        state.problems << settingsText("The settings file %1 could not be used (%2) and could "
                                       "not be set aside (%3). It stays as it is: this session "
                                       "starts with the default settings and does not save "
                                       "them.")
                              .arg(shown, reason, error);
    }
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
    mainWindowDialogs().message(window, QMessageBox::Warning, settingsText("Settings"),
                                problems.join(QStringLiteral("\n\n")), QMessageBox::Ok,
                                QMessageBox::Ok);
}

bool SettingsFile::isDetached()
{
    return bool(guardState().detached);
}

QString SettingsFile::detachedFrom()
{
    return guardState().detachedFrom;
}

} // namespace Startup

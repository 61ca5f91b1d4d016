#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Startup {

// The programs' settings: the INI files that every QSettings made without
// arguments reads (the program's own and, as its fallback, the
// organisation's). They are checked before anything reads them, as the
// state files are: a file that cannot be used is kept aside under a
// ".damaged" name and the user is told at the start, instead of being read
// as defaults and written over at the quit. What a session changes reaches
// them at its quit, whole or not at all (saveAtQuit()).
//
// "Damaged" means what no INI file written by a program or by hand looks
// like: not a regular file (a folder, a pipe, a link that leads nowhere or
// round in a loop), a file that cannot be read, one larger than
// maximumSize(), an empty one (the programs never write one), bytes that
// are not text (a zero byte, control characters, bytes that are neither
// UTF-8 nor Latin-1 letters), a line that is neither a setting
// ("key=value"), a section ("[name]"), a comment (";" or "#") nor blank, a
// section name or a quoted value left open, or a value of Qt's own types
// ("@Size(", "@Point(", ...) cut off before its closing parenthesis. A
// damage that leaves such a file (a value cut at a line's end, a letter
// changed into another) cannot be told from a file written that way.
class SettingsFile
{
public:
    enum Status { Usable, Missing, Damaged };

    static Status check(QString const &path, QString *reason = nullptr);
    // The same for the contents of a file already read.
    static Status checkText(QByteArray const &contents, QString *reason = nullptr);

    // Where the default QSettings of the running program keeps the user's
    // file and the organisation's, found without reading either (the
    // user's files also while a session holds the settings).
    static QString programPath();
    static QString organisationPath();

    // Checks both files before anything reads them. A damaged one is kept
    // aside; one that cannot be kept aside stays as it is, and this session
    // starts with the defaults and saves nothing. The program's settings
    // objects then work on a folder of the session, which starts with what
    // the user's files hold: Qt's writer, which a full disk can leave with
    // an empty or cut file while it reports success, never writes the
    // user's file; saveAtQuit() does, through the checked atomic write.
    // The sentences to show the user are kept for takeProblems(); true when
    // there were none.
    static bool guard();
    // What guard() found and no window has shown yet; the list is then
    // empty until the next guard().
    static QStringList takeProblems();
    // Shows takeProblems() in one box over the window, when there are any.
    static void tellProblems(QWidget *window);

    // The quit of every program, so that all of them say alike what could
    // not be saved: writes what this session changed in the settings (every
    // settings object of the program shares it, and what could not be
    // written earlier is kept until now), then runs `saveStates`, which adds
    // a sentence for each of the program's files that could not be written.
    // One box over the window names the settings file when it could not be
    // written (the file that was there then stays as it was) and the other
    // files; another tells when lines the settings reader does not keep
    // were left out of a file that was written.
    static void saveAtQuit(QWidget *window,
                           std::function<void(QStringList *problems)> const &saveStates = {});

    // Whether the user's file could neither be used nor set aside: this
    // session's settings are then not saved, so that it is not written
    // over.
    static bool isDetached();

    static qint64 maximumSize();
};

} // namespace Startup

#pragma once

#include "../viewsnamespace.h"

#include <QLatin1Char>
#include <QString>

#include <functional>

class QVariant;
class QWidget;

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The signed comma- or tab-separated export that every exporting view runs.
// The view supplies its text for a separator; the writer asks for the file,
// signs the text with the configured private key and writes the signed text
// in one piece. A file is only ever replaced by a complete, signed export:
// a missing or unusable key, or a file that cannot be written, leaves an
// existing file as it was and tells the user.
class SignedExport
{
public:
    using TextBuilder = std::function<QString(QLatin1Char separator)>;

    // Whether an empty text is signed (the Data view) or written empty and
    // unsigned (the other views).
    enum EmptyText { SignEmptyText, LeaveEmptyTextUnsigned };

    static QString const beginMarker;
    static QString const endMarker;
    // The settings value holding the path of the last file exported to.
    static QString const defaultPathKey;

    // A comma for a name whose suffix is exactly "csv", a tab otherwise.
    static QLatin1Char separatorFor(QString const &fileName);

    // One cell as it stands in the file: quoted as RFC 4180 asks when it
    // holds the separator, a quote or a line break, and, being text that a
    // spreadsheet would read as a formula (a leading = + - or @ that does not
    // start a plain number), led by an apostrophe.
    static QString cell(QString const &text, QLatin1Char separator);
    // Numbers are written as they are; anything else as text.
    static QString cell(QVariant const &value, QLatin1Char separator);

    // The text with its signature block, signed with the private key the
    // settings name; a null string, with the reason in `error`, when the key
    // is missing or unusable.
    static QString sign(QString const &text, QString *error);

    // Signs (see EmptyText) and writes the text to `path` atomically. False,
    // with the reason in `error` and an existing file untouched, on failure.
    static bool write(QString const &path, QString const &text, EmptyText empty, QString *error);

    // The whole export command: asks for the file (starting at the last
    // one, or the nearest folder of it that is still there), builds the
    // text for the separator its name calls for, writes it and reports a
    // failure in a message box. A cancelled dialog does nothing. Answers
    // whether a file was written.
    static bool run(QWidget *parent, TextBuilder const &build, EmptyText empty);
    // Whether a text of cells holds any value: not only separators and line
    // ends.
    static bool holdsValues(QString const &cells, QLatin1Char separator);
    // A view that shows no measurement values says so, before any file
    // dialog, and writes nothing: a file holding only a signature, or an
    // empty one put over an existing file, would pass for an export.
    static void tellNothingToExport(QWidget *parent, QString const &view);
    // Where the export dialogs start: the last file exported to, or the
    // nearest folder of it that is still there.
    static QString startPath();
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

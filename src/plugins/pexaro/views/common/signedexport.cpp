/*
 * Exports a view's cells as a signed text file. run asks for the file name, derives the separator
 * from it, has the caller's builder make the text and hands it to write, which signs the text and
 * puts the file in place. The cell functions are for the code that builds that text. Failures
 * travel back as a message in an optional error string, and run shows it to the user.
 */
#include "signedexport.h"

#include "viewdialogs.h"

#include <utils/dialogs/filedialoghelpers.h>

#include <core/atomicfile.h>
#include <crypt/keyfiles.h>
#include <crypt/security.h>
#include <utils/dialogs/dialogseam.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

QString const SignedExport::beginMarker = QStringLiteral("-----BEGIN SIGNATURE-----");
QString const SignedExport::endMarker = QStringLiteral("-----END SIGNATURE-----");
QString const SignedExport::defaultPathKey = QStringLiteral("ExportDefaultPath");

namespace {

bool isPlainNumber(QString const &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

bool isNumber(QVariant const &value)
{
    // Judged by the stored type, not the content: a string "12" is text and goes through the rules
    // for text.
    switch (static_cast<QMetaType::Type>(value.userType())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

QLatin1Char SignedExport::separatorFor(QString const &fileName)
{
    // Exactly "csv" gives a comma; another suffix, or none, gives a tab.
    return QFileInfo(fileName).suffix() == QLatin1String("csv") ? QLatin1Char(',')
                                                                : QLatin1Char('\t');
}

QString SignedExport::cell(QString const &text, QLatin1Char separator)
{
    QString out = text;
    if (!out.isEmpty()) {
        QChar const first = out.at(0);
        bool const formula = first == QLatin1Char('=') || first == QLatin1Char('+')
            || first == QLatin1Char('-') || first == QLatin1Char('@');
        // A spreadsheet may read text with such a first character as a formula; the apostrophe
        // marks it as text. "=A1" becomes "'=A1", while "-0.5" is a number and stays as it is.
        if (formula && !isPlainNumber(out))
            out.prepend(QLatin1Char('\''));
    }
    if (out.contains(separator) || out.contains(QLatin1Char('"')) || out.contains(QLatin1Char('\n'))
        || out.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer ones are added, or those would be doubled too:
        // a"b becomes "a""b".
        out.replace(QLatin1String("\""), QLatin1String("\"\""));
        out = QLatin1Char('"') + out + QLatin1Char('"');
    }
    return out;
}

QString SignedExport::cell(QVariant const &value, QLatin1Char separator)
{
    // Numbers bypass the rules for text. QVariant writes them with a decimal point in any locale,
    // so they cannot clash with a comma separator.
    if (isNumber(value)) {
        // A value that cannot be had is an empty cell, never "nan" or "inf".
        return std::isfinite(value.toDouble()) ? value.toString() : QString();
    }
    return cell(value.toString(), separator);
}

QString SignedExport::sign(QString const &text, QString *error)
{
    QString reason;
    QString const key = Crypt::KeyFiles::readKey(Crypt::KeyFiles::privateKeyPath(), &reason);
    QString signedText;
    if (!key.isEmpty())
        signedText = Crypt::Security::secureMessage(key, text, beginMarker, endMarker, 1);
    // A null result means failure, which write() tests for. It arises when the key is empty or
    // when secureMessage returns null; the reason from reading the key is added if there is one.
    if (signedText.isNull() && error) {
        *error = QStringLiteral("The export could not be signed: the signing key \"%1\" is missing "
                                "or unusable.")
                     .arg(Crypt::KeyFiles::privateKeyPath());
        if (!reason.isEmpty())
            *error += QLatin1Char(' ') + reason;
    }
    return signedText;
}

bool SignedExport::write(QString const &path, QString const &text, EmptyText empty, QString *error)
{
    QString content = text;
    // Empty text is signed only on request; otherwise it is written as an empty file without a
    // signature.
    if (!text.isEmpty() || empty == SignEmptyText) {
        content = sign(text, error);
        // Returns before the file is touched; sign() has already filled in the error.
        if (content.isNull())
            return false;
    }
    // Written aside, flushed, checked and renamed into place: a failure
    // keeps an existing file.
    QString reason;
    if (Core::writeFileAtomically(path, content.toUtf8(), &reason))
        return true;
    if (error) {
        *error = QStringLiteral("The file \"%1\" could not be written: %2")
                     .arg(QDir::toNativeSeparators(path), reason);
    }
    return false;
}

bool SignedExport::holdsValues(QString const &cells, QLatin1Char separator)
{
    // Separators and line breaks alone do not count: with a tab separator "\t\t\n" holds no values
    // and "1\t\n" does.
    for (QChar const c : cells)
        if (c != separator && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return true;
    return false;
}

void SignedExport::tellNothingToExport(QWidget *parent, QString const &view)
{
    Utils::tell(
        parent, QMessageBox::Information, QStringLiteral("Export File"),
        QStringLiteral("There is nothing to export: the %1 view shows no measurement values.")
            .arg(view));
}

QString SignedExport::startPath()
{
    QSettings settings;
    // run() stores the path of the last chosen file under this key; until then the documents
    // folder is used.
    return Utils::FileDialogHelpers::existingStart(
        settings
            .value(defaultPathKey,
                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .toString());
}

bool SignedExport::run(QWidget *parent, TextBuilder const &build, EmptyText empty)
{
    QSettings settings;
    // A name typed without a suffix is written as the first kind, CSV.
    QString const fileName = Utils::FileDialogHelpers::withSuffix(
        Utils::saveFileNameWithSuffix(
            parent, QStringLiteral("Export File"), startPath(),
            QStringLiteral("Comma Separated Values (*.csv);;Tab Seperated Text (*.txt)")),
        QStringLiteral("csv"));
    // Without a name the run ends quietly, before any text is built.
    if (fileName.isEmpty())
        return false;

    // Built after the dialog because the separator depends on the chosen suffix.
    QString const text = build(separatorFor(fileName));
    QString error;
    bool const written = write(fileName, text, empty, &error);
    // Stored after a failed write too, so that the next attempt can start from the same choice.
    settings.setValue(defaultPathKey, QFileInfo(fileName).absoluteFilePath());
    if (!written)
        Utils::tell(parent, QMessageBox::Warning, QStringLiteral("Export File"),
                    error + QStringLiteral("\nNothing was exported."));
    return written;
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

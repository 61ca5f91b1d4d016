// A text from the input signed as the exporting views sign it, then checked
// as the workspace's authentication reads a file: the bytes as a file
// holds them, read as text.
//
// Whatever the text (any characters, carriage returns of its own among
// them, a cell's carriage return and line feed too): its signed export
// verifies as written, with line feeds, and as a system that ends lines
// with a carriage return and a line feed writes it (every line feed
// written as the pair); a character of the signed text changed, or the
// file cut short of its signature's end, no longer verifies.
//
// The text is the input as UTF-8 up to its first zero byte (a file's text
// ends there), ending with a line feed; a text that holds a signature
// marker itself is no export. The byte after a zero byte, when there is
// one, picks the character that is changed; the byte after it says how the
// text is made: bit 0 set, as a view writes its table, from cells (rows
// apart at each U+001E, cells at each U+001F), each cell as the exporters
// write one (quoted when it holds the separator, a quote or a line break)
// and each row ended by a line feed, with a comma between cells or, with
// bit 1 set too, a tab; else the text is taken as it comes.

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/views/common/signedexport.h>

#include <crypt/keyfiles.h>

#include <testsupport/fuzzallocationstacks.h>
#include <testsupport/fuzzcheck.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace FuzzExportLineEnds {

// The key is found beside the program (keys/development/), which needs the
// application object.
QString const &publicKey()
{
    static int argc = 1;
    static char name[] = "fuzz_exportlineends";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *const application = new QCoreApplication(argc, argv);
    (void)application;
    static QString const key = Crypt::KeyFiles::readKey(Crypt::KeyFiles::defaultPublicKeyPath());
    return key;
}

bool verifies(QByteArray const &file)
{
    return Pexaro::ColorimeterWorkspace::isAuthenticExport(file, publicKey());
}

// The rows and cells of the text as a view writes its table.
QString table(QString const &text, QLatin1Char separator)
{
    QString written;
    for (QString const &row : text.split(QChar(0x1e))) {
        QStringList cells;
        for (QString const &cell : row.split(QChar(0x1f)))
            cells << Pexaro::Internal::SignedExport::cell(cell, separator);
        written += cells.join(separator) + QLatin1Char('\n');
    }
    return written;
}

} // namespace FuzzExportLineEnds

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Testing::fuzzCheck(!FuzzExportLineEnds::publicKey().isEmpty(),
                       QStringLiteral("the development public key cannot be read"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzExportLineEnds;
    (void)publicKey();
    QByteArray const input(reinterpret_cast<char const *>(data), int(size));
    int const zero = input.indexOf('\0');
    auto const after = [&](int offset) {
        return zero >= 0 && zero + offset < input.size() ? quint8(input.at(zero + offset)) : 0;
    };
    int const pick = after(1);
    int const shape = after(2);
    QString text = QString::fromUtf8(zero < 0 ? input : input.left(zero));
    if (shape & 1)
        text = table(text, QLatin1Char(shape & 2 ? '\t' : ','));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text.append(QLatin1Char('\n'));
    if (text.contains(Pexaro::Internal::SignedExport::beginMarker)
        || text.contains(Pexaro::Internal::SignedExport::endMarker))
        return 0;
    QString error;
    QString const signedText = Pexaro::Internal::SignedExport::sign(text, &error);
    Testing::fuzzCheck(!signedText.isEmpty(), QStringLiteral("the text is not signed: ") + error);
    QByteArray const file = signedText.toUtf8();
    Testing::fuzzCheck(verifies(file), QStringLiteral("the export as written does not verify"));
    QByteArray crlf = file;
    crlf.replace("\n", "\r\n");
    Testing::fuzzCheck(verifies(crlf),
                       QStringLiteral("the export with CR LF line ends does not verify"));
    if (!text.isEmpty()) {
        QString changed = signedText;
        int const at = pick % text.size();
        changed[at] = changed.at(at) == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x');
        Testing::fuzzCheck(!verifies(changed.toUtf8()),
                           QStringLiteral("a changed character at %1 still verifies").arg(at));
    }
    Testing::fuzzCheck(!verifies(file.left(file.size() / 2)),
                       QStringLiteral("half the export verifies"));
    return 0;
}

#include "sidebarrowtext.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <vector>

namespace Pexaro {
namespace Internal {

namespace {

// One line of the values: where it starts and ends in the document, and
// where each of its values starts (its bold name).
struct ValuesLine
{
    int start = 0;
    int end = 0;
    std::vector<int> values;
};

std::vector<ValuesLine> valuesLines(QTextDocument &document)
{
    std::vector<ValuesLine> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString const text = block.text();
        int const position = block.position();
        ValuesLine line;
        line.start = position;
        for (int at = 0; at < text.size(); ++at) {
            QChar const character = text.at(at);
            if (character == QChar::LineSeparator) {
                line.end = position + at;
                lines.push_back(line);
                line = ValuesLine();
                line.start = position + at + 1;
                continue;
            }
            if (character.isSpace())
                continue;
            bool const lineStart = position + at == line.start;
            QTextCursor cursor(&document);
            cursor.setPosition(position + at + 1);
            bool const named = at > 0 && text.at(at - 1) == QLatin1Char(' ')
                && cursor.charFormat().fontWeight() > QFont::Normal;
            if (lineStart || named)
                line.values.push_back(position + at);
        }
        line.end = position + text.size();
        lines.push_back(line);
    }
    return lines;
}

// The widths of the document's laid-out lines, in order.
std::vector<qreal> lineWidths(QTextDocument &document)
{
    (void)document.idealWidth();
    std::vector<qreal> widths;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextLayout const *layout = block.layout();
        for (int index = 0; layout && index < layout->lineCount(); ++index)
            widths.push_back(layout->lineAt(index).naturalTextWidth());
    }
    return widths;
}

// The values as a document, each line keeping the first values `kept`
// gives it and an ellipsis after them where it keeps fewer than it has.
std::unique_ptr<QTextDocument> valuesDocument(QString const &values, int margin,
                                              std::vector<ValuesLine> const &lines,
                                              std::vector<int> const &kept)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(margin);
    document->setHtml(values.trimmed());
    // From the last line up: what is cut leaves the places before it.
    for (int index = int(lines.size()) - 1; index >= 0; --index) {
        ValuesLine const &line = lines.at(size_t(index));
        int const keep = kept.at(size_t(index));
        if (keep >= int(line.values.size()))
            continue;
        // The space before the first value left out goes too.
        int const from = keep == 0 ? line.start : line.values.at(size_t(keep)) - 1;
        QTextCursor cursor(document.get());
        cursor.setPosition(from);
        cursor.setPosition(line.end, QTextCursor::KeepAnchor);
        QTextCursor before(document.get());
        before.setPosition(from + 1);
        QTextCharFormat format = before.charFormat();
        format.setFontWeight(QFont::Normal);
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
        cursor.removeSelectedText();
        cursor.insertText(keep == 0 ? QString(QChar(0x2026)) : QStringLiteral(" \u2026"), format);
    }
    return document;
}

} // namespace

QString SidebarRowText::elidedName(QString const &name, QFont const &font, int room)
{
    return QFontMetrics(font).elidedText(name, Qt::ElideRight, qMax(0, room));
}

QString SidebarRowText::cutRowToolTip(QString const &name, QFont const &nameFont,
                                      QString const &values, int margin, int room)
{
    // The values are laid out as the row draws them: a document of their
    // rich text.
    QTextDocument document;
    document.setDocumentMargin(margin);
    document.setHtml(values.trimmed());
    bool const nameCut = QFontMetrics(nameFont).horizontalAdvance(name) > room;
    bool const valuesCut = document.idealWidth() > room;
    if (!nameCut && !valuesCut)
        return QString();
    return QStringLiteral("<b>%1</b><br>%2").arg(name.toHtmlEscaped(), values.trimmed());
}

std::unique_ptr<QTextDocument> SidebarRowText::fittedValues(QString const &values, int margin,
                                                            int room)
{
    std::unique_ptr<QTextDocument> document = valuesDocument(values, margin, {}, {});
    std::vector<ValuesLine> const lines = valuesLines(*document);
    std::vector<int> kept;
    for (ValuesLine const &line : lines)
        kept.push_back(int(line.values.size()));
    // The widest line loses its last value, until all fit or the widest
    // has none left to lose.
    while (document->idealWidth() > room) {
        std::vector<qreal> const widths = lineWidths(*document);
        if (widths.size() != lines.size())
            break;
        size_t widest = 0;
        for (size_t index = 1; index < widths.size(); ++index)
            if (widths.at(index) > widths.at(widest))
                widest = index;
        if (widths.empty() || kept.at(widest) == 0)
            break;
        --kept.at(widest);
        document = valuesDocument(values, margin, lines, kept);
    }
    return document;
}

} // namespace Internal
} // namespace Pexaro

#include "sidebarrowtext.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextDocument>

namespace Pexaro {
namespace Internal {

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

} // namespace Internal
} // namespace Pexaro

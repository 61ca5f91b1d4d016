/*
 * Describes the workspace's views by index: label, object name, title, icon and tool tip, read
 * from a constant table. A view's position in the table is its index, so the order of the rows has
 * to agree with the indexes callers use and with FlickerViewIndex. The table keeps plain source
 * strings; viewInfo() translates the visible ones at each call, so the result follows the
 * translators installed at that moment.
 */
#include "viewtable.h"

#include <QCoreApplication>

namespace Pexaro {
namespace Internal {

namespace {

// Plain character pointers let the table exist before any application object or translator does.
// The name, title and tool tip are shown translated; the object name and icon path are identifiers
// and stay as written.
struct Row
{
    char const *name;
    char const *objectName;
    char const *title;
    char const *icon;
    char const *toolTip;
};

// clang-format off
Row const rows[] = {
    {QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Data"), "Data",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Measurement Data"),
     ":/pexaro/images/spreadsheet_72x72.png",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Displays measurement data in a grid format")},
    {QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "CIE"), "CIE",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "CIE"),
     ":/pexaro/images/cieview_64x64.png",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Displays measurements on a CIE chart")},
    {QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Spectrum"), "Spectral View",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Spectral View"),
     ":/pexaro/images/spectrumview_64x64.png",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Displays spectral measurements on a chart")},
    {QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Trend"), "Trend View",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Trend View"),
     ":/pexaro/images/trend_64x64.png",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Displays measurement trends")},
    {QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "L*a*b*"), "L*a*b* View",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "L*a*b* View"),
     ":/pexaro/images/lspace_64x64.png",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace",
                       "Displays measurements on a L*a*b* color space chart")},
    {QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "CRI"), "CRI View",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Color Rendering Index"),
     ":/pexaro/images/cri_64x64.png",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Displays measurement CRI characteristics")},
    {QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Gamma"), "Gamma View",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Gamma"),
     ":/pexaro/images/gammaview_64x64.png",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace",
                       "Displays measurement Gamma characteristics")},
    {QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "RGB"), "RGB View",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "RGB"),
     ":/pexaro/images/rgbview_64x64.png",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Displays measurement RGB characteristics")},
    {QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Flicker"), "Flicker View",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Flicker"),
     ":/pexaro/images/flicker_64x64.png",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace",
                       "Displays measurement flicker characteristics")},
    {QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Response Time"), "Response Time View",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace", "Response Time"),
     ":/pexaro/images/responsetime_64x64.png",
     QT_TRANSLATE_NOOP("Pexaro::ColorimeterWorkspace",
                       "Displays measurement response time characteristics")},
};
// clang-format on

QString tr(char const *text)
{
    // The context has to match the one in the QT_TRANSLATE_NOOP marks above letter for letter.
    // Those marks only let the translation tools collect the strings; the lookup happens here, and
    // a string without a translation comes back as its source text.
    return QCoreApplication::translate("Pexaro::ColorimeterWorkspace", text);
}

} // namespace

ViewInfo viewInfo(int index)
{
    // The bound follows the table's size, so a new row needs no change here. With ten rows, 0 to 9
    // are valid, while -1 and 10 give a default ViewInfo instead of reading outside the array.
    if (index < 0 || index >= int(sizeof(rows) / sizeof(rows[0])))
        return ViewInfo();
    Row const &row = rows[index];
    // The last value is true for the flicker view alone. It comes from the index rather than from
    // a column of the table, so inserting a row ahead of Flicker, now at position 8, would move
    // the mark to another view unless FlickerViewIndex moves too.
    return ViewInfo { tr(row.name),    QString::fromLatin1(row.objectName),
                      tr(row.title),   QString::fromLatin1(row.icon),
                      tr(row.toolTip), index == FlickerViewIndex };
}

} // namespace Internal
} // namespace Pexaro

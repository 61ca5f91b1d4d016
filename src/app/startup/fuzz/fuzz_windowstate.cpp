// Reads outside bytes as a program's settings file and opens its main
// window where the file says, as the programs do at their start: the place
// kept under "MainWindow" ("pos" and "size") read by Startup::savedPlace()
// and put on a screen by Startup::placeInside().
//
// On every screen tried (a laptop's free area, a second screen right of it
// with its panel on top, a small one left of the first), with no frame, a
// typical one and openbox's, and without and with a minimum size that fits:
// the window has a size, at least its minimum, and the framed window lies
// inside the screen's free area; a place that fits there as it is stays as
// it is. No sum of the file's numbers overflows (the sanitizers say so).
//
// Input: the file's bytes.

#include <startup/windowplacement.h>

#include <testsupport/fuzzcheck.h>

#include <QFile>
#include <QMargins>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace FuzzWindowState {

QString const &settingsPath()
{
    static QTemporaryDir *const dir = new QTemporaryDir;
    static QString const path = dir->filePath(QStringLiteral("program.ini"));
    return path;
}

QString shown(QRect const &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window with its frame: the place is the frame's top left, the size
// the window's own.
QRect framed(QRect const &place, QMargins const &frame)
{
    return QRect(place.topLeft(),
                 place.size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
}

void checkPlace(QRect const &saved, QRect const &area, QSize const &minimum, QMargins const &frame)
{
    QRect const placed = Startup::placeInside(saved, area, minimum, frame);
    QString const what
        = QStringLiteral("%1 on %2 placed at %3").arg(shown(saved), shown(area), shown(placed));
    Testing::fuzzCheck(placed.isValid(), what);
    if (minimum.isValid())
        Testing::fuzzCheck(placed.width() >= minimum.width() && placed.height() >= minimum.height(),
                           what);
    Testing::fuzzCheck(area.contains(framed(placed, frame)), what);
    bool const large = !minimum.isValid()
        || (saved.width() >= minimum.width() && saved.height() >= minimum.height());
    if (large && area.contains(framed(saved, frame)))
        Testing::fuzzCheck(placed == saved, what);
}

} // namespace FuzzWindowState

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzWindowState;
    {
        QFile file(settingsPath());
        Testing::fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                               && file.write(reinterpret_cast<char const *>(data), qint64(size))
                                   == qint64(size),
                           QStringLiteral("the input cannot be written"));
    }
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("MainWindow"));
    // The first start's place, which the programs fall back to.
    QRect const saved = Startup::savedPlace(settings, QRect(200, 200, 800, 600));
    Testing::fuzzCheck(saved.isValid(), shown(saved));
    QRect const areas[]
        = { QRect(0, 0, 1366, 740), QRect(1366, 28, 1920, 1052), QRect(-800, 0, 800, 600) };
    QMargins const frames[] = { QMargins(), QMargins(4, 32, 4, 6), QMargins(1, 20, 1, 5) };
    for (QRect const &area : areas)
        for (QMargins const &frame : frames)
            for (QSize const &minimum : { QSize(), QSize(300, 200) })
                checkPlace(saved, area, minimum, frame);
    return 0;
}

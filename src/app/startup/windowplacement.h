#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QSettings;
class QWidget;

// Where a program's main window opens: wholly inside the free area of the
// screen it opens on (without task bars and docks), so that every button
// of it can be reached, and at the size it asked for wherever that fits.
namespace Startup {

// The free area of the screen a window at `geometry` opens on: the screen
// under its title (the top middle), else the primary screen. Empty when
// there is no screen.
QRect availableArea(QRect const &geometry);

// The geometry of a window inside `area`. `geometry` is the window's frame
// position (what QWidget::move() takes) with its size (what resize()
// takes); `frame` is what the window system draws around it (title bar and
// borders, when known). The size is kept when the framed window fits,
// otherwise cut to the area, never below `minimum`; the position is then
// moved the least that puts the framed window inside the area (a window
// larger than the area keeps its title in sight, at the area's top left).
// An empty area or an invalid geometry changes nothing.
QRect placeInside(QRect const &geometry, QRect const &area, QSize const &minimum = QSize(),
                  QMargins const &frame = QMargins());

// The frame the window system draws around a top-level window: its own
// once it has one. Before a window manager has framed it (it adds title bar
// and borders when it maps the window), room for a typical frame on a
// platform of window managers, so that the framed window's foot does not
// end below the screen by the title bar's height; none where windows have
// no frames (offscreen).
QMargins expectedFrame(QWidget *window);

// Moves and, when needed, shrinks a top-level window into the free area of
// its screen (placeInside() with the window's own minimum size and
// expectedFrame()). A maximised or full-screen window is left alone: the
// window system places it.
void placeOnScreen(QWidget *window);

// Moves a top-level window the least that keeps it inside the free area of
// its screen, its size as it is (a window the user is working in does not
// shrink under the pointer). A maximised or full-screen window is left
// alone.
void keepOnScreen(QWidget *window);

// Where a top-level window lies when neither maximised nor full screen: its
// frame position (what move() takes) and its size, as a program keeps them
// for its next start. For a maximised or full-screen window the place it
// comes back to: its normal geometry, less a typical frame on its top and
// left.
QRect normalPlace(QWidget *window);

// Makes a top-level window that is not shown yet open maximised, and come
// back, when un-maximised, to the place it has now (as normalPlace() gave
// it for a maximised window).
void openMaximised(QWidget *window);

// Writes the window's place for its next start into the settings' current
// group: "size" and "pos" (normalPlace()) and whether it is "maximized".
void writeWindowPlace(QSettings &settings, QWidget *window);

// The place writeWindowPlace() left in the settings' current group, as a
// geometry placeInside() can put on a screen: `fallback`'s position where
// "pos" is missing or no point, its size where "size" is missing, no size
// or an empty one (0 x 0 opened the window as a speck off the screen), and
// every number within a million pixels, so that no sum of them overflows.
QRect savedPlace(QSettings const &settings, QRect const &fallback);

} // namespace Startup

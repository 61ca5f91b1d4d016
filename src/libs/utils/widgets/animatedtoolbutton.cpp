/*
 * Animates a tool button's icon from one picture that holds square frames in rows. setIcons()
 * loads the picture, counts its frames and shows the first. start() then runs a 50 ms timer whose
 * ticks advance currentFrame, and showFrame() cuts out each frame when it is first needed and
 * keeps it.
 */
#include "animatedtoolbutton.h"

#include <QMovie>
#include <QPainter>
#include <QTimer>
#include <QVector>

class AnimatedToolButtonPrivate
{
public:
    explicit AnimatedToolButtonPrivate(AnimatedToolButton *owner)
        : owner(owner)
    { }

    ~AnimatedToolButtonPrivate()
    {
        timer.stop();
        clearCache();
        delete movie;
    }

    void clearCache()
    {
        // The vector owns its pixmaps. Emptying it leaves no dangling pointers, and showFrame()
        // fills it again.
        qDeleteAll(frames);
        frames.clear();
    }

    void showFrame(int frame)
    {
        if (sheet.isNull() || frameCount < 1)
            return;
        const int size = owner->iconDimensions();
        if (size <= 0)
            return;
        // The added entries are null pointers, which mark frames not cut out yet.
        if (frames.size() < frameCount)
            frames.resize(frameCount);
        frame = qBound(0, frame, frameCount - 1);
        if (!frames.at(frame)) {
            // In a sheet 96 wide with frames of 32 there are 3 to a row, so frame 4 is cut from x
            // = 32, y = 32. The lower bound of 1 keeps the divisions below from dividing by zero.
            const int perRow = qMax(1, sheet.width() / size);
            auto *pixmap = new QPixmap(size, size);
            pixmap->fill(Qt::transparent);
            QPainter painter(pixmap);
            painter.drawPixmap(0, 0, sheet, (frame % perRow) * size, (frame / perRow) * size, size,
                               size);
            painter.end();
            frames[frame] = pixmap;
        }
        owner->setIcon(QIcon(*frames.at(frame)));
    }

    AnimatedToolButton *owner;
    QMovie *movie = nullptr;
    int frameCount = 0;
    int currentFrame = 0;
    QPixmap sheet;
    QTimer timer;
    QString iconsPath;
    QVector<QPixmap *> frames;
};

AnimatedToolButton::AnimatedToolButton(QWidget *parent)
    : QToolButton(parent)
    , d(new AnimatedToolButtonPrivate(this))
{
    connect(&d->timer, &QTimer::timeout, this, &AnimatedToolButton::slotTimerUpdate);
}

AnimatedToolButton::~AnimatedToolButton()
{
    delete d;
}

void AnimatedToolButton::start()
{
    if (d->movie) {
        d->movie->start();
        return;
    }
    d->currentFrame = 0;
    d->timer.start(50);
}

void AnimatedToolButton::stop()
{
    if (d->movie) {
        d->movie->stop();
        d->movie->jumpToFrame(0);
        setIcon(QIcon(d->movie->currentPixmap()));
        return;
    }
    d->currentFrame = 0;
    d->timer.stop();
    d->showFrame(0);
}

void AnimatedToolButton::slotTimerUpdate()
{
    // The timer keeps running while the button is hidden, but the frame stands still and goes on
    // from there when the button is shown again.
    if (!isVisible() || d->frameCount < 1)
        return;
    ++d->currentFrame;
    if (d->currentFrame >= d->frameCount)
        d->currentFrame = 0;
    d->showFrame(d->currentFrame);
}

void AnimatedToolButton::setIcons(const QString &path)
{
    if (path == d->iconsPath)
        return;
    // Nothing here restarts the timer, so start() has to be called again after a change of path.
    d->timer.stop();
    d->iconsPath = path;
    updateIcons();
}

QString AnimatedToolButton::icons() const
{
    return d->iconsPath;
}

// Loads the frame sheet; the number of frames is the number of whole squares
// of the icon's size it holds.
void AnimatedToolButton::updateIcons()
{
    // Frames cut from the previous sheet must go first, or showFrame() would find and reuse them.
    d->clearCache();
    d->sheet = d->iconsPath.isEmpty() ? QPixmap() : QPixmap(d->iconsPath);
    const int size = iconDimensions();
    // A sheet of 100 x 64 with frames of 32 holds 3 * 2 = 6, and the 4 pixels left over are
    // ignored.
    d->frameCount = d->sheet.isNull() || size <= 0
        ? 0
        : (d->sheet.width() / size) * (d->sheet.height() / size);
    d->currentFrame = 0;
    d->showFrame(0);
}

int AnimatedToolButton::iconDimensions() const
{
    // The shorter side is used so that a square frame fits within the icon size.
    return qMin(iconSize().width(), iconSize().height());
}

int AnimatedToolButton::frameCount() const
{
    return d->frameCount;
}

int AnimatedToolButton::currentFrame() const
{
    return d->currentFrame;
}

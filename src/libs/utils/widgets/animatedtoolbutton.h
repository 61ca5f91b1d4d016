#pragma once

#include <utils/utils_global.h>

#include <QToolButton>

class AnimatedToolButtonPrivate;

// A tool button that can cycle its icon through the frames of an animation:
// the square frames of a frame sheet, row by row, or the frames of a movie.
class UTILS_EXPORT AnimatedToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit AnimatedToolButton(QWidget *parent = nullptr);
    ~AnimatedToolButton() override;

    // The path of the frame sheet; a new path stops the animation and loads it.
    void setIcons(const QString &path);
    QString icons() const;
    int iconDimensions() const;

    int frameCount() const;
    int currentFrame() const;

public slots:
    void start();
    void stop();
    void updateIcons();
    void slotTimerUpdate();

private:
    friend class AnimatedToolButtonPrivate;
    AnimatedToolButtonPrivate *d;
};

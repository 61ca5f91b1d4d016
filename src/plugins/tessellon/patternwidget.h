#pragma once

#include <tessellon/containspattern.h>

#include <QOpenGLWidget>

namespace Tessellon {

// The OpenGL surface that shows a pattern.
class PatternWidget : public QOpenGLWidget, public ContainsPattern
{
    Q_OBJECT
    Q_INTERFACES(Tessellon::ContainsPattern)

public:
    explicit PatternWidget(QWidget *parent = nullptr);
    ~PatternWidget() override;

    virtual void start();
    virtual void stop();

public slots:
    virtual void nextFrame();
};

} // namespace Tessellon

#pragma once

#include <tessellon/patternwidget.h>

#include <QColor>
#include <QPointer>
#include <QTimer>

namespace Tessellon {

class OnOffPattern;

// Fills its whole OpenGL surface with one colour at a time, alternating
// between the pattern's off and on colours for their durations.
class OnOffPatternWidget : public PatternWidget
{
    Q_OBJECT

public:
    explicit OnOffPatternWidget(QWidget *parent = nullptr);
    ~OnOffPatternWidget() override;

    void start() override;
    void stop() override;
    void patternChanged(bool hasPattern) override;

    // What the surface shows now, and whether the frame timer is armed.
    QColor currentColor() const;
    bool isRunning() const;
    Qt::TimerType timerType() const;

public slots:
    void nextFrame() override;
    void updatePattern();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    QPointer<OnOffPattern> m_pattern;
    QColor m_color = Qt::black;
    bool m_phase = true;
    QTimer m_timer;
};

} // namespace Tessellon

/*
 * Alternates a surface between two colours with a single-shot timer that nextFrame() arms again
 * for each frame. nextFrame() reads the colour and duration from the pattern every time, so a
 * changed setting takes effect with the next frame that uses it. paintGL() only clears the surface
 * to the colour chosen there. The chain begins with start() and ends with stop(), or by itself
 * once no pattern is held.
 */
#include "onoffpatternwidget.h"

#include "onoffpattern.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_1_0>

namespace Tessellon {

namespace {

// From this long on a frame is timed by the coarse timer.
constexpr int PreciseLimitMs = 2000;

} // namespace

OnOffPatternWidget::OnOffPatternWidget(QWidget *parent)
    : PatternWidget(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &OnOffPatternWidget::nextFrame);
}

OnOffPatternWidget::~OnOffPatternWidget() = default;

void OnOffPatternWidget::start()
{
    // Shows a frame at once instead of waiting for a timeout. On a running widget this moves on to
    // the other colour and restarts the timer.
    nextFrame();
}

void OnOffPatternWidget::stop()
{
    // Colour and phase are kept, so a later start() goes on with the other colour.
    m_timer.stop();
}

void OnOffPatternWidget::patternChanged(bool hasPattern)
{
    if (hasPattern) {
        m_pattern = qobject_cast<OnOffPattern *>(pattern().data());
        if (m_pattern)
            connect(m_pattern, &IPattern::changed, this, &OnOffPatternWidget::updatePattern);
    } else {
        // Disconnecting needs the old pattern, so it comes before the pointer is cleared. The
        // timer is left alone; its next timeout finds no pattern and does not arm it again.
        if (m_pattern)
            disconnect(m_pattern, nullptr, this, nullptr);
        m_pattern.clear();
    }
}

QColor OnOffPatternWidget::currentColor() const
{
    return m_color;
}

bool OnOffPatternWidget::isRunning() const
{
    return m_timer.isActive();
}

Qt::TimerType OnOffPatternWidget::timerType() const
{
    return m_timer.timerType();
}

void OnOffPatternWidget::nextFrame()
{
    // The phase starts as true, so the first frame shows the off colour, the second the on colour,
    // and so on.
    bool const showOff = m_phase;
    m_phase = !m_phase;
    if (!m_pattern)
        return;
    int duration;
    if (showOff) {
        m_color = m_pattern->offColor();
        duration = m_pattern->offTimeout();
    } else {
        m_color = m_pattern->onColor();
        duration = m_pattern->onTimeout();
    }
    update();
    // 1999 ms still gets the precise timer, 2000 ms the coarse one. Qt lets a coarse timer stray
    // by up to 5 percent, which is 100 ms at 2000 ms.
    m_timer.setTimerType(duration < PreciseLimitMs ? Qt::PreciseTimer : Qt::CoarseTimer);
    m_timer.start(duration);
}

void OnOffPatternWidget::updatePattern() { }

void OnOffPatternWidget::initializeGL()
{
    QOpenGLFunctions *gl = context()->functions();
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl->glClearDepthf(1.0f);
}

void OnOffPatternWidget::paintGL()
{
    QOpenGLFunctions *gl = context()->functions();
    // glClear() uses the clear colour in force when it is called, so the colour has to be set
    // first.
    gl->glClearColor(float(m_color.redF()), float(m_color.greenF()), float(m_color.blueF()),
                     float(m_color.alphaF()));
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glViewport(0, 0, width(), height());
    // Polygon modes exist on desktop OpenGL only.
    if (!context()->isOpenGLES()) {
        // Null where the context cannot offer the OpenGL 1.0 functions, as in a core profile; the
        // polygon mode is then left as it is.
        if (auto *legacy = context()->versionFunctions<QOpenGLFunctions_1_0>()) {
            legacy->initializeOpenGLFunctions();
            legacy->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        }
    }
    gl->glFrontFace(GL_CW);
}

} // namespace Tessellon

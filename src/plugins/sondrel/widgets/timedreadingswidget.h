#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QSpinBox;

namespace Application {
class IApplication;
class CaptureSettings;
} // namespace Application

namespace Sondrel {

// "Capture Settings": the pause after each timed capture and how many
// captures the timer makes. Every choice goes straight into the meter
// manager; the form keeps nothing and writes nothing while it is built. A
// refused setting is told to the meter manager too, which starts no timed
// capture until it is corrected.
class TimedReadingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TimedReadingsWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~TimedReadingsWidget() override;

private slots:
    void onTimerChanged(int index);
    void onRepeatChanged(int index);
    void durationChanged(double value);
    void capturesChanged(int value);
    void tellRefusal();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showManagerSettings();
    void checkFields(QWidget *settings);
    void tellRefusalWhenShown();

    QPointer<Application::CaptureSettings> m_settings;
    QComboBox *m_timer;
    QDoubleSpinBox *m_duration;
    QLabel *m_durationLabel;
    QHBoxLayout *m_durationRow;
    QComboBox *m_repeat;
    QSpinBox *m_captures;
    QLabel *m_capturesLabel;
    QHBoxLayout *m_capturesRow;
};

} // namespace Sondrel

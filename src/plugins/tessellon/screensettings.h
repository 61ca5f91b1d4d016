#pragma once

#include <QWidget>

namespace Tessellon {

class PatternManager;
class Ui_ScreenSettings;

// Edits the pattern manager's full-screen choices: whether full screen is
// allowed, and on which of the platform's screens.
class ScreenSettings : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenSettings(PatternManager *manager, QWidget *parent = nullptr);
    ~ScreenSettings() override;

public slots:
    void setAllowFullScreen(bool allow);
    void setCurrentScreen(int screen);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Ui_ScreenSettings *ui;
    PatternManager *m_manager;
};

} // namespace Tessellon

#pragma once

#include <QWidget>

namespace Application {
class IApplication;
}

namespace Sondrel {

class ActivityWidgetPrivate;

// The meter utility's activity log pane: a thin "ACTIVITY" title bar with
// Clear at its right end above the application's activity log.
class ActivityWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ActivityWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~ActivityWidget() override;

private:
    ActivityWidgetPrivate *d;
};

} // namespace Sondrel

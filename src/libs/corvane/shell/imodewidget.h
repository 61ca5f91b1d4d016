#pragma once

#include <corvane/shell/imode.h>

#include <QWidget>

namespace Application {

// The widget base of every concrete mode; it answers the mode id, through
// which the workspaces cast their pages.
class IModeWidget : public QWidget, public IMode
{
    Q_OBJECT
    Q_INTERFACES(Application::IMode)

public:
    IModeWidget(IApplication *application, QWidget *parent = nullptr);
    ~IModeWidget() override;
};

} // namespace Application

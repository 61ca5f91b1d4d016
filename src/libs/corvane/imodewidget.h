#pragma once

#include <corvane/imode.h>

#include <QWidget>

namespace Application {

// The widget base of every concrete mode.
class IModeWidget : public QWidget, public IMode
{
    Q_OBJECT

public:
    IModeWidget(IApplication *application, QWidget *parent = nullptr);
    ~IModeWidget() override;
};

} // namespace Application

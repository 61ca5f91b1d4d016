#pragma once

#include <utils/utils_global.h>

#include <QPushButton>

class ActionButtonPrivate;

// A push button that mirrors a QAction and triggers it.
class UTILS_EXPORT ActionButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ActionButton(QWidget *parent = nullptr);
    ~ActionButton() override;

    void setAction(QAction *action);
    QAction *action() const;

    void updateButtonStatusFromAction();

private:
    ActionButtonPrivate *d;
};

#pragma once

#include <QAction>

// An action that carries a parameter; it adds nothing yet.
class ParameterAction : public QAction
{
    Q_OBJECT

public:
    explicit ParameterAction(QObject *parent = nullptr);
    ~ParameterAction() override;
};

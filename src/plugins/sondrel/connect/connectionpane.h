#pragma once

#include <QWidget>

class Ui_ConnectionPane;

// An empty pane with an empty form of its own, kept for layouts that want a
// place for connection details.
class ConnectionPane : public QWidget
{
    Q_OBJECT

public:
    explicit ConnectionPane(QWidget *parent = nullptr);
    ~ConnectionPane() override;

private:
    Ui_ConnectionPane *ui;
};

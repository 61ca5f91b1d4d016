#pragma once

#include <QObject>

namespace Application {

// Part of the program's output panes; it has no operations yet.
class OutputPaneManager : public QObject
{
    Q_OBJECT

public:
    explicit OutputPaneManager(QObject *parent = nullptr);
    ~OutputPaneManager() override;
};

} // namespace Application

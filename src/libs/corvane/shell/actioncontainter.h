#pragma once

#include <QObject>

namespace Application {

// A container of actions (the name is the system's own); it has no
// operations yet.
class ActionContainter : public QObject
{
    Q_OBJECT

public:
    explicit ActionContainter(QObject *parent = nullptr);
    ~ActionContainter() override;
};

} // namespace Application

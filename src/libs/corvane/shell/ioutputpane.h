#pragma once

#include <QObject>

namespace Application {

// Part of the program's output panes; it has no operations yet.
class IOutputPane : public QObject
{
    Q_OBJECT

public:
    explicit IOutputPane(QObject *parent = nullptr);
    ~IOutputPane() override;
};

} // namespace Application

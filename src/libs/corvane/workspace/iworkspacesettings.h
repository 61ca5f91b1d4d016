#pragma once

#include <QObject>

namespace Application {

// Base of a workspace's settings object.
class IWorkspaceSettings : public QObject
{
    Q_OBJECT

public:
    explicit IWorkspaceSettings(QObject *parent = nullptr);
    ~IWorkspaceSettings() override;
};

} // namespace Application

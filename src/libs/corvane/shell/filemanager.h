#pragma once

#include <QObject>

namespace Application {

// A registry of file kinds; it has no operations yet.
class FileManager : public QObject
{
    Q_OBJECT

public:
    explicit FileManager(QObject *parent = nullptr);
    ~FileManager() override;
};

} // namespace Application

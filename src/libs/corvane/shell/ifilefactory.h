#pragma once

#include <QObject>
#include <QString>

namespace Application {

class IFile;

// A maker of document files; nothing implements it yet.
class IFileFactory : public QObject
{
    Q_OBJECT

public:
    explicit IFileFactory(QObject *parent = nullptr);
    ~IFileFactory() override;

    virtual IFile *createFile(QString const &mimeType) = 0;
};

} // namespace Application

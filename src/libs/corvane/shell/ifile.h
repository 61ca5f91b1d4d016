#pragma once

#include <QObject>
#include <QString>

namespace Application {

// A document file that a plug-in can open and save; nothing implements it
// yet.
class IFile : public QObject
{
    Q_OBJECT

public:
    explicit IFile(QObject *parent = nullptr);
    ~IFile() override;

    virtual QString fileName() const = 0;
    virtual void setFileName(QString const &fileName) = 0;
    virtual QString defaultPath() const = 0;
    virtual QString suggestedFileName() const = 0;
    virtual QString mimeType() const = 0;
    virtual bool isModified() const = 0;
    virtual bool isReadOnly() const = 0;
    virtual bool open(QString const &fileName, QString *errorString) = 0;
    virtual bool save(QString const &fileName, QString *errorString) = 0;
};

} // namespace Application

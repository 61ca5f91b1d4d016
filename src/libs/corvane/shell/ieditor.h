#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace Application {

// An editor that a plug-in offers; nothing calls editors through this
// interface yet.
class IEditor : public QObject
{
    Q_OBJECT

public:
    explicit IEditor(QObject *parent = nullptr);
    ~IEditor() override;

    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    virtual QWidget *widget() = 0;
    virtual bool isModified() const = 0;
    virtual bool apply() = 0;

public slots:
    virtual void reset();
    virtual void finish();
    virtual void cancel();
};

} // namespace Application

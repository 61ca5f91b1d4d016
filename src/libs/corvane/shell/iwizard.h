#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace Application {

// A multi-page editor that a plug-in could offer; nothing implements or
// calls it yet.
class IWizard : public QObject
{
    Q_OBJECT

public:
    explicit IWizard(QObject *parent = nullptr);
    ~IWizard() override;

    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    virtual QString description() const = 0;
    virtual QString category() const = 0;
    virtual int pageCount() const = 0;
    virtual QWidget *createPage(int index, QWidget *parent) = 0;
    virtual bool run(QWidget *parent) = 0;
};

} // namespace Application

#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace Application {

class IApplication;

// A self-contained job that a mode offers besides its main work: identity
// and name, whether it applies to the current meter, a status widget and
// editor widgets for the mode to show, and the frames of the report text a
// tool writes.
class ITool : public QObject
{
    Q_OBJECT

public:
    // The tool keeps its own application; it is created without a parent.
    explicit ITool(IApplication *application);
    ~ITool() override;

    virtual IApplication *application() = 0;
    virtual bool isSupported() const = 0;
    virtual bool isAvailable() const = 0;
    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    virtual void setDisplayName(QString const &name) = 0;
    virtual bool supportsLogging() const = 0;
    virtual QString logFileName() const = 0;
    virtual QWidget *createStatus(QWidget *parent) = 0;
    virtual void destroyStatus(int index) = 0;
    virtual QWidget *createEditor(int index, QWidget *parent) = 0;
    virtual void destroyEditor(int index) = 0;
    // A rule of 79 dashes, the text with "| " before every line, the rule.
    virtual QString formatHeader(QString const &text) const;
    // A newline, the text, an empty line, "****" and an empty line.
    virtual QString formatFooter(QString const &text) const;

signals:
    void changed();
    void launchTool(int type);
    void closed();
};

} // namespace Application

#define Application_ITool_iid "tesmira.application.ITool/1.0"
Q_DECLARE_INTERFACE(Application::ITool, Application_ITool_iid)

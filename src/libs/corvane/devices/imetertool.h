#pragma once

#include <corvane/devices/containsmeter.h>
#include <corvane/shell/itool.h>

#include <QByteArray>
#include <QString>

namespace Application {

// A tool that works on a meter: it holds the current meter, captures
// (repeatedly, through a MeterToolCaptureActivity), processes each capture
// and appends its report to a log file in a folder per meter under its
// storage location.
class IMeterTool : public ITool, public ContainsMeter
{
    Q_OBJECT
    Q_INTERFACES(Application::ITool)

public:
    explicit IMeterTool(IApplication *application);
    ~IMeterTool() override;

    // The folder that holds the per-meter folders; empty for no log.
    virtual QString storageLocation() const = 0;
    virtual bool canCapture() const = 0;
    virtual void capture() = 0;
    virtual void abort() = 0;
    virtual bool canAbort() const = 0;
    // One capture cycle, on a pool thread; false on failure. Sets
    // `completed` when no further cycle is needed.
    virtual bool process(bool &completed) = 0;
    // The meter's folder under `folder`; empty without a folder or without
    // an open meter that has a configuration. The folder is named by the model number and the
    // serial number, cleaned like every name made from a serial number, so
    // it always lies inside `folder`.
    virtual QString storagePath(QString const &folder);
    // The model number followed by the serial number; empty as above.
    virtual QString meterFileName() const;

    // Appends the report to the log file in the meter's folder, creating
    // the folder when needed. Nothing is written without a folder or data.
    // False when the report could not be written whole (the folder could
    // not be made, the file not opened, written, flushed or closed); the
    // reason is then in logError() and reported in the application's
    // activity log, once while the same trouble lasts.
    bool appendLog(QByteArray const &data, int flags = 0);
    QString logError() const;

private:
    QString m_logError;
};

} // namespace Application

// Each concrete meter tool answers this id itself (Q_INTERFACES), as the
// casts to a meter tool go through it.
#define Application_IMeterTool_iid "tesmira.application.IMeterTool/1.0"
Q_DECLARE_INTERFACE(Application::IMeterTool, Application_IMeterTool_iid)

#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <memory>

namespace Application {

class IApplication;

// Identifier of a kind of calibration; -1 is no kind.
using CalibrationTypeId = int;

// One kind of calibration. The framework declares the interface; every
// query answers empty.
class CalibrationType : public QObject
{
    Q_OBJECT

public:
    explicit CalibrationType(QObject *parent = nullptr);
    ~CalibrationType() override;

    CalibrationTypeId id() const;
    QString name() const;
    QString description() const;
    QIcon icon() const;
};

// The object that carries out one kind of calibration.
class ICalibrationEditor : public QObject
{
    Q_OBJECT

public:
    explicit ICalibrationEditor(QObject *parent = nullptr);
    ~ICalibrationEditor() override;
};

namespace Internal {
class CalibrationManagerPrivate;
}

// The registry of calibration kinds and their editors; it hands out no
// editor.
class CalibrationManager : public QObject
{
    Q_OBJECT

public:
    explicit CalibrationManager(IApplication *application);
    ~CalibrationManager() override;

    ICalibrationEditor *currentEditor();
    ICalibrationEditor *editor(CalibrationTypeId id);

signals:
    void currentEditorAboutToChange(Application::ICalibrationEditor *editor);
    void currentEditorChanged(Application::ICalibrationEditor *editor,
                              Application::ICalibrationEditor *previous = nullptr);

private:
    std::unique_ptr<Internal::CalibrationManagerPrivate> d;
};

} // namespace Application

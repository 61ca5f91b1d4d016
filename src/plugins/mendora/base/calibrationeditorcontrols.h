#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace Calibrator {

class ICalibrationEditor;

class Ui_CalibrationEditorControls;
class Ui_InstructionStepWidget;

// The button row at the foot of every calibration editor: clicks go to the
// editor's slots, and the editor's action flags enable the buttons. While
// the editor finishes, the row says what it does.
class CalibrationEditorControls : public QWidget
{
    Q_OBJECT

public:
    explicit CalibrationEditorControls(QWidget *parent = nullptr);
    ~CalibrationEditorControls() override;

    void setCalibrationEditor(ICalibrationEditor *editor);
    ICalibrationEditor *editor() const;
    void setSupportSkip(bool support);
    bool supportsSkip() const;

private slots:
    void updateControls();

private:
    void showWorking(QString const &text);

    Ui_CalibrationEditorControls *ui;
    QPointer<ICalibrationEditor> m_editor;
    // What the editor does while it is off (its finish), beside the buttons;
    // there only meanwhile.
    QPointer<QLabel> m_working;
    QList<QMetaObject::Connection> m_connections;
};

// A small instruction card: a title, a large step number and a text.
class InstructionStepWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InstructionStepWidget(QWidget *parent = nullptr);
    ~InstructionStepWidget() override;

    Ui_InstructionStepWidget *form() const { return ui; }

private:
    Ui_InstructionStepWidget *ui;
};

} // namespace Calibrator

#pragma once

#include "containsmatrixcorrection.h"
#include "matrixpoints.h"

#include <corvane/devices/containsmeter.h>

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Application {
class IApplication;
class DeviceJobs;
} // namespace Application

namespace Spectrane {
class FourColorMatrix;
}

namespace Sondrel {

class Ui_FourColorMatrixEditorWidget;

// Edits a four-colour matrix: the reference and the measured red, green,
// blue and white points, typed or (measured points) captured with the held
// meter, each set handed to the matrix as soon as it changes, and the
// resulting R-Matrix. Works on the very matrix object it is given. Points
// that give no solution leave the matrix without values: the editor says
// so and OK is off. A capture holds the meter shared and the application's
// closing lock while the meter measures; a failed capture changes nothing
// and shows the meter's reason.
class FourColorMatrixEditorWidget : public QWidget,
                                    public ContainsMatrixCorrection,
                                    public ContainsMeter
{
    Q_OBJECT

public:
    FourColorMatrixEditorWidget(bool editable, QWidget *parent = nullptr);
    ~FourColorMatrixEditorWidget() override;

    void setMaximumNameLength(int length);
    void setSupportedMatrixVersion(unsigned short version);
    // The application whose closing lock a capture holds; none by default.
    void setApplication(Application::IApplication *application);

    void matrixChanged(bool hasMatrix) override;
    void meterChanged(bool hasMeter) override;

    // Whether the held matrix's points give a solution.
    bool isSolvable() const;

signals:
    void nameChanged();
    void apply();
    void reset();

private slots:
    void onOk();
    void onCancel();
    void matrixNameChanged();
    void referenceChanged();
    void measurementChanged();
    void measurementValueChanged(int index);
    void referenceValueChanged(int index);
    void updateRMatrix();
    void referenceCaptured(int index);
    void measurementCaptured(int index);

private:
    void checkFields();
    void connectEditing(QList<QPushButton *> const &referenceButtons,
                        QList<QPushButton *> const &measurementButtons);
    void applyPoints(bool reference);
    void capture(bool reference, int index);
    void showCapture(Meter::MeterPtr const &held, Spectrane::FourColorMatrix const *target,
                     bool reference, int index, MatrixPoints::Capture result);

    Ui_FourColorMatrixEditorWidget *form;
    Spectrane::FourColorMatrix *fourColorMatrix = nullptr;
    QList<QLineEdit *> referenceFields;
    QList<QLineEdit *> measurementFields;
    QList<QLabel *> rMatrixLabels;
    unsigned short supportedMatrixVersion = 0;
    bool capturing = false;
    // The captures, off the window's thread.
    Application::DeviceJobs *jobs;
    QPointer<Application::IApplication> application;
};

} // namespace Sondrel

#pragma once

#include "containsmatrixcorrection.h"

#include <QList>
#include <QWidget>

class QLineEdit;

namespace Sondrel {

class Ui_RMatrixSetup;

// The editor of a known calibration matrix: its name and nine values, typed
// in. It works on the very matrix it holds: every finished edit goes into
// it at once. Built read-only it serves as a preview. OK and Cancel emit
// apply() and reset(); the host closes the dialog.
class RMatrixEditorWidget : public QWidget, public ContainsMatrixCorrection
{
    Q_OBJECT

public:
    explicit RMatrixEditorWidget(bool editable, QWidget *parent = nullptr);
    ~RMatrixEditorWidget() override;

    // The name field refuses longer input and cuts longer texts set into it.
    void setMaximumNameLength(int length);
    // The version written into the matrix when a value is edited.
    void setSupportedMatrixVersion(unsigned short version);

    void matrixChanged(bool hasMatrix) override;

signals:
    void nameChanged();
    void apply();
    void reset();

private slots:
    void onOk();
    void onCancel();
    void matrixNameChanged();
    void matrixValueChanged(int index);
    void updateOk();

private:
    Ui_RMatrixSetup *form;
    QList<QLineEdit *> valueEditors;
    unsigned short supportedMatrixVersion = 0;
};

} // namespace Sondrel

#pragma once

#include "matrixpoints.h"

#include <meter/imeter.h>

#include <QColor>
#include <QHash>
#include <QWizardPage>

class QLineEdit;

namespace Colorimeter {
class IColorimeter;
}

namespace Application {
class DeviceJobs;
}

namespace Sondrel {

class MatrixWizard;
class Ui_MatrixInfoPage;
class Ui_MatrixColorPage;
class Ui_MatrixFinalPage;

// The first page of both matrix wizards: the matrix name (field "Name").
// Making a matrix, the name must not be empty; testing one, the name is
// shown read-only.
class MatrixInfoPage : public QWizardPage
{
    Q_OBJECT

public:
    MatrixInfoPage(bool testMode, QWidget *parent = nullptr);
    ~MatrixInfoPage() override;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

    // The wizard's reference meters, or none outside a matrix wizard.
    Meter::MeterList referenceMeters() const;

private slots:
    void nameChanged(QString const &text);

private:
    Ui_MatrixInfoPage *form;
    bool testMode;
};

// One colour patch of the matrix wizards: the measured chromaticity (always
// captured with the meter being corrected) and the reference chromaticity
// (captured with an open reference meter, else typed); the white page adds
// the luminance Y. Fields "m<Colour>CIEx", "m<Colour>CIEy", "r<Colour>CIEx",
// "r<Colour>CIEy", and on the white page "mWhiteY" and "rWhiteY".
class MatrixColorPage : public QWizardPage
{
    Q_OBJECT

public:
    enum ColorType : int { Red = 0, Green = 1, Blue = 2, White = 3 };

    MatrixColorPage(bool testMode, ColorType type, QWidget *parent = nullptr);
    ~MatrixColorPage() override;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

    ColorType colorType() const;
    // The line edit of the page's point field of that name ("mRedCIEx"),
    // null when the page has none.
    QLineEdit const *pointField(QString const &name) const { return pointFields.value(name); }
    // The wizard's meters, or null outside a matrix wizard.
    Colorimeter::IColorimeter *measurementMeter() const;
    Colorimeter::IColorimeter *referenceMeter() const;

public slots:
    void tristimulusChanged(QString const &text);
    void tristimulusChanged();
    void captureMeasurement();
    void captureReference();

protected:
    void showEvent(QShowEvent *event) override;

private:
    MatrixWizard *matrixWizard() const;
    bool referenceReady() const;
    void connectPointFields();
    QString setUpColour();
    void updateCaptureButtons();
    // Measures once with the meter and fills x, y (and on the white page Y)
    // of the measurement or the reference group; false when nothing changed.
    bool capture(bool reference);
    void showCapture(Colorimeter::IColorimeter *meter, bool reference,
                     MatrixPoints::Capture result);

    Ui_MatrixColorPage *form;
    ColorType type;
    bool testMode;
    int next;
    QColor patchColor;
    bool capturing = false;
    // The captures, off the window's thread.
    Application::DeviceJobs *jobs;
    QHash<QString, QLineEdit *> pointFields;
};

// The last page of the calibration matrix wizard: the nine elements of the
// matrix the fields give, or the reason why the four points give none.
class MatrixFinalPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit MatrixFinalPage(QWidget *parent = nullptr);
    ~MatrixFinalPage() override;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Ui_MatrixFinalPage *form;
    bool solvable = false;
};

} // namespace Sondrel

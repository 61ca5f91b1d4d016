#pragma once

#include <meter/imeter.h>

#include <QWizardPage>

namespace Sondrel {

class Ui_MatrixReferenceMeterPage;
class Ui_ReferenceMeterSelectorPage;

// The page of the calibration matrix wizard on which the user picks the
// reference spectroradiometer among the meters the wizard offers, or "No
// reference meter", which leaves the reference values to be typed.
class MatrixReferenceMeterPage : public QWizardPage
{
    Q_OBJECT

public:
    MatrixReferenceMeterPage(bool testMode, QWidget *parent = nullptr);
    ~MatrixReferenceMeterPage() override;

    void setReferenceMeters(Meter::MeterList const &meters);
    Meter::MeterList referenceMeters() const;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

private slots:
    void referenceMeterChanged(int index);

private:
    Ui_MatrixReferenceMeterPage *form;
    Meter::MeterList meters;
    bool testMode;
};

// A wizard page with an empty form; no wizard inserts it.
class ReferenceMeterSelectorPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit ReferenceMeterSelectorPage(QWidget *parent = nullptr);
    ~ReferenceMeterSelectorPage() override;

private:
    Ui_ReferenceMeterSelectorPage *form;
};

} // namespace Sondrel

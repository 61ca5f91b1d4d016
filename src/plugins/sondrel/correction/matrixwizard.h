#pragma once

#include <meter/imeter.h>

#include <QPointer>
#include <QWizard>

namespace Application {
class IApplication;
}

namespace Colorimeter {
class IColorimeter;
}

namespace Sondrel {

// The base of the matrix wizards: the meter being corrected, the reference
// meter and the matrix version the corrected meter accepts. Pages are
// independent: a page is initialised on its first entry only and keeps its
// values while the user moves Back and Next.
//
// A meter handed over as a shared pointer (setMeasurementMeterShared,
// setReferenceMeterShared) stays alive while a capture runs on it even when
// its owner lets go meanwhile; a meter handed over as a plain pointer is
// watched, so a meter that is deleted is seen as gone. While a capture runs
// the wizard cannot be finished or cancelled and the application's closing
// lock is held.
class MatrixWizard : public QWizard
{
    Q_OBJECT

public:
    explicit MatrixWizard(QWidget *parent = nullptr);
    ~MatrixWizard() override;

    virtual void setMeasurementMeter(Colorimeter::IColorimeter *meter);
    virtual void setReferenceMeter(Colorimeter::IColorimeter *meter);
    virtual void setReferenceMeters(Meter::MeterList const &meters);
    virtual Meter::MeterList referenceMeters() const;
    virtual void setSupportedMatrixVersion(unsigned short version);

    // The same meters held shared; a meter that is no colorimeter counts as
    // none.
    void setMeasurementMeterShared(Meter::MeterPtr meter);
    void setReferenceMeterShared(Meter::MeterPtr meter);

    Colorimeter::IColorimeter *measurementMeter() const;
    Colorimeter::IColorimeter *referenceMeter() const;
    // The shared pointer of the meter, when it was handed over as one.
    Meter::MeterPtr measurementMeterShared() const;
    Meter::MeterPtr referenceMeterShared() const;
    unsigned short supportedMatrixVersion() const;

    // The application whose closing lock a capture holds; none by default.
    void setApplication(Application::IApplication *application);
    Application::IApplication *application() const;

    // Counted: while at least one capture runs, done() is refused.
    void beginCapture();
    void endCapture();
    bool isCapturing() const;

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<Colorimeter::IColorimeter> m_measurementMeter;
    QPointer<Colorimeter::IColorimeter> m_referenceMeter;
    unsigned short m_supportedMatrixVersion = 0;
    Meter::MeterPtr m_measurementShared;
    Meter::MeterPtr m_referenceShared;
    QPointer<Application::IApplication> m_application;
    int m_captures = 0;
};

} // namespace Sondrel

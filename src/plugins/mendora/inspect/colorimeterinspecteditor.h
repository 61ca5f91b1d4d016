#pragma once

#include "inspectchecks.h"
#include "inspectreport.h"
// The editor's form, from its designer file: the wavelength page, the
// chromaticity page and the report section in a scroll area.
#include "ui_colorimeterinspecteditor.h"

#include <corvane/devices/containslampdata.h>
#include <corvane/devices/containsmeter.h>

#include <colorimeter/spectranetypes.h>
#include <meter/ireading.h>
#include <numbers/typednumber.h>

#include <QDateTime>
#include <QMap>
#include <QSharedPointer>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace Application {
class IApplication;
class DeviceJobs;
} // namespace Application

namespace Colorimeter {
class IColorimeterReading;
class IWavelengthCorrection;
} // namespace Colorimeter

namespace Calibrator {

// The inspect editor of a colorimeter: the wavelength check of a helium
// line (spectral meters of type 102 only), the chromaticity comparison with
// a reference light source, and the text and PDF reports. It keeps the last
// reading of each inspection and recomputes that page when it changes.
// It runs in the window's thread; what it asks of the meter is asked off it.
class ColorimeterInspectEditor : public QWidget, public ContainsMeter, public ContainsLampData
{
    Q_OBJECT

public:
    explicit ColorimeterInspectEditor(Application::IApplication *application,
                                      QWidget *parent = nullptr);
    ~ColorimeterInspectEditor() override;

    void meterChanged(bool valid) override;
    void lampDataChanged(bool present) override;
    virtual QString formatHeader(QString const &text) const;
    virtual QString formatFooter(QString const &text) const;
    virtual QString logFileName() const;
    virtual QString pdfFileName() const;

    InspectType inspectType() const;
    void setReading(InspectType type, Meter::IReadingPtr reading);
    Meter::IReadingPtr reading(InspectType type) const;
    int meterType() const;
    static void setColor(QWidget *widget, QColor color);
    Ui_ColorimeterInspectEditor *form() const { return ui; }

    // Wavelength page.
    double referenceWavelength(WavelengthLampType type) const;
    void setReferenceWavelength(WavelengthLampType type);
    // The held meter's wavelength correction as the page last read it;
    // none until the meter has answered.
    QSharedPointer<Colorimeter::IWavelengthCorrection> correction() const;
    QVector<int> rawPixels(QSharedPointer<Colorimeter::IColorimeterReading> reading) const;
    void calculateWavelengthDelta(QSharedPointer<Meter::IReading> reading);
    // The same check on the spectrum alone: the line's half-area point
    // against the reference wavelength; `showDeviation` shows or hides the
    // deviation's text.
    void calculateCentroid(QSharedPointer<Spectrane::Spectrum> spectrum, bool showDeviation);
    double wavelengthDeviation() const { return m_wavelength.deviation; }
    WavelengthLampType lampType() const { return m_lampType; }

    // Chromaticity page.
    Spectrane::RadiometricType radiometricType() const;
    void initialize();
    double conversionFactor() const;
    double conversionFactor(int id) const;
    QString conversionUnits() const;
    double defaultReferenceY() const;
    bool hasReferenceYChanged() const;

    // Reports.
    QString logFilePath(QString const &fileName) const;
    bool appendLog(QByteArray const &data, QString &path, int flags = 0);
    // What the two pages found, as the reports need it: every inspection
    // whose reading this job captured on this meter.
    InspectionResult inspectionResult() const;
    // A new job of inspections (the Inspect page opened again): the readings
    // of the one before and their results go, as when another meter is held.
    void startJob();
    // The text of the report as the report button writes it; empty when
    // there is nothing valid to report.
    QString reportText() const;
    // Renders the PDF report; false (with the reason in *errorString) when
    // there is no instrument folder or the file could not be written.
    bool generatePdf(QString *errorString = nullptr);
    // The clock of the reports (a seam for tests).
    void setClock(std::function<QDateTime()> clock);

signals:
    void readingChanged(Calibrator::InspectType type);

public slots:
    void setInspectType(Calibrator::InspectType inspectType);

protected:
    void changeEvent(QEvent *event) override;

protected slots:
    void onReadingChanged(Calibrator::InspectType type);

private slots:
    void updateMeter();
    void updateWavelengthResult();
    void resetWavelengthResult();
    void updateReference();
    void updateChromaticityResult();
    void resetChromaticityResult();
    void setInspectType(int inspectType);
    void unitsChanged(int type);
    void selectLightSource();
    void clearLightSource();
    void wavelengthLampIndexChanged(int index);
    void generateReport();
    void setReferenceY(QString text);
    void setReferenceCIEx(QString text);
    void setReferenceCIEy(QString text);
    void setReferenceCCT(QString text);
    void setReferenceCCTuvDev(QString text);

private:
    void connectControls();
    void onInspectType();
    // The dark title bars, their white unit texts and the pages' shades.
    void applyColors();
    void showWavelengthResult(WavelengthResult const &result);
    QString yRowName() const;
    // Why values of the chromaticity page read NA; `written`: as a report
    // keeps it, the numbers with a point.
    QStringList chromaticityProblems(bool written = false) const;
    // The chromaticity page's numbers, the page's and the reports' alike.
    QList<ReportRow> chromaticityRows() const;
    QString storageFolder() const;
    // A reference field takes what the user types within [bottom, top]
    // with at most `decimals` decimals, nothing (no reference entered), and
    // whatever the editor itself put there (a light source's negative uv
    // deviation), shown as it is.
    void checkReference(QLineEdit *field, Numbers::TypedNumber::Limits const &limits);
    // Puts a value the editor worked out into its reference field, in the
    // field's format; none (NaN) leaves the field as it is.
    void showReference(QLineEdit *field, double value, char format, int precision);
    // The readings and both pages' results go (another meter is held).
    void clearResults();
    // Reads the held meter's wavelength correction off the window's thread;
    // it is kept if the meter is still held and open when it comes back.
    void readCorrection(Meter::MeterPtr const &held);

    QMap<InspectType, Meter::IReadingPtr> m_readings;
    InspectType m_inspectType = Wavelength;
    Ui_ColorimeterInspectEditor *ui = nullptr;
    Application::IApplication *m_application = nullptr;
    WavelengthLampType m_lampType = Helium;
    double m_referenceCIEx = 0.0;
    double m_referenceCIEy = 0.0;
    double m_referenceY = 0.0;
    double m_referenceCCT = 0.0;
    double m_referenceCCTuvDev = 0.0;
    // The last wavelength check: its outcome and deviation.
    WavelengthResult m_wavelength;
    QSharedPointer<Colorimeter::IWavelengthCorrection> m_correction;
    // The exchanges with the meter, off the window's thread.
    Application::DeviceJobs *m_correctionJobs = nullptr;
    std::function<QDateTime()> m_clock;
};

} // namespace Calibrator

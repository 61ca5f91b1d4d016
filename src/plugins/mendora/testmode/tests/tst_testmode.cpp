// The Test mode: its catalogue of data fields and their formatters, where
// each new measurement is placed by the Data view's insert settings, the
// hand-over of measurements from capture threads, the export command per
// view, and a capture through the calibration workspace.
#include "calibrationhost.h"
#include "mendoratesting.h"

#include <mendora/shell/calibrationworkspace.h>
#include <mendora/shell/calibratorplugin.h>
#include <mendora/testmode/testmode.h>

#include <graphyx/measurementdataformatter.h>
#include <pexaro/views/table/measurementsview.h>

#include <testsupport/fielddescription.h>
#include <testsupport/testregistry.h>

#include <colorimeter/readings.h>
#include <corvane/activities/ownergate.h>
#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iview.h>
#include <mensurix/standardmeasurement.h>
#include <meter/tcpchannel.h>
#include <sondrel/kvcolorimeterfactory.h>
#include <sondrel/virtualcolorimeterfactory.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace MendoraTest;

namespace FieldId = Application::DataFieldId;

// The field list as made before its making moved into the shared row
// table (see fieldListUnchanged).
// clang-format off
char const testModeFieldsBefore[] = R"lines(0|N11Application24MeasurementTextDataFieldE|Type|Type|General|1||Type|-|-|-|Standard
1|N11Application24MeasurementTextDataFieldE|Identifier|ID|General|1||ID|menu|-|shown|12345
2|N11Application24MeasurementTextDataFieldE|Model|Model|General|1||Model|menu|-|shown|KV-610
3|N12Measurements17DateTimeDataFieldE|Time Stamp|Date/Time|General|1||Date/Time|menu|-|shown|
4|N11Application24MeasurementTextDataFieldE|Accessories|Accessories|Settings|1||Accessories|-|-|-|Lens
5|N11Application24MeasurementTextDataFieldE|Aperture|Aperture|Settings|1||Aperture|-|-|-|
7|N11Application24MeasurementTextDataFieldE|Exposure (msecs.)|Exposure (msecs.)|Settings|1000||Exposure (msecs.)|-|-|-|12.5
8|N11Application24MeasurementTextDataFieldE|Range|Range|Settings|1||Range|-|-|-|Low
10|N11Application24MeasurementTextDataFieldE|Sync (Hz.)|Sync (Hz.)|Settings|1||Sync (Hz.)|-|-|-|60.00 [Auto]
11|N12Measurements28PhotometricQuantityDataFieldE|Luminance (cd/m² = nits)|Luminance (cd/m² = nits)|Photometry|1||Luminance (cd/m² = nits)<br/>Metric Units|menu|-|-|
12|N12Measurements28PhotometricQuantityDataFieldE|Luminance (fL)|Luminance (fL)|Photometry|0.29186400000000001||<html><nobr>Luminance (fL)<br/>English Units</html>|menu|auto|-|
13|N12Measurements28PhotometricQuantityDataFieldE|Illuminance (lux)|Illuminance (lux)|Photometry|1||Illuminance (lux)|menu|-|-|
14|N12Measurements28PhotometricQuantityDataFieldE|Illuminance (fc)|Illuminance (fc)|Photometry|0.092902999999999999||Illuminance (fc)|menu|auto|-|
15|N12Measurements28PhotometricQuantityDataFieldE|Luminous Intensity (candelas)|Luminous Intensity (candelas)|Photometry|1||Luminous Intensity (candelas)|menu|-|-|
16|N12Measurements28PhotometricQuantityDataFieldE|Luminous Intensity (millicandelas)|Luminous Intensity (millicandelas)|Photometry|1000||Luminous Intensity (millicandelas)|menu|auto|-|
17|N12Measurements28PhotometricQuantityDataFieldE|Luminous Flux (lumens)|Luminous Flux (lumens)|Photometry|1||Luminous Flux (lumens)|menu|-|-|
18|N12Measurements28PhotometricQuantityDataFieldE|Luminous Flux (candelas)|Luminous Flux (candelas)|Photometry|1||Luminous Flux (candelas)|menu|auto|-|
19|N12Measurements19PhotometryDataFieldE|Pho. Transmittance (%)|Pho. Transmittance (%)|Photometry|1|%1|<html><nobr>Photometric Transmittance = </br><i>100 x Sample / Source %</i></html>|-|auto|-|
20|N12Measurements19PhotometryDataFieldE|Pho. Reflectance (%)|Pho. Reflectance (%)|Photometry|1|%1|<html><nobr>Photometric Reflectance = </br><i>100 x Sample / Source %</i></html>|-|auto|-|
21|N12Measurements19PhotometryDataFieldE|Pho. Absorptance (%)|Pho. Absorptance (%)|Photometry|1|%1|<html><nobr>Photometric Absorptance = (Source - Sample) / Source x 100%</html>|-|auto|-|
22|N12Measurements19PhotometryDataFieldE|Pho. Optical Density (%)|Pho. Optical Density (%)|Photometry|1|%1|<html><nobr>Photometric Optical Density = log<sub>10</sub>(Sample / Source) x 100%</html>|-|auto|-|
23|N12Measurements13ContrastFieldE|Contrast Ratio|Contrast Ratio|Contrast|1|%1|<html><nobr>Contrast Ratio = Y<sub>L</sub>/Y<sub>D</sub>|-|auto|-|
24|N12Measurements13ContrastFieldE|Raster Modulation (%)|Raster Modulation (%)|Contrast|1|%1|<html><nobr>Raster Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / Y<sub>L</sub> x 100%</html>|-|auto|-|
25|N12Measurements13ContrastFieldE|Depth of Modulation (%)|Depth of Modulation (%)|Contrast|1|%1|<html><nobr>Contrast Ratio = (Y<sub>L</sub> - Y<sub>D</sub>) / (Y<sub>L</sub> + Y<sub>D</sub>) x 100%</html>|-|auto|-|
26|N12Measurements20ColorimetryDataFieldE|X|X|Colorimetry|1||X|-|-|-|9.505e+01
27|N12Measurements20ColorimetryDataFieldE|Y|Y|Colorimetry|1||Y|-|-|-|1.000e+02
28|N12Measurements20ColorimetryDataFieldE|Z|Z|Colorimetry|1||Z|-|-|-|1.089e+02
29|N11Application27MeasurementNumericDataFieldE|x|x|Colorimetry|1|%1|<html><nobr>CIE x = X / (X + Y + Z)</html>|menu|-|shown|0.3127
30|N11Application27MeasurementNumericDataFieldE|y|y|Colorimetry|1|%1|<html><nobr>CIE y = Y / (X + Y + Z)</html>|menu|-|shown|0.3290
31|N11Application27MeasurementNumericDataFieldE|u|u|Colorimetry|1|%1|<html><nobr>CIE u = (4.0 * X) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE u = u'</html>|menu|-|shown|0.1978
32|N11Application27MeasurementNumericDataFieldE|v|v|Colorimetry|1|%1|<html><nobr>CIE v = (6.0 * Y) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE v = 2/3v'</html>|menu|-|shown|0.3122
33|N11Application27MeasurementNumericDataFieldE|u'|u'|Colorimetry|1|%1|<html><nobr>CIE u' = (4.0 * X) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE u' = u</html>|menu|-|shown|0.1978
34|N11Application27MeasurementNumericDataFieldE|v'|v'|Colorimetry|1|%1|<html><nobr>CIE v' = (9.0 * Y) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE v' = 3/2 v</html></html>|menu|-|shown|0.4683
35|N11Application27MeasurementNumericDataFieldE|CCT|CCT|Colorimetry|1|%1 °K|CCT|menu|-|shown|6498 °K
36|N11Application27MeasurementNumericDataFieldE|MK-1|MK-1|Colorimetry|1|%1|MK-1|menu|-|-|153.9
37|N11Application27MeasurementNumericDataFieldE|uv Deviation|uv Deviation|Colorimetry|1|%1|uv Deviation|menu|-|-|0.0032
38|N12Measurements12RGBDataFieldE|R|R|Colorimetry|1||R|-|auto|-|
39|N12Measurements12RGBDataFieldE|G|G|Colorimetry|1||G|-|auto|-|
40|N12Measurements12RGBDataFieldE|B|B|Colorimetry|1||B|-|auto|-|
41|N12Measurements27DominantWavelengthDataFieldE|Dominant Wavelength (nm.)|Dominant Wavelength (nm.)|Colorimetry|1||Dominant Wavelength<hr><div align='left'><b>Reference:<b><br/><font color='#999' size='+1'></font><br/><i>x=</i> <b>0.0000</b><br/><i>y=</i> <b>0.0000</b></div>|menu|auto|-|
42|N12Measurements27DominantWavelengthDataFieldE|Purity (%)|Purity (%)|Colorimetry|1||Purity (%)|-|-|-|
43|N12Measurements15LSpaceDataFieldE|L*|L*|Lab/Luv|1|%1|<html><nobr>L<sup>*</sup></html>|-|auto|-|
44|N12Measurements15LSpaceDataFieldE|a*|a*|Lab/Luv|1|%1|<html><nobr>a<sup>*</sup></html>|-|auto|-|
45|N12Measurements15LSpaceDataFieldE|b*|b*|Lab/Luv|1|%1|<html><nobr>b<sup>*</sup></html>|-|auto|-|
46|N12Measurements15LSpaceDataFieldE|u*|u*|Lab/Luv|1|%1|<html><nobr>u<sup>*</sup></html>|-|auto|-|
47|N12Measurements15LSpaceDataFieldE|v*|v*|Lab/Luv|1|%1|<html><nobr>v<sup>*</sup></html>|-|auto|-|
48|N12Measurements15LSpaceDataFieldE|C*ab (chroma)|C*ab|Lab/Luv|1|%1|C*ab|-|auto|-|
49|N12Measurements15LSpaceDataFieldE|h ab (hue)|h ab|Lab/Luv|1|%1|h ab|-|auto|-|
50|N12Measurements15LSpaceDataFieldE|C*uv (chroma)|C*uv|Lab/Luv|1|%1|C*uv|-|auto|-|
51|N12Measurements15LSpaceDataFieldE|h uv (hue)|h uv|Lab/Luv|1|%1|h uv|-|auto|-|
52|N12Measurements15LSpaceDataFieldE|s uv (saturation)|s uv|Lab/Luv|1|%1|s uv|-|auto|-|
53|N12Measurements15LSpaceDataFieldE|ΔE*ab|ΔE*ab|Lab/Luv|1|%1|ΔE*ab|-|auto|-|
54|N12Measurements15LSpaceDataFieldE|ΔH*ab|ΔH*ab|Lab/Luv|1|%1|ΔH*ab|-|auto|-|
55|N12Measurements15LSpaceDataFieldE|ΔE*uv|ΔE*uv|Lab/Luv|1|%1|ΔE*uv|-|auto|-|
56|N12Measurements15LSpaceDataFieldE|ΔH*uv|ΔH*uv|Lab/Luv|1|%1|ΔH*uv|-|auto|-|
57|N12Measurements17TemporalDataFieldE|Sampling Period (µsecs)|Sampling Period (µsecs)|Temporal|1000000||Sampling Period (µsecs)|-|auto|-|
58|N12Measurements17TemporalDataFieldE|Sampling Rate (KHz.)|Sampling Rate (KHz.)|Temporal|0.001||Sampling Rate (KHz.)|-|auto|-|
60|N12Measurements17TemporalDataFieldE|Flicker Frequency (Hz.)|Flicker Frequency (Hz.)|Temporal|1||Flicker Frequency (Hz.)|-|auto|-|
61|N12Measurements17TemporalDataFieldE|JEITA Flicker (Weighted Level) dB.|JEITA Flicker (Weighted Level) dB.|Temporal|1||<html><nobr>Weighted Flicker Level (dB.) also known as EIAJ or JEITA flicker level, ISO flicker</html>|-|auto|-|
62|N12Measurements17TemporalDataFieldE|Percent Flicker (%)|Percent Flicker (%)|Temporal|1||<html><nobr>Percent flicker = [(maximum - minimum)/(maximum + minimum)] x 100%</html>|-|auto|-|
63|N12Measurements17TemporalDataFieldE|Flicker Index|Flicker Index|Temporal|1||<html><nobr>Flicker Index = Area above Mean / Total Area</html>|-|auto|-|
64|N12Measurements17TemporalDataFieldE|FMA Flicker (Modulation) %|FMA Flicker (Modulation) %|Temporal|1||<html><nobr>Flicker Modulation Amplitude (FMA) = (V<sub>max</sub> - V<sub>min</sub>) / V<sub>max</sub> x 100%<br/><br/><i>For small modulation amplitudes (less than 13%)</i><br/>Flicker Modulation Amplitude (FMA) = V<sub>pp</sub> / V<sub>dc</sub> x 100% </html>|-|auto|-|
69|N12Measurements14GammaDataFieldE|Gamma (X)|γ(X)|Gamma|1||γ(X)|menu|auto|-|
70|N12Measurements14GammaDataFieldE|Gamma (Y)|γ(Y)|Gamma|1||γ(Y)|menu|auto|-|
71|N12Measurements14GammaDataFieldE|Gamma (Z)|γ(Z)|Gamma|1||γ(Z)|menu|auto|-|
72|N11Application27MeasurementNumericDataFieldE|Temperature (°C)|Temperature (°C)|Settings|1||Temperature (°C)|-|-|-|25.0
73|N11Application27MeasurementNumericDataFieldE|Temperature (°F)|Temperature (°F)|Settings|1||Temperature (°F)|-|-|-|77.0
74|N12Measurements38IntegratedRadiometricQuantityDataFieldE|Radiance (watts/sr/m²)|Radiance (watts/sr/m²)|Radiometry|1||Radiance (watts/sr/m²)|-|-|-|
75|N12Measurements34PhotonRadiometricQuantityDataFieldE|Photon Radiance (photons/sr/m²/sec)|Photon Radiance (photons/sr/m²/sec)|Radiometry|1||Photon Radiance (photons/sr/m²/sec)|-|-|-|
76|N12Measurements38IntegratedRadiometricQuantityDataFieldE|Irradiance (watts/m²)|Irradiance (watts/m²)|Radiometry|1||Irradiance (watts/m²)|-|-|-|
77|N12Measurements34PhotonRadiometricQuantityDataFieldE|Photon Irradiance (photons/m²/sec)|Photon Irradiance (photons/m²/sec)|Radiometry|1||Photon Irradiance (photons/m²/sec)|-|-|-|
78|N12Measurements38IntegratedRadiometricQuantityDataFieldE|Radiant Intensity (watts/sr)|Radiant Intensity (watts/sr)|Radiometry|1||Radiant Intensity (watts/sr)|-|-|-|
79|N12Measurements34PhotonRadiometricQuantityDataFieldE|Photon Radiant Intensity (photons/sr/sec)|Photon Radiant Intensity (photons/sr/sec)|Radiometry|1||Photon Radiant Intensity (photons/sr/sec)|-|-|-|
80|N12Measurements38IntegratedRadiometricQuantityDataFieldE|Radiant Flux (watts)|Radiant Flux (watts)|Radiometry|1||Radiant Flux (watts)|-|-|-|
81|N12Measurements34PhotonRadiometricQuantityDataFieldE|Photon Radiant Flux (photons/sec)|Photon Radiant Flux (photons/sec)|Radiometry|1||Photon Radiant Flux (photons/sec)|-|-|-|
82|N12Measurements19RadiometryDataFieldE|Rad. Transmittance (%)|Rad. Transmittance (%)|Radiometry|1|%1|<html><nobr>Radiometric Transmittance = </br><i>100 x Sample / Source %</i></html>|-|-|-|
83|N12Measurements19RadiometryDataFieldE|Rad. Reflectance (%)|Rad. Reflectance (%)|Radiometry|1|%1|<html><nobr>Radiometric Reflectance = </br><i>100 x Sample / Source %</i></html>|-|-|-|
84|N12Measurements19RadiometryDataFieldE|Rad. Absorptance (%)|Rad. Absorptance (%)|Radiometry|1|%1|<html><nobr>Radiometric Absorptance = (Source - Sample) / Source x 100%</html>|-|-|-|
85|N12Measurements19RadiometryDataFieldE|Rad. Optical Density (%)|Rad. Optical Density (%)|Radiometry|1|%1|<html><nobr>Radiometric Optical Density = log<sub>10</sub>(Sample / Source) x 100%</html>|-|-|-|
86|N12Measurements20ColorimetryDataFieldE|X (10°)|X (10°)|Colorimetry|1|%1|X (10°)|-|-|-|9.505e+01
87|N12Measurements20ColorimetryDataFieldE|Y (10°)|Y (10°)|Colorimetry|1|%1|Y (10°)|-|-|-|1.000e+02
88|N12Measurements20ColorimetryDataFieldE|Z (10°)|Z (10°)|Colorimetry|1|%1|Z (10°)|-|-|-|1.089e+02
89|N11Application27MeasurementNumericDataFieldE|x (10°)|x (10°)|Colorimetry|1|%1|<html><nobr>CIE x<sub>10</sub> = X<sub>10</sub> / (X<sub>10</sub> + Y<sub>10</sub> + Z<sub>10</sub>)</html>|-|-|-|0.3127
90|N11Application27MeasurementNumericDataFieldE|y (10°)|y (10°)|Colorimetry|1|%1|<html><nobr>CIE y<sub>10</sub> = Y<sub>10</sub> / (X<sub>10</sub> + Y<sub>10</sub> + Z<sub>10</sub>)</html>|-|-|-|0.3290
105|N12Measurements8CRIFieldE|CRI R<sub>a</sub>|CRI R<sub>a</sub>|Color Rendering Index|1||CRI R<sub>a</sub>|-|-|-|
106|N11Application24MeasurementTextDataFieldE|Speed|Speed|Settings|1||Speed|-|-|-|Normal
108|N11Application24MeasurementTextDataFieldE|Meter Emulation|Meter Emulation|Settings|1||Meter Emulation|-|-|-|
119|N12Measurements12RGBDataFieldE|R (8-bit)|R (8-bit)|Colorimetry|1||R (8-bit)|-|-|-|
120|N12Measurements12RGBDataFieldE|G (8-bit)|G (8-bit)|Colorimetry|1||G (8-bit)|-|-|-|
121|N12Measurements12RGBDataFieldE|B (8-bit)|B (8-bit)|Colorimetry|1||B (8-bit)|-|-|-|
122|N12Measurements12RGBDataFieldE|RGB (8-bit)|RGB (8-bit)|Colorimetry|1||RGB (8-bit)|-|-|-|
123|N12Measurements12RGBDataFieldE|R (16-bit)|R (16-bit)|Colorimetry|1||R (16-bit)|-|-|-|
124|N12Measurements12RGBDataFieldE|G (16-bit)|G (16-bit)|Colorimetry|1||G (16-bit)|-|-|-|
125|N12Measurements12RGBDataFieldE|B (16-bit)|B (16-bit)|Colorimetry|1||B (16-bit)|-|-|-|
126|N12Measurements12RGBDataFieldE|RGB (16-bit)|RGB (16-bit)|Colorimetry|1||RGB (16-bit)|-|-|-|
columns
0
1
2
3
4
5
7
106
8
10
72
73
108
11
12
13
14
15
16
17
18
74
75
76
77
78
79
80
81
26
27
28
86
87
88
29
30
89
90
31
32
33
34
35
36
37)lines";
// clang-format on

namespace {

// A colorimeter reading whose conditions a case sets.
class ScriptedConditionsReading : public Colorimeter::ColorimeterReading
{
public:
    // This overload ignores its argument and gives a default tristimulus, whatever the case has
    // scripted. The scripted value comes out of the overload that takes a
    // ColorMatchingFunctionType, further down.
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>) const override
    {
        return Spectrane::Tristimulus();
    }
    // Reports no peak: the value is 0 and the index -1. The index pointer is optional, so it is
    // tested before it is written through.
    int peakRawPixel(Colorimeter::PixelDataType, int *index) const override
    {
        if (index)
            *index = -1;
        return 0;
    }
    QByteArray serialNumber() const override { return serial; }
    QByteArray model() const override { return modelName; }
    Colorimeter::RangeMode rangeMode() const override { return rangeModeValue; }
    QString range() const override { return rangeText; }
    QString speed() const override { return speedText; }
    Colorimeter::ExposureMode exposureMode() const override { return exposureModeValue; }
    // The time is in seconds and is the same for every argument. The exposure field multiplies by
    // 1000, so 0.0125 here is shown as 12.5.
    double exposureTime(int) const override { return exposureSeconds; }
    short averageCount() const override { return averages; }
    Colorimeter::SyncMode syncMode() const override { return syncModeValue; }
    double syncFrequency() const override { return frequency; }
    double temperature(int) override { return celsius; }
    QStringList accessories() const override { return accessoryList; }
    QStringList filters() const override { return filterList; }
    Spectrane::PhotometricType accessoryPhotometricMode() const override { return photometricMode; }
    // The same value is returned for every colour matching function. That is why the expected
    // field list has identical numbers for the 2 degree and the 10 degree columns, for instance
    // 9.505e+01 for both X and X (10°).
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType) const override
    {
        return value;
    }
    using Colorimeter::ColorimeterReading::tristimulus;

    // These defaults are part of what the cases expect: the serial number, model, range, speed,
    // exposure and sync texts all appear in testModeFieldsBefore. Changing one of them here means
    // changing the expected lines as well.
    QByteArray serial = "12345";
    QByteArray modelName = "KV-610";
    // Manual range keeps the bare text "Low". In automatic mode the range field would add "
    // [Auto]" to it.
    Colorimeter::RangeMode rangeModeValue = Colorimeter::ManualRange;
    QString rangeText = QStringLiteral("Low");
    QString speedText = QStringLiteral("Normal");
    Colorimeter::ExposureMode exposureModeValue = Colorimeter::ManualExposure;
    double exposureSeconds = 0.0125;
    short averages = 1;
    // Automatic sync is what makes the default frequency of 60 read "60.00 [Auto]" in the field
    // list.
    Colorimeter::SyncMode syncModeValue = Colorimeter::AutomaticSync;
    double frequency = 60;
    double celsius = 25;
    QStringList accessoryList;
    QStringList filterList;
    Spectrane::PhotometricType photometricMode = -1;
    // Starts as a default tristimulus, so a case that checks colour or photometric numbers has to
    // set it before it asks for them.
    Spectrane::Tristimulus value;
};

// Wraps a reading as a standard measurement. Cases usually script the reading through a raw
// pointer first and then give it to an IReadingPtr, which owns it from that moment; the raw
// pointer must not be deleted.
Application::IMeasurementPtr testModeMeasurementOf(Meter::IReadingPtr const &reading)
{
    return Application::IMeasurementPtr(new Measurements::StandardMeasurement(reading));
}

// Each call makes a new measurement with the same content as the others, so the placement cases
// can tell two of them apart only by comparing the pointers.
Application::IMeasurementPtr testModePlainMeasurement()
{
    return testModeMeasurementOf(Meter::IReadingPtr(new ScriptedConditionsReading));
}

} // namespace

// Qt Test runs each private slot as a case, with init() before and cleanup() after it, and does so
// again for every data row, so no case sees the measurements or settings of another. A slot whose
// name ends in _data supplies the rows for the slot it is named after. The class sits in a source
// file and carries Q_OBJECT, which is why the generated moc file is included at the end.
class TestModeTest : public QObject
{
    Q_OBJECT

private:
    // The isolated home is made before the application and removed after it, so the application
    // has it for its whole life. The order of these members matches this: should a case end
    // without cleanup(), C++ destroys them from last to first.
    std::unique_ptr<IsolatedHome> m_home;
    // The optional lets one fixture object build and destroy an application for every case, in
    // place and at a chosen moment, instead of keeping one for the whole run.
    std::optional<Calibrator::CalibrationApplication> m_application;
    // Each action is stored with the id it was registered under, because unregistering asks for
    // both.
    QList<QPair<QAction *, QByteArray>> m_commands;

    // Usable from init() until cleanup() only. Outside that span the optional is empty, and
    // dereferencing it is undefined behaviour.
    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // Looks the action up in the action manager by id, so a case checks the very command that the
    // mode switches on and off.
    QAction *command(char const *id) { return application()->actionManager()->action(id); }

    // Gets the Data view through the IWorkspace base. The result is null when the view is of
    // another class, so a failed lookup shows up as a null pointer and not as a wrong cast.
    static Visualization::MeasurementsView *dataView(Calibrator::TestMode &mode)
    {
        return dynamic_cast<Visualization::MeasurementsView *>(
            static_cast<Application::IWorkspace &>(mode).view(QStringLiteral("Data"), 0));
    }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        // The calibration program registers both commands before it builds
        // its workspace.
        for (char const *id : { "Varnelle.File.Export", "Varnelle.File.Import" }) {
            // The fixture is the parent, but cleanup() deletes the action sooner. Deleting a
            // QObject takes it out of its parent's list of children, so it is not deleted a second
            // time with the fixture.
            auto *action = new QAction(QString::fromLatin1(id), this);
            application()->actionManager()->registerAction(action, id);
            m_commands.append(qMakePair(action, QByteArray(id)));
        }
    }

    // Undoes init() in reverse: the commands go while the action manager still exists, then the
    // application, then its home.
    void cleanup()
    {
        for (auto const &entry : qAsConst(m_commands)) {
            // The action is unregistered before it is deleted, so that the manager is not left
            // holding a pointer to a destroyed object.
            application()->actionManager()->unregisterAction(entry.first, entry.second);
            delete entry.first;
        }
        m_commands.clear();
        m_application.reset();
        m_home.reset();
    }

    // 95 fields under their own ids; 46 of them the model's columns, in the
    // published order with "Speed" before "Range"; ten visible at the start.
    void catalogue()
    {
        Calibrator::TestMode mode(application());
        QHash<int, Application::MeasurementDataFieldPtr> const fields = mode.dataFields();
        QCOMPARE(fields.size(), 95);
        // Ids from 0 to 126 make 127 numbers. The gaps are these 4, then 4 from 65 to 68, 14 from
        // 91 to 104 and 10 from 109 to 118, together 32, which leaves the 95 fields compared
        // above.
        QSet<int> unused { 6, 9, 59, 107 };
        for (int id = 65; id <= 68; ++id)
            unused.insert(id);
        for (int id = 91; id <= 104; ++id)
            unused.insert(id);
        for (int id = 109; id <= 118; ++id)
            unused.insert(id);
        // Walks the gaps as well as the used ids, so a field that turns up under an unused number
        // fails just as a missing one does. The lookup is made only after contains() has answered
        // yes, since value() would otherwise give a null pointer.
        for (int id = 0; id <= 126; ++id) {
            QCOMPARE(fields.contains(id), !unused.contains(id));
            if (fields.contains(id))
                QCOMPARE(fields.value(id)->id(), id);
        }

        // The degree sign and the superscript two are built from their code points, so the names
        // compared do not depend on how the compiler reads this source file.
        QString const degree = QString(QChar(0x00B0));
        QString const squared = QString(QChar(0x00B2));
        QStringList const expected {
            "Type", "Identifier", "Model", "Time Stamp", "Accessories", "Aperture",
            "Exposure (msecs.)", "Speed", "Range", "Sync (Hz.)", "Temperature (" + degree + "C)",
            "Temperature (" + degree + "F)", "Meter Emulation",
            "Luminance (cd/m" + squared + " = nits)", "Luminance (fL)", "Illuminance (lux)",
            "Illuminance (fc)", "Luminous Intensity (candelas)",
            "Luminous Intensity (millicandelas)", "Luminous Flux (lumens)",
            "Luminous Flux (candelas)", "Radiance (watts/sr/m" + squared + ")",
            "Photon Radiance (photons/sr/m" + squared + "/sec)",
            "Irradiance (watts/m" + squared + ")",
            // Photons per square metre per second, as the
            // other photon names write their units.
            "Photon Irradiance (photons/m" + squared + "/sec)", "Radiant Intensity (watts/sr)",
            "Photon Radiant Intensity (photons/sr/sec)", "Radiant Flux (watts)",
            "Photon Radiant Flux (photons/sec)", "X", "Y", "Z", "X (10" + degree + ")",
            "Y (10" + degree + ")", "Z (10" + degree + ")", "x", "y", "x (10" + degree + ")",
            "y (10" + degree + ")", "u", "v", "u'", "v'", "CCT", "MK-1", "uv Deviation"
        };
        // Taken from the model and not from the hash, because only the model's list has the column
        // order that is being checked.
        QList<Application::MeasurementDataFieldPtr> const columns = mode.model()->fields();
        QStringList names;
        QStringList visible;
        for (auto const &field : columns) {
            names << field->name();
            if (field->isVisible())
                visible << field->name();
        }
        QCOMPARE(names, expected);
        // The visible names were gathered while walking the columns, so this checks their order
        // along with their number. The two other temperature columns, MK-1 and uv Deviation, are
        // offered in the menu but start hidden.
        QCOMPARE(visible,
                 (QStringList { "Identifier", "Model", "Time Stamp", "x", "y", "u", "v", "u'", "v'",
                                "CCT" }));
        // The chromaticity temperatures are offered in the column menu here.
        for (int id : { FieldId::CCT, FieldId::ReciprocalCCT, FieldId::UVDeviation })
            QVERIFY(fields.value(id)->showInMenu());
        QCOMPARE(fields.value(FieldId::CCT)->format(),
                 QStringLiteral("%1 ") + degree + QStringLiteral("K"));
        // A header may differ from the field's name: the column named Identifier is headed ID, and
        // the one named Gamma (X) is headed with the Greek letter.
        QCOMPARE(fields.value(FieldId::Identifier)->headerText(), QStringLiteral("ID"));
        QCOMPARE(fields.value(FieldId::GammaX)->headerText(),
                 QString(QChar(0x03B3)) + QStringLiteral("(X)"));
        // U+00B5 is the micro sign. The Greek small mu, U+03BC, looks the same but would not
        // compare equal.
        QCOMPARE(fields.value(FieldId::SamplingPeriod)->name(),
                 QStringLiteral("Sampling Period (") + QChar(0x00B5) + QStringLiteral("secs)"));
        QCOMPARE(fields.value(FieldId::LuminanceNits)->tooltipText(),
                 "Luminance (cd/m" + squared + " = nits)<br/>Metric Units");
        QCOMPARE(fields.value(FieldId::Model)->tooltipText(), QStringLiteral("Model"));
        QCOMPARE(fields.value(FieldId::DepthOfModulation)->tooltipText(),
                 QStringLiteral("<html><nobr>Contrast Ratio = (Y<sub>L</sub> - Y<sub>D</sub>) / "
                                "(Y<sub>L</sub> + Y<sub>D</sub>) x 100%</html>"));
    }

    // Luminous intensity of 2.5 cd: 2500 in millicandelas (1 cd = 1000
    // mcd), 2.5 in candelas; the millicandela field, marked auto-show,
    // becomes visible with its first data, the candela one (not auto-show)
    // stays hidden.
    // The mode answers the mode and the workspace id with those parts of
    // itself; the calibration workspace casts its pages through the first.
    // The mode's fields by id and its columns in order, each as it is made
    // and shown. The expected lines were taken from the mode's own output
    // before its making moved into the shared row table: an equality check
    // that the move changed nothing, not an independent oracle.
    void fieldListUnchanged()
    {
        Calibrator::TestMode mode(application());
        QHash<int, Application::MeasurementDataFieldPtr> const fields = mode.dataFields();
        // QHash gives its keys in no fixed order, so they are sorted before the lines are built;
        // the expected text lists the fields by rising id.
        QList<int> ids = fields.keys();
        std::sort(ids.begin(), ids.end());
        auto *reading = new ScriptedConditionsReading;
        reading->value = Spectrane::Tristimulus(95.047, 100.0, 108.883);
        reading->accessoryList << QStringLiteral("Lens");
        Application::IMeasurementPtr const measurement
            = testModeMeasurementOf(Meter::IReadingPtr(reading));
        QStringList made;
        // Each line also spells the class of the field, so renaming a field class or its namespace
        // changes the line even when the column looks the same to the user.
        for (int id : qAsConst(ids))
            made << TestSupport::fieldDescription(*fields.value(id), measurement);
        // This line parts the two halves of the text, so the whole comes to 95 field lines, this
        // one, and 46 column ids: 142 lines.
        made << QStringLiteral("columns");
        for (Application::MeasurementDataFieldPtr const &column : mode.model()->fields())
            made << QString::number(column->id());
        // The text holds characters outside ASCII, such as the superscript two and the capital
        // delta, so it has to be read as UTF-8. The raw string ends without a line break, which is
        // why the split leaves no empty last line.
        QString const before = QString::fromUtf8(testModeFieldsBefore);
        QStringList const expected = before.split(QLatin1Char('\n'));
        // Goes only as far as the shorter list, so that a surplus or missing line cannot lead to
        // an index out of range and the first differing line is the one reported. The lengths are
        // compared afterwards, which catches lines missing at the end.
        for (int i = 0; i < qMin(made.size(), expected.size()); ++i)
            QCOMPARE(made.at(i), expected.at(i));
        QCOMPARE(made.size(), expected.size());
    }

    void answersTheModeAndWorkspaceIds()
    {
        // The ids are written out as text because a lookup by string, like the ones below, fails
        // silently with a null pointer when the id declared for an interface changes.
        QCOMPARE(QByteArray(qobject_interface_iid<Application::IMode *>()),
                 QByteArray("tesmira.application.IMode/1.0"));
        QCOMPARE(QByteArray(qobject_interface_iid<Application::IWorkspace *>()),
                 QByteArray("tesmira.application.IWorkspace/1.0"));
        Calibrator::TestMode mode(application());
        QObject *object = &mode;
        // The mode inherits from several classes, so its IMode part may lie at another address
        // than the QObject. The comparison with the static_cast shows that the lookup returns the
        // adjusted address and not just some non-null pointer.
        QCOMPARE(object->qt_metacast("tesmira.application.IMode/1.0"),
                 static_cast<void *>(static_cast<Application::IMode *>(&mode)));
        QCOMPARE(object->qt_metacast("tesmira.application.IWorkspace/1.0"),
                 static_cast<void *>(static_cast<Application::IWorkspace *>(&mode)));
        // A qobject_cast to an interface goes through the same lookup by id, so this checks the
        // form of the cast that ordinary code uses.
        QCOMPARE(qobject_cast<Application::IMode *>(object),
                 static_cast<Application::IMode *>(&mode));
    }

    void luminousIntensityUnitsAndAutoShow()
    {
        Calibrator::TestMode mode(application());
        auto *reading = new ScriptedConditionsReading;
        // Mode 2 makes the reading a luminous intensity, so the candela columns have a value for
        // it. It must be set before the fields are asked for their data.
        reading->photometricMode = 2;
        // The three values differ so that a column reading X or Z in place of Y would show. Y =
        // 2.5 gives 2.5 candelas and, times 1000, 2500 millicandelas.
        reading->value = Spectrane::Tristimulus(2.0, 2.5, 3.0);
        Application::IMeasurementPtr const measurement
            = testModeMeasurementOf(Meter::IReadingPtr(reading));
        // The hash is a copy, but its pointers lead to the mode's own fields, so the visibility
        // changed by addMeasurement() can be read through it later on.
        auto const fields = mode.dataFields();
        QCOMPARE(fields.value(FieldId::LuminousIntensityMillicandelas)
                     ->data(measurement, false)
                     .toDouble(),
                 2500.0);
        QCOMPARE(
            fields.value(FieldId::LuminousIntensityCandelas)->data(measurement, false).toDouble(),
            2.5);
        // Checked before the measurement is added. Had the column been visible from the start,
        // seeing it afterwards would say nothing about auto-show.
        QVERIFY(!fields.value(FieldId::LuminousIntensityMillicandelas)->isVisible());
        mode.addMeasurement(measurement);
        QVERIFY(fields.value(FieldId::LuminousIntensityMillicandelas)->isVisible());
        QVERIFY(!fields.value(FieldId::LuminousIntensityCandelas)->isVisible());
        // A second measurement shows nothing new.
        QVERIFY(!mode.autoShowFields(measurement));
    }

    // The enumerations travel as plain integers. As the row names tell, exposure mode 0 is
    // automatic and 1 manual, range mode 0 is automatic and 1 manual, and sync mode 0 is
    // automatic, 1 the user's and 3 PAL. Each row fills in every column, also those that the field
    // under test does not look at.
    void settingsFormatters_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("exposureMode");
        QTest::addColumn<int>("averages");
        QTest::addColumn<int>("rangeMode");
        QTest::addColumn<int>("syncMode");
        QTest::addColumn<bool>("formatted");
        // A QVariant because the answer may be a text, a number or nothing at all. Its type also
        // decides how settingsFormatters() compares the result.
        QTest::addColumn<QVariant>("expected");
        // 0.0125 s x 1000 = 12.5 ms.
        QTest::newRow("exposure averaged, automatic")
            << "exposure" << 0 << 4 << 1 << 0 << true << QVariant("12.5 x 4 [Auto]");
        // With a single frame the factor is left out, so the text is "12.5" and not "12.5 x 1".
        QTest::newRow("exposure one frame, manual")
            << "exposure" << 1 << 1 << 1 << 0 << true << QVariant("12.5");
        QTest::newRow("range automatic")
            << "range" << 1 << 1 << 0 << 0 << true << QVariant("Low [Auto]");
        QTest::newRow("range manual") << "range" << 1 << 1 << 1 << 0 << true << QVariant("Low");
        QTest::newRow("sync auto")
            << "sync" << 1 << 1 << 1 << 0 << true << QVariant("60.00 [Auto]");
        // Without formatting the two decimals go, but the mode's suffix stays, so even the plain
        // value is a text here. The user's own frequency has no suffix and therefore comes back as
        // a number in the next row.
        QTest::newRow("sync PAL plain")
            << "sync" << 1 << 1 << 1 << 3 << false << QVariant("60 [PAL]");
        QTest::newRow("sync user plain is a number")
            << "sync" << 1 << 1 << 1 << 1 << false << QVariant(60.0);
        QTest::newRow("sync user formatted")
            << "sync" << 1 << 1 << 1 << 1 << true << QVariant("60.00");
        // Mode 5 is none of the modes the field can show, and the answer is an invalid QVariant
        // instead of a frequency without its mode.
        QTest::newRow("sync unknown") << "sync" << 1 << 1 << 1 << 5 << true << QVariant();
        // 25 C = 25 x 9/5 + 32 = 77 F.
        QTest::newRow("fahrenheit text")
            << "fahrenheit" << 1 << 1 << 1 << 0 << true << QVariant("77.0");
        QTest::newRow("fahrenheit number")
            << "fahrenheit" << 1 << 1 << 1 << 0 << false << QVariant(77.0);
        QTest::newRow("centigrade text")
            << "centigrade" << 1 << 1 << 1 << 0 << true << QVariant("25.0");
    }

    void settingsFormatters()
    {
        QFETCH(QString, column);
        QFETCH(int, exposureMode);
        QFETCH(int, averages);
        QFETCH(int, rangeMode);
        QFETCH(int, syncMode);
        QFETCH(bool, formatted);
        QFETCH(QVariant, expected);
        Calibrator::TestMode mode(application());
        auto *reading = new ScriptedConditionsReading;
        // The integers are cast back to the enumerations without a range check, which is what lets
        // the row with sync mode 5 reach the formatter.
        reading->exposureModeValue = Colorimeter::ExposureMode(exposureMode);
        reading->averages = short(averages);
        reading->rangeModeValue = Colorimeter::RangeMode(rangeMode);
        reading->syncModeValue = Colorimeter::SyncMode(syncMode);
        Application::IMeasurementPtr const measurement
            = testModeMeasurementOf(Meter::IReadingPtr(reading));
        // Turns the row's short name into a field id. Any name not listed ends at the centigrade
        // field, so a row for another field needs a branch here.
        int const id = column == "exposure" ? FieldId::ExposureTime
            : column == "range"             ? FieldId::Range
            : column == "sync"              ? FieldId::Sync
            : column == "fahrenheit"        ? FieldId::TemperatureFahrenheit
                                            : FieldId::TemperatureCentigrade;
        QVariant const value = mode.dataFields().value(id)->data(measurement, formatted);
        // Validity comes first: it tells an absent value from an empty or zero one, which a
        // comparison after conversion might not.
        QCOMPARE(value.isValid(), expected.isValid());
        if (expected.type() == QVariant::Double) {
            QVERIFY(value.type() != QVariant::String);
            QCOMPARE(value.toDouble(), expected.toDouble());
        } else {
            QCOMPARE(value, expected);
        }
    }

    // Identity, type and accessories; a reading that is only a tristimulus
    // reading gives no settings, one without X, Y, Z no chromaticity.
    void identityAndMissingInterfaces()
    {
        using F = Measurements::MeasurementDataFormatter;
        auto *reading = new ScriptedConditionsReading;
        // The accessories and the filters are scripted apart but share one column. The text
        // expected below has the accessories first, in their own order, and the filter after them.
        reading->accessoryList = QStringList { "Objective", "Cosine" };
        reading->filterList = QStringList { "ND1" };
        Application::IMeasurementPtr const full
            = testModeMeasurementOf(Meter::IReadingPtr(reading));
        QCOMPARE(F::identifer(full, true, 1, QString()).toByteArray(), QByteArray("12345"));
        QCOMPARE(F::model(full, true, 1, QString()).toByteArray(), QByteArray("KV-610"));
        QCOMPARE(F::accessory(full, true, 1, QString()).toString(),
                 QStringLiteral("Objective, Cosine, ND1"));
        QCOMPARE(F::measurementType(full, true, 1, QString()).toString(),
                 QStringLiteral("Standard"));

        Application::IMeasurementPtr const tristimulusOnly
            = testModeMeasurementOf(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                Spectrane::Tristimulus(40, 50, 60), Spectrane::CIE1931_2Degree, QDateTime())));
        // A reading without these settings leaves the column empty, by an invalid QVariant, and
        // does not show a zero or a made-up text. The identifier still has an answer for the same
        // reading.
        QVERIFY(!F::range(tristimulusOnly, true, 1, QString()).isValid());
        QVERIFY(!F::temperatureInCentigrade(tristimulusOnly, true, 1, QString()).isValid());
        QVERIFY(F::identifer(tristimulusOnly, true, 1, QString()).isValid());
        // x = 40 / 150 = 0.2667 by hand.
        QCOMPARE(F::CIEx(tristimulusOnly, true, 1, QStringLiteral("%1")).toString(),
                 QStringLiteral("0.2667"));

        // Built from a single number, this reading knows its luminance but not X and Z. Without
        // them x and y cannot be worked out, nor the temperatures that depend on them.
        Application::IMeasurementPtr const luminanceOnly = testModeMeasurementOf(Meter::IReadingPtr(
            new Colorimeter::TristimulusReading(50.0, Spectrane::CIE1931_2Degree, QDateTime())));
        // The braces hold plain function pointers, which must all have one type for the loop to
        // compile. A formatter with another signature cannot join this list.
        for (auto formatter :
             { &F::CIEx, &F::CIEu, &F::k_CCT, &F::mk_CCT, &F::dev_CCT, &F::CIEx10Degree })
            QVERIFY(!formatter(luminanceOnly, true, 1, QStringLiteral("%1")).isValid());
        // A null measurement is a permitted argument here and gives an invalid value, so the
        // caller need not test for it first.
        QVERIFY(!F::model(Application::IMeasurementPtr(), true, 1, QString()).isValid());
    }

    // The type names; 3 and anything unlisted read "Custom".
    void measurementTypeNames()
    {
        using F = Measurements::MeasurementDataFormatter;
        // Stands for a measurement of any type by overriding type() alone. It holds no reading,
        // which is enough because the type name is the one thing asked of it.
        class TypedMeasurement : public Measurements::StandardMeasurement
        {
        public:
            explicit TypedMeasurement(int typeId)
                : m_type(typeId)
            { }
            Application::MeasurementTypeId type() const override
            {
                // The number is cast as it is, so a value that is no known type, like 42, can be
                // tried too.
                return Application::MeasurementTypeId(m_type);
            }

        private:
            int m_type;
        };
        QMap<int, QString> const names { { -1, "Project" },      { 0, "Standard" },
                                         { 1, "Transmittance" }, { 2, "Reflectance" },
                                         { 3, "Custom" },        { 4, "Optical Density" },
                                         { 5, "Contrast" },      { 6, "Lab" },
                                         { 7, "Luv" },           { 100, "Array" },
                                         { 101, "Gamma" },       { 42, "Custom" } };
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            Application::IMeasurementPtr const m(new TypedMeasurement(it.key()));
            QCOMPARE(F::measurementType(m, true, 1, QString()).toString(), it.value());
        }
    }

    // Correlated colour temperature of the equal-energy white (x = y = 1/3):
    // about 5455 K (published value 5454-5455 K), its mired 10^6/K.
    void colourTemperatureColumns()
    {
        Calibrator::TestMode mode(application());
        // Equal X, Y and Z give x = y = 100 / 300 = 1/3, whatever their common size.
        Application::IMeasurementPtr const white
            = testModeMeasurementOf(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                Spectrane::Tristimulus(100, 100, 100), Spectrane::CIE1931_2Degree, QDateTime())));
        auto const fields = mode.dataFields();
        double const kelvin = fields.value(FieldId::CCT)->data(white, false).toDouble();
        // The margin of 5 K accepts the small differences between the usual ways of computing a
        // correlated temperature while still catching a wrong formula. The message prints the
        // value reached, which a bare QVERIFY would not.
        QVERIFY2(qAbs(kelvin - 5455) < 5, qPrintable(QString::number(kelvin)));
        // The expected text is built from the plain value, rounded to whole kelvins, so this
        // checks the formatting alone and does not depend on the last digits of the computation.
        QCOMPARE(fields.value(FieldId::CCT)->data(white, true).toString(),
                 QString::number(qRound(kelvin)) + QStringLiteral(" ") + QChar(0x00B0)
                     + QStringLiteral("K"));
        double const mired = fields.value(FieldId::ReciprocalCCT)->data(white, false).toDouble();
        // For 5455 K this is 1000000 / 5455 = 183.3. The comparison uses the kelvin value the mode
        // itself gave, so it checks that the two columns agree with each other.
        QVERIFY(qAbs(mired - 1e6 / kelvin) < 0.1);
        QCOMPARE(fields.value(FieldId::ReciprocalCCT)->data(white, true).toString(),
                 QString::number(mired, 'f', 1));
        // Checks only that the text has a decimal part; the size of the deviation is not pinned
        // here.
        QVERIFY(fields.value(FieldId::UVDeviation)
                    ->data(white, true)
                    .toString()
                    .contains(QLatin1Char('.')));
    }

    // Insert mode 0 puts a capture first and 1 puts it last. The replace count matters only while
    // overwrite is on, which the last two rows show by having different counts and no effect from
    // them.
    void placement_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<int>("replaceCount");
        QTest::addColumn<int>("insertMode");
        QTest::addColumn<int>("preloaded");
        QTest::addColumn<int>("captures");
        // Positions: negative numbers are preloaded measurements (-1 the
        // first), positive ones captures (1 the first).
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("replace 1: one of the series stays")
            << true << 1 << 1 << 0 << 3 << QList<int> { 3 };
        // Capture 1 is inserted at the front, giving 1, -1, -2. Capture 2 then takes the place of
        // capture 1, and the preloaded two stay where they were.
        QTest::newRow("replace 1 keeps the position among others")
            << true << 1 << 0 << 2 << 2 << QList<int> { 2, -1, -2 };
        QTest::newRow("replace 3, insert last: capture 4 leaves 2, 3, 4")
            << true << 3 << 1 << 0 << 4 << QList<int> { 2, 3, 4 };
        // Each capture goes in front: 1, then 2, 1, then 3, 2, 1. Capture 4 pushes out 1, which is
        // the oldest though it stands last, so the age decides here and not the same end as in the
        // row above.
        QTest::newRow("replace 3, insert first: the oldest goes")
            << true << 3 << 0 << 0 << 4 << QList<int> { 4, 3, 2 };
        // The project already holds more than the count of 3 and is not cut down to it. Capture 1
        // removes -1 and capture 2 removes -2, one each, so the number stays at 5.
        QTest::newRow("replace 3 over 5: one out, one in")
            << true << 3 << 1 << 5 << 2 << QList<int> { -3, -4, -5, 1, 2 };
        QTest::newRow("no overwrite, first")
            << false << 1 << 0 << 1 << 3 << QList<int> { 3, 2, 1, -1 };
        QTest::newRow("no overwrite, last")
            << false << 3 << 1 << 1 << 3 << QList<int> { -1, 1, 2, 3 };
    }

    void placement()
    {
        QFETCH(bool, overwrite);
        QFETCH(int, replaceCount);
        QFETCH(int, insertMode);
        QFETCH(int, preloaded);
        QFETCH(int, captures);
        QFETCH(QList<int>, expected);
        Calibrator::TestMode mode(application());
        // Attached while the model is still empty, so that it follows every insertion and removal
        // and checks that the model's signals and row counts agree. In this mode a breach is
        // reported as a failure of the test case.
        QAbstractItemModelTester tester(mode.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Visualization::MeasurementsView *data = dataView(mode);
        QVERIFY(data);
        data->setOverwrite(overwrite);
        data->setReplaceMeasurementCount(replaceCount);
        data->setInsertMode(Visualization::InsertMode(insertMode));
        QList<Application::IMeasurementPtr> before;
        for (int i = 0; i < preloaded; ++i) {
            before << testModePlainMeasurement();
            // Goes straight to the project, past the placement rules, so these measurements are
            // part of the list without having been captured by the mode.
            mode.project()->addMeasurement(before.last());
        }
        QList<Application::IMeasurementPtr> taken;
        for (int i = 0; i < captures; ++i) {
            taken << testModePlainMeasurement();
            // Goes through the mode, which applies the Data view's settings at each capture. The
            // settings must therefore be made before this loop.
            mode.addMeasurement(taken.last());
        }
        QList<Application::IMeasurementPtr> wanted;
        // Both counts start from one, so -3 means before.at(2) and 1 means taken.at(0). Zero has
        // no meaning in the expected lists.
        for (int position : expected)
            wanted << (position < 0 ? before.at(-position - 1) : taken.at(position - 1));
        // The two lists are compared pointer by pointer. The measurements are alike in content, so
        // this is what shows which of them stayed and in which order.
        QCOMPARE(mode.project()->measurements(), wanted);
        QCOMPARE(mode.lastMeasurement(), taken.last());
        QVERIFY(mode.isModified());
        // The model follows the project, so a placement that changed one without the other would
        // show here.
        QCOMPARE(mode.model()->rowCount(), wanted.size());
    }

    // close() empties the project but keeps the last measurement: replace 1
    // then finds it no more and places by the insert mode.
    void closeThenReplaceOne()
    {
        Calibrator::TestMode mode(application());
        Visualization::MeasurementsView *data = dataView(mode);
        data->setOverwrite(true);
        data->setReplaceMeasurementCount(1);
        data->setInsertMode(Visualization::InsertAtEnd);
        Application::IMeasurementPtr const first = testModePlainMeasurement();
        // Makes this the mode's last measurement, the one that a replace count of 1 would swap out
        // at the next capture.
        mode.addMeasurement(first);
        mode.close();
        QVERIFY(!mode.isModified());
        QCOMPARE(mode.project()->count(), 0);
        QCOMPARE(mode.model()->rowCount(), 0);
        Application::IMeasurementPtr const other = testModePlainMeasurement();
        // Put into the project directly, so it is not the mode's last measurement. It has to
        // survive the next capture, and by coming before it in the result it also shows that the
        // insert mode decided the place.
        mode.project()->addMeasurement(other);
        Application::IMeasurementPtr const second = testModePlainMeasurement();
        mode.addMeasurement(second);
        QCOMPARE(mode.project()->measurements(),
                 (QList<Application::IMeasurementPtr> { other, second }));
    }

    // Mark for export follows the Data view for single measurements; lists
    // keep their own marks; nulls and empty lists change nothing.
    void exportMarksAndEmptyInput()
    {
        Calibrator::TestMode mode(application());
        dataView(mode)->setMarkForExport(false);
        Application::IMeasurementPtr const single = testModePlainMeasurement();
        // Set to the opposite of the Data view's setting, so that the change made by
        // addMeasurement() can be seen.
        single->setMarkForExport(true);
        mode.addMeasurement(single);
        QVERIFY(!single->markForExport());
        Application::IMeasurementPtr const listed = testModePlainMeasurement();
        listed->setMarkForExport(true);
        mode.close();
        // The view's setting is still off at this point, so a mark that survives shows that the
        // list path leaves it alone.
        mode.addMeasurements({ listed });
        QVERIFY(listed->markForExport());
        // Empties the project and clears the modified state, so that the two checks at the end
        // speak for the null and empty inputs alone.
        mode.close();
        mode.addMeasurement(Application::IMeasurementPtr());
        mode.addMeasurements({});
        mode.addReadings({ Meter::IReadingPtr() });
        mode.addReading(Meter::IReadingPtr(), QString());
        QVERIFY(!mode.isModified());
        QCOMPARE(mode.project()->count(), 0);
    }

    // A reading with no name is named by the measurement manager; a named
    // one keeps its name.
    void readingsBecomeNamedMeasurements()
    {
        Calibrator::TestMode mode(application());
        mode.addReading(Meter::IReadingPtr(new ScriptedConditionsReading),
                        QStringLiteral("Lamp A"));
        mode.addReading(Meter::IReadingPtr(new ScriptedConditionsReading), QString());
        QCOMPARE(mode.project()->count(), 2);
        QStringList names;
        // The names are looked for without regard to their order, which depends on the Data view's
        // insert mode, and this case does not set it.
        for (auto const &m : mode.project()->measurements())
            names << m->name();
        QVERIFY(names.contains(QStringLiteral("Lamp A")));
        // What remains is the name the manager gave. Only its presence is checked, not its
        // wording.
        names.removeAll(QStringLiteral("Lamp A"));
        QCOMPARE(names.size(), 1);
        QVERIFY(!names.first().isEmpty());
    }

    // Measurements handed over on another thread, through the mode's gate
    // as a capture hands its readings, are placed in the mode's thread, in
    // the order they were handed over.
    void measurementsFromCaptureThreads()
    {
        Calibrator::TestMode mode(application());
        // Appending makes the order in the project the order of arrival, so the final comparison
        // can use the list as it was sent.
        dataView(mode)->setInsertMode(Visualization::InsertAtEnd);
        QList<Application::IMeasurementPtr> sent;
        // Made before the thread starts, so the hand-over is the only thing the two threads do at
        // the same time.
        for (int i = 0; i < 200; ++i)
            sent << testModePlainMeasurement();
        QList<QThread *> placedOn;
        // The direct connection runs the lambda in whichever thread emits the signal, so it
        // records where the placing really happened. An automatic connection would be queued into
        // this object's thread and would report the main thread in every case.
        connect(
            mode.project().data(), &Application::MeasurementProject::added, this,
            [&placedOn]() { placedOn << QThread::currentThread(); }, Qt::DirectConnection);
        QThread *worker = QThread::create([&mode, &sent]() {
            // The inner lambda takes the pointer by value, because it may run after the loop has
            // moved on and even after the worker has ended. The copy also keeps the measurement
            // alive until it is placed.
            for (auto const &m : qAsConst(sent))
                mode.gate()->pass([&mode, m] { mode.addMeasurement(m); });
        });
        worker->start();
        // The main thread stands still here without running its event loop, so the worker has to
        // finish handing over without an answer from it. A hand-over that waited for the main
        // thread would run into the 10 second limit.
        QVERIFY(worker->wait(10000));
        delete worker;
        // Runs the event loop while it waits, which gives the main thread its chance to place what
        // the worker left for it. A plain comparison right after wait() could come too early.
        QTRY_COMPARE(mode.project()->count(), 200);
        QCOMPARE(mode.project()->measurements(), sent);
        QVERIFY(std::all_of(placedOn.cbegin(), placedOn.cend(),
                            [&mode](QThread *t) { return t == mode.thread(); }));
    }

    // The export command follows the view in front: on for Data, Spectrum
    // and Raw Pixels, off for CIE and Trend; the view actions switch pages.
    void viewsAndExportCommand()
    {
        Calibrator::TestMode mode(application());
        // The clicks below are sent to the tool buttons as a user's mouse would be, so the page is
        // given a size and shown first.
        mode.resize(900, 600);
        mode.show();
        QList<QAction *> const actions = mode.viewActions();
        QCOMPARE(actions.size(), 5);
        QStringList texts;
        for (QAction *action : actions) {
            texts << action->text();
            // An icon whose image cannot be found still exists but yields a null pixmap, so the
            // picture itself is requested. The message names the action at fault.
            QVERIFY2(!action->icon().pixmap(32).isNull(), qPrintable(action->text()));
        }
        QCOMPARE(texts, (QStringList { "Data", "CIE", "Spectrum", "Raw Pixels", "Trend" }));
        QCOMPARE(mode.viewStack()->currentIndex(), 0);
        QVERIFY(command("Varnelle.File.Export")->isEnabled());
        // Indexed like the views: Data, CIE, Spectrum, Raw Pixels, Trend. A view added or moved
        // changes this list and the texts above together.
        QList<bool> const exportable { true, false, true, true, false };
        // Page 0 is in front at the start, so beginning with 1 makes every click a real change of
        // page. The command goes off for CIE, on for Spectrum, stays on for Raw Pixels, goes off
        // for Trend and comes back on when Data returns.
        for (int index : { 1, 2, 3, 4, 0 }) {
            // The button is the one the tool bar made for the action, so the click takes the
            // user's whole path: button, action, page and command.
            auto *button = qobject_cast<QToolButton *>(
                mode.viewsToolBar()->widgetForAction(actions.at(index)));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(mode.viewStack()->currentIndex(), index);
            QVERIFY(actions.at(index)->isChecked());
            QCOMPARE(command("Varnelle.File.Export")->isEnabled(), exportable.at(index));
        }
        // Importing is refused with false, whichever view is in front.
        QVERIFY(!mode.fileImport());
        QCOMPARE(mode.identifier(), QByteArray("Calibration.Verification.Workspace"));
        QCOMPARE(mode.number(), int(Calibrator::CalibrationModeTest));
    }

    // Through the calibration workspace: Ctrl+R on the Test page captures
    // from the open KV-610 through the standard measurement type; the Data
    // view gets the measurement and the five views show it.
    void captureThroughTheWorkspace()
    {
        // Declared before the host, so that it is destroyed after it. The plugin is also
        // initialized before the host is built.
        Calibrator::CalibratorPlugin plugin;
        QVERIFY(plugin.initialize(*application(), QStringList(), nullptr));
        // The factory has to be loaded before addMeter() below asks for a meter by the name
        // KV-610.
        KVColorimeterFactory::LoadMeterFactory();
        Host host(application());
        host.show();
        // Qt delivers shortcuts such as Ctrl+2 and Ctrl+R only in the active window, so the case
        // asks for activation and waits for it before the first key is sent.
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QTest::keyClick(&host, Qt::Key_2, Qt::ControlModifier);
        // Checks what Ctrl+2 did: the current page must be the Test mode, or the cast gives null
        // and the case stops before using it.
        auto *mode = dynamic_cast<Calibrator::TestMode *>(host.workspace->currentMode());
        QVERIFY(mode);
        // With no meter selected there is nothing to capture from. Checked now so that the
        // opposite answer further down can be put down to the selected meter.
        QVERIFY(!mode->canCapture());

        // Gives out the serial number 12345, which the Identifier column has to show at the end.
        // It must outlive the meter's connection, as it is the other end of the channel.
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.listening);
        Meter::MeterPtr const meter = application()->meterManager()->addMeter(
            "KV-610", Meter::TcpChannel::create(kv.address()), false, true);
        QVERIFY(meter);
        QVERIFY(meter->open());
        // Selecting the meter is what reaches the mode: after it the page can capture and names
        // this meter as its own. Adding and opening alone are not checked to do so.
        application()->meterManager()->setSelectedMeter(meter);
        QVERIFY(mode->canCapture());
        QCOMPARE(mode->meter(), meter);

        QTest::keyClick(&host, Qt::Key_R, Qt::ControlModifier);
        // The capture runs while the event loop turns, so the result is awaited, for at most 20
        // seconds, and not read at once after the key.
        QTRY_VERIFY_WITH_TIMEOUT(mode->project()->count() == 1, 20000);
        QVERIFY(mode->isModified());
        Application::IMeasurementPtr const taken = mode->project()->measurements().first();
        // The number has come all the way from the simulated instrument through channel, reading
        // and measurement to the column, so this ties the captured data to that meter.
        QCOMPARE(mode->dataFields().value(FieldId::Identifier)->data(taken, true).toByteArray(),
                 QByteArray("12345"));
        screenshot(&host, QStringLiteral("mendora-testmode.png"));
        // Closed while the simulated instrument still exists; the local objects are destroyed only
        // when the case returns.
        meter->close();
    }

    // Repeated captures of the KV-900 at pause 0: every reading becomes a
    // measurement of the Test mode, placed in the main thread, in order.
    void repeatedCapturesAtPauseZero()
    {
        Calibrator::CalibratorPlugin plugin;
        QVERIFY(plugin.initialize(*application(), QStringList(), nullptr));
        VirtualColorimeterFactory::LoadMeterFactory();
        Host host(application());
        host.show();
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QTest::keyClick(&host, Qt::Key_2, Qt::ControlModifier);
        auto *mode = dynamic_cast<Calibrator::TestMode *>(host.workspace->currentMode());
        QVERIFY(mode);
        // Appending makes the order in the project the order in which the readings arrived, which
        // the numbers at the end rely on.
        dataView(*mode)->setInsertMode(Visualization::InsertAtEnd);
        // The channel is null because this meter comes from the virtual factory and has no
        // connection to open; open() has to succeed without one.
        Meter::MeterPtr const meter = application()->meterManager()->addMeter(
            "KV-900", Meter::IChannel::ChannelPtr(), false, true);
        QVERIFY(meter);
        QVERIFY(meter->open());
        application()->meterManager()->setSelectedMeter(meter);
        // No pause between captures, so the readings follow each other as closely as they can,
        // which puts the order of the hand-over to the test. Delay, repeat count and timer are all
        // set before the key starts the run.
        application()->meterManager()->setDelay(0.0);
        application()->meterManager()->setRepeat(25);
        application()->meterManager()->setTimerEnabled(true);
        QTest::keyClick(&host, Qt::Key_R, Qt::ControlModifier);
        // A single key press has to bring all 25 measurements. The wait runs the event loop, so
        // that they can be placed in the main thread meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(mode->project()->count(), 25, 30000);
        // Named by the running number of the capture: in capture order.
        QList<int> numbers;
        for (auto const &m : mode->project()->measurements()) {
            QString digits = m->name();
            // Cuts everything before the first digit, so a name such as "Lamp 7" leaves 7. A name
            // without digits leaves an empty text, which toInt() turns into 0, and two such names
            // in a row fail the check below.
            digits.remove(QRegularExpression(QStringLiteral("^\\D+")));
            numbers << digits.toInt();
        }
        // Each number is compared with the one before it, so the run may start anywhere. A lost,
        // doubled or swapped reading breaks the chain.
        for (int i = 1; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), numbers.at(i - 1) + 1);
        QCOMPARE(mode->model()->rowCount(), 25);
        // The timer is switched off and the meter closed before the case returns, so no further
        // capture starts while the host and the plugin are being destroyed.
        application()->meterManager()->setTimerEnabled(false);
        meter->close();
    }

    // The page leaves the calibration program's window free to be as small
    // as 640 x 480: its views (the CIE chart alone asks for 390 x 307) do not
    // set the smallest size of the workspace that holds the page.
    void pageFitsASmallWindow()
    {
        QWidget holder;
        auto *layout = new QVBoxLayout(&holder);
        // The holder is the page's parent and deletes it, so the page needs no delete of its own.
        // It is put in a layout because that is how its smallest size would press on the window
        // around it.
        auto *mode = new Calibrator::TestMode(application(), &holder);
        layout->addWidget(mode);
        holder.show();
        // Asked of the holder and not of the page, because the layout's answer is what a
        // surrounding window has to obey. It includes the layout's margins, so the limit of 100
        // leaves room for them.
        QSize const smallest = holder.minimumSizeHint();
        QVERIFY2(
            smallest.width() <= 100 && smallest.height() <= 100,
            qPrintable(QStringLiteral("%1 x %2").arg(smallest.width()).arg(smallest.height())));
        holder.resize(300, 200);
        // The page has to fill all that the margins leave, and so really shrink and not be cut
        // off. With margins of 9 on each side, 300 x 200 would leave 282 x 182; the real margins
        // are read from the layout because they depend on the style.
        QCOMPARE(mode->size(),
                 holder.contentsRect().marginsRemoved(layout->contentsMargins()).size());
    }
};

VISTREL_TEST(TestModeTest)
#include "tst_testmode.moc"

#include "pexarotesting.h"

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/views/editors/measurementdatafieldswidget.h>

#include <corvane/model/datafieldid.h>
#include <corvane/model/measurementdatafield.h>

#include <testsupport/fielddescription.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace Pexaro;

namespace FieldId = Application::DataFieldId;

// The field list as made before its making moved into the shared row
// table (see fieldListUnchanged).
// clang-format off
char const workspaceFieldsBefore[] = R"lines(0|N11Application24MeasurementTextDataFieldE|Type|Type|General|1||Type|-|-|-
1|N11Application24MeasurementTextDataFieldE|Identifier|ID|General|1||ID|menu|-|shown
2|N11Application24MeasurementTextDataFieldE|Model|Model|General|1||Model|menu|-|shown
3|N6Pexaro17DateTimeDataFieldE|Time Stamp|Date/Time|General|1||Date/Time|menu|-|shown
4|N11Application24MeasurementTextDataFieldE|Accessories|Accessories|Settings|1||Accessories|-|-|-
5|N11Application24MeasurementTextDataFieldE|Aperture|Aperture|Settings|1||Aperture|-|-|-
7|N11Application24MeasurementTextDataFieldE|Exposure (msecs.)|Exposure (msecs.)|Settings|1000||Exposure (msecs.)|-|-|-
106|N11Application24MeasurementTextDataFieldE|Speed|Speed|Settings|1||Speed|-|-|-
8|N11Application24MeasurementTextDataFieldE|Range|Range|Settings|1||Range|-|-|-
10|N11Application24MeasurementTextDataFieldE|Sync (Hz.)|Sync (Hz.)|Settings|1||Sync (Hz.)|-|-|-
72|N11Application27MeasurementNumericDataFieldE|Temperature (°C)|Temperature (°C)|Settings|1||Temperature (°C)|-|-|-
73|N11Application27MeasurementNumericDataFieldE|Temperature (°F)|Temperature (°F)|Settings|1||Temperature (°F)|-|-|-
108|N11Application24MeasurementTextDataFieldE|Meter Emulation|Meter Emulation|Settings|1||Meter Emulation|-|-|-
11|N6Pexaro28PhotometricQuantityDataFieldE|Luminance (cd/m² = nits)|Luminance (cd/m² = nits)|Photometry|1||Luminance (cd/m² = nits)<br/>Metric Units|menu|-|-
12|N6Pexaro28PhotometricQuantityDataFieldE|Luminance (fL)|Luminance (fL)|Photometry|0.29186400000000001||<html><nobr>Luminance (fL)<br/>English Units</html>|menu|auto|-
13|N6Pexaro28PhotometricQuantityDataFieldE|Illuminance (lux)|Illuminance (lux)|Photometry|1||Illuminance (lux)|menu|-|-
14|N6Pexaro28PhotometricQuantityDataFieldE|Illuminance (fc)|Illuminance (fc)|Photometry|0.092902999999999999||Illuminance (fc)|menu|auto|-
15|N6Pexaro28PhotometricQuantityDataFieldE|Luminous Intensity (candelas)|Luminous Intensity (candelas)|Photometry|1||Luminous Intensity (candelas)|menu|-|-
16|N6Pexaro28PhotometricQuantityDataFieldE|Luminous Intensity (millicandelas)|Luminous Intensity (millicandelas)|Photometry|1000||Luminous Intensity (millicandelas)|menu|auto|-
17|N6Pexaro28PhotometricQuantityDataFieldE|Luminous Flux (lumens)|Luminous Flux (lumens)|Photometry|1||Luminous Flux (lumens)|menu|-|-
18|N6Pexaro28PhotometricQuantityDataFieldE|Luminous Flux (candelas)|Luminous Flux (candelas)|Photometry|1||Luminous Flux (candelas)|menu|auto|-
74|N6Pexaro38IntegratedRadiometricQuantityDataFieldE|Radiance (watts/sr/m²)|Radiance (watts/sr/m²)|Radiometry|1||Radiance (watts/sr/m²)|-|-|-
75|N6Pexaro34PhotonRadiometricQuantityDataFieldE|Photon Radiance (photons/sr/m²/sec)|Photon Radiance (photons/sr/m²/sec)|Radiometry|1||Photon Radiance (photons/sr/m²/sec)|-|-|-
76|N6Pexaro38IntegratedRadiometricQuantityDataFieldE|Irradiance (watts/m²)|Irradiance (watts/m²)|Radiometry|1||Irradiance (watts/m²)|-|-|-
77|N6Pexaro34PhotonRadiometricQuantityDataFieldE|Photon Irradiance (photons/m²/sec)|Photon Irradiance (photons/m²/sec)|Radiometry|1||Photon Irradiance (photons/m²/sec)|-|-|-
78|N6Pexaro38IntegratedRadiometricQuantityDataFieldE|Radiant Intensity (watts/sr)|Radiant Intensity (watts/sr)|Radiometry|1||Radiant Intensity (watts/sr)|-|-|-
79|N6Pexaro34PhotonRadiometricQuantityDataFieldE|Photon Radiant Intensity (photons/sr/sec)|Photon Radiant Intensity (photons/sr/sec)|Radiometry|1||Photon Radiant Intensity (photons/sr/sec)|-|-|-
80|N6Pexaro38IntegratedRadiometricQuantityDataFieldE|Radiant Flux (watts)|Radiant Flux (watts)|Radiometry|1||Radiant Flux (watts)|-|-|-
81|N6Pexaro34PhotonRadiometricQuantityDataFieldE|Photon Radiant Flux (photons/sec)|Photon Radiant Flux (photons/sec)|Radiometry|1||Photon Radiant Flux (photons/sec)|-|-|-
19|N6Pexaro19PhotometryDataFieldE|Pho. Transmittance (%)|Pho. Transmittance (%)|Photometry|1|%1|<html><nobr>Photometric Transmittance = </br><i>100 x Sample / Source %</i></html>|-|auto|-
82|N6Pexaro19RadiometryDataFieldE|Rad. Transmittance (%)|Rad. Transmittance (%)|Radiometry|1|%1|<html><nobr>Radiometric Transmittance = </br><i>100 x Sample / Source %</i></html>|-|-|-
20|N6Pexaro19PhotometryDataFieldE|Pho. Reflectance (%)|Pho. Reflectance (%)|Photometry|1|%1|<html><nobr>Photometric Reflectance = </br><i>100 x Sample / Source %</i></html>|-|auto|-
83|N6Pexaro19RadiometryDataFieldE|Rad. Reflectance (%)|Rad. Reflectance (%)|Radiometry|1|%1|<html><nobr>Radiometric Reflectance = </br><i>100 x Sample / Source %</i></html>|-|-|-
21|N6Pexaro19PhotometryDataFieldE|Pho. Absorptance (%)|Pho. Absorptance (%)|Photometry|1|%1|<html><nobr>Photometric Absorptance = (Source - Sample) / Source x 100%</html>|-|auto|-
84|N6Pexaro19RadiometryDataFieldE|Rad. Absorptance (%)|Rad. Absorptance (%)|Radiometry|1|%1|<html><nobr>Radiometric Absorptance = (Source - Sample) / Source x 100%</html>|-|-|-
22|N6Pexaro19PhotometryDataFieldE|Pho. Optical Density (%)|Pho. Optical Density (%)|Photometry|1|%1|<html><nobr>Photometric Optical Density = log<sub>10</sub>(Source / Sample)</html>|-|auto|-
85|N6Pexaro19RadiometryDataFieldE|Rad. Optical Density (%)|Rad. Optical Density (%)|Radiometry|1|%1|<html><nobr>Radiometric Optical Density = log<sub>10</sub>(Source / Sample)</html>|-|-|-
23|N6Pexaro13ContrastFieldE|Contrast Ratio|Contrast Ratio|Contrast|1|%1|<html><nobr>Contrast Ratio = Y<sub>L</sub>/Y<sub>D</sub>|-|auto|-
24|N6Pexaro13ContrastFieldE|Raster Modulation (%)|Raster Modulation (%)|Contrast|1|%1|<html><nobr>Raster Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / Y<sub>L</sub> x 100%</html>|-|auto|-
25|N6Pexaro13ContrastFieldE|Depth of Modulation (%)|Depth of Modulation (%)|Contrast|1|%1|<html><nobr>Depth of Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / (Y<sub>L</sub> + Y<sub>D</sub>) x 100%</html>|-|auto|-
26|N6Pexaro20TristimulusDataFieldE|X|X|Colorimetry|1||X|-|-|-
27|N6Pexaro20TristimulusDataFieldE|Y|Y|Colorimetry|1||Y|-|-|-
28|N6Pexaro20TristimulusDataFieldE|Z|Z|Colorimetry|1||Z|-|-|-
86|N6Pexaro20TristimulusDataFieldE|X (10°)|X (10°)|Colorimetry|1|%1|X (10°)|-|-|-
87|N6Pexaro20TristimulusDataFieldE|Y (10°)|Y (10°)|Colorimetry|1|%1|Y (10°)|-|-|-
88|N6Pexaro20TristimulusDataFieldE|Z (10°)|Z (10°)|Colorimetry|1|%1|Z (10°)|-|-|-
29|N6Pexaro12CIEDataFieldE|x|x|Colorimetry|1|%1|<html><nobr>CIE x = X / (X + Y + Z)</html>|menu|-|shown
30|N6Pexaro12CIEDataFieldE|y|y|Colorimetry|1|%1|<html><nobr>CIE y = Y / (X + Y + Z)</html>|menu|-|shown
89|N6Pexaro12CIEDataFieldE|x (10°)|x (10°)|Colorimetry|1|%1|<html><nobr>CIE x<sub>10</sub> = X<sub>10</sub> / (X<sub>10</sub> + Y<sub>10</sub> + Z<sub>10</sub>)</html>|-|-|-
90|N6Pexaro12CIEDataFieldE|y (10°)|y (10°)|Colorimetry|1|%1|<html><nobr>CIE y<sub>10</sub> = Y<sub>10</sub> / (X<sub>10</sub> + Y<sub>10</sub> + Z<sub>10</sub>)</html>|-|-|-
31|N6Pexaro12CIEDataFieldE|u|u|Colorimetry|1|%1|<html><nobr>CIE u = (4.0 * X) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE u = u'</html>|menu|-|shown
32|N6Pexaro12CIEDataFieldE|v|v|Colorimetry|1|%1|<html><nobr>CIE v = (6.0 * Y) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE v = 2/3v'</html>|menu|-|shown
33|N6Pexaro12CIEDataFieldE|u'|u'|Colorimetry|1|%1|<html><nobr>CIE u' = (4.0 * X) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE u' = u</html>|menu|-|shown
34|N6Pexaro12CIEDataFieldE|v'|v'|Colorimetry|1|%1|<html><nobr>CIE v' = (9.0 * Y) /[X + (15.0 * Y) + (3.0 * Z)]<br/>CIE v' = 3/2 v</html></html>|menu|-|shown
35|N6Pexaro12CCTDataFieldE|CCT|CCT|Colorimetry|1|%1 °K|CCT|-|-|shown
36|N6Pexaro12CCTDataFieldE|MK-1|MK-1|Colorimetry|1|%1|MK-1|-|-|-
37|N6Pexaro12CCTDataFieldE|uv Deviation|uv Deviation|Colorimetry|1|%1|uv Deviation|-|-|-
38|N6Pexaro12RGBDataFieldE|R|R|Colorimetry|1||R|-|auto|-
39|N6Pexaro12RGBDataFieldE|G|G|Colorimetry|1||G|-|auto|-
40|N6Pexaro12RGBDataFieldE|B|B|Colorimetry|1||B|-|auto|-
119|N6Pexaro12RGBDataFieldE|R (8-bit)|R (8-bit)|Colorimetry|1||R (8-bit)|-|-|-
120|N6Pexaro12RGBDataFieldE|G (8-bit)|G (8-bit)|Colorimetry|1||G (8-bit)|-|-|-
121|N6Pexaro12RGBDataFieldE|B (8-bit)|B (8-bit)|Colorimetry|1||B (8-bit)|-|-|-
123|N6Pexaro12RGBDataFieldE|R (16-bit)|R (16-bit)|Colorimetry|1||R (16-bit)|-|-|-
124|N6Pexaro12RGBDataFieldE|G (16-bit)|G (16-bit)|Colorimetry|1||G (16-bit)|-|-|-
125|N6Pexaro12RGBDataFieldE|B (16-bit)|B (16-bit)|Colorimetry|1||B (16-bit)|-|-|-
41|N6Pexaro27DominantWavelengthDataFieldE|Dominant Wavelength (nm.)|Dominant Wavelength (nm.)|Colorimetry|1||Dominant Wavelength<hr><div align='left'><b>Reference:</b><br/><font color='#999' size='+1'></font><br/><i>x=</i> <b>0.0000</b><br/><i>y=</i> <b>0.0000</b></div>|menu|auto|-
42|N6Pexaro27DominantWavelengthDataFieldE|Purity (%)|Purity (%)|Colorimetry|1||Purity (%)|-|-|-
105|N6Pexaro8CRIFieldE|CRI R<sub>a</sub>|CRI R<sub>a</sub>|Color Rendering Index|1||CRI R<sub>a</sub>|-|-|-
57|N6Pexaro17TemporalDataFieldE|Sampling Period (µsecs)|Sampling Period (µsecs)|Temporal|1000000||Sampling Period (µsecs)|-|auto|-
58|N6Pexaro17TemporalDataFieldE|Sampling Rate (KHz.)|Sampling Rate (KHz.)|Temporal|0.001||Sampling Rate (KHz.)|-|auto|-
60|N6Pexaro17TemporalDataFieldE|Flicker Frequency (Hz.)|Flicker Frequency (Hz.)|Temporal|1||Flicker Frequency (Hz.)|-|auto|-
61|N6Pexaro17TemporalDataFieldE|JEITA Flicker (Weighted Level) dB.|JEITA Flicker (Weighted Level) dB.|Temporal|1||<html><nobr>Weighted Flicker Level (dB.) also known as EIAJ or JEITA flicker level, ISO flicker</html>|-|auto|-
64|N6Pexaro17TemporalDataFieldE|FMA Flicker (Modulation) %|FMA Flicker (Modulation) %|Temporal|1||<html><nobr>Flicker Modulation Amplitude (FMA) = (V<sub>max</sub> - V<sub>min</sub>) / V<sub>max</sub> x 100%<br/><br/><i>For small modulation amplitudes (less than 13%)</i><br/>Flicker Modulation Amplitude (FMA) = V<sub>pp</sub> / V<sub>dc</sub> x 100% </html>|-|auto|-
62|N6Pexaro17TemporalDataFieldE|Percent Flicker (%)|Percent Flicker (%)|Temporal|1||<html><nobr>Percent flicker = [(maximum - minimum)/(maximum + minimum)] x 100%</html>|-|auto|-
63|N6Pexaro17TemporalDataFieldE|Flicker Index|Flicker Index|Temporal|1||<html><nobr>Flicker Index = Area above Mean / Total Area</html>|-|auto|-
43|N6Pexaro15LSpaceDataFieldE|L*|L*|Lab/Luv|1|%1|<html><nobr>L<sup>*</sup></html>|-|auto|-
44|N6Pexaro15LSpaceDataFieldE|a*|a*|Lab/Luv|1|%1|<html><nobr>a<sup>*</sup></html>|-|auto|-
45|N6Pexaro15LSpaceDataFieldE|b*|b*|Lab/Luv|1|%1|<html><nobr>b<sup>*</sup></html>|-|auto|-
46|N6Pexaro15LSpaceDataFieldE|u*|u*|Lab/Luv|1|%1|<html><nobr>u<sup>*</sup></html>|-|auto|-
47|N6Pexaro15LSpaceDataFieldE|v*|v*|Lab/Luv|1|%1|<html><nobr>v<sup>*</sup></html>|-|auto|-
48|N6Pexaro15LSpaceDataFieldE|C*ab (chroma)|C*ab|Lab/Luv|1|%1|C*ab|-|auto|-
49|N6Pexaro15LSpaceDataFieldE|h ab (hue)|h ab|Lab/Luv|1|%1|h ab|-|auto|-
50|N6Pexaro15LSpaceDataFieldE|C*uv (chroma)|C*uv|Lab/Luv|1|%1|C*uv|-|auto|-
51|N6Pexaro15LSpaceDataFieldE|h uv (hue)|h uv|Lab/Luv|1|%1|h uv|-|auto|-
52|N6Pexaro15LSpaceDataFieldE|s uv (saturation)|s uv|Lab/Luv|1|%1|s uv|-|auto|-
53|N6Pexaro15LSpaceDataFieldE|ΔE*ab|ΔE*ab|Lab/Luv|1|%1|ΔE*ab|-|auto|-
54|N6Pexaro15LSpaceDataFieldE|ΔH*ab|ΔH*ab|Lab/Luv|1|%1|ΔH*ab|-|auto|-
55|N6Pexaro15LSpaceDataFieldE|ΔE*uv|ΔE*uv|Lab/Luv|1|%1|ΔE*uv|-|auto|-
56|N6Pexaro15LSpaceDataFieldE|ΔH*uv|ΔH*uv|Lab/Luv|1|%1|ΔH*uv|-|auto|-
69|N6Pexaro14GammaDataFieldE|Gamma (X)|γ(X)|Gamma|1||γ(X)|menu|auto|-
70|N6Pexaro14GammaDataFieldE|Gamma (Y)|γ(Y)|Gamma|1||γ(Y)|menu|auto|-
71|N6Pexaro14GammaDataFieldE|Gamma (Z)|γ(Z)|Gamma|1||γ(Z)|menu|auto|-
not columns
122|N6Pexaro12RGBDataFieldE|RGB (8-bit)|RGB (8-bit)|Colorimetry|1||RGB (8-bit)|-|-|-
126|N6Pexaro12RGBDataFieldE|RGB (16-bit)|RGB (16-bit)|Colorimetry|1||RGB (16-bit)|-|-|-)lines";
// clang-format on

namespace {

QStringList shownNames(QAbstractItemModel const *model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

} // namespace

// The Columns editor over the workspace's catalogue.
class TestColumns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    // The workspace's columns in order and the two fields that are not
    // columns, each as it is made and shown. The expected lines were taken
    // from the workspace's own output before its making moved into the
    // shared row table: an equality check that the move changed nothing,
    // not an independent oracle.
    void fieldListUnchanged()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QStringList made;
        for (auto const &column : workspace.fields())
            made << TestSupport::fieldDescription(*column);
        made << QStringLiteral("not columns");
        for (int id : { FieldId::RGB8Bit, FieldId::RGB16Bit })
            made << TestSupport::fieldDescription(*workspace.field(id));
        QString const before = QString::fromUtf8(workspaceFieldsBefore);
        QStringList const expected = before.split(QLatin1Char('\n'));
        for (int i = 0; i < qMin(made.size(), expected.size()); ++i)
            QCOMPARE(made.at(i), expected.at(i));
        QCOMPARE(made.size(), expected.size());
    }

    void filterKeepsNameOrGroupMatches()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        MeasurementDataFieldsWidget editor;
        QAbstractItemModelTester tester(editor.filterModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        editor.setFields(workspace.fields());
        editor.show();
        QCOMPARE(editor.filterModel()->rowCount(), 93);
        auto *filter = editor.findChild<QLineEdit *>(QStringLiteral("lineEditFilter"));
        QTest::keyClicks(filter, QStringLiteral("LUM"));
        QStringList const lum = shownNames(editor.filterModel());
        QVERIFY(lum.contains(workspace.field(FieldId::LuminanceNits)->name()));
        QVERIFY(lum.contains(QStringLiteral("Luminous Flux (lumens)")));
        for (QString const &name : lum)
            QVERIFY2(name.contains(QStringLiteral("lum"), Qt::CaseInsensitive), qPrintable(name));
        filter->setText(QStringLiteral("*"));
        QCOMPARE(shownNames(editor.filterModel()),
                 QStringList({ "L*", "a*", "b*", "u*", "v*", "C*ab (chroma)", "C*uv (chroma)",
                               QString::fromUtf8("ΔE*ab"), QString::fromUtf8("ΔH*ab"),
                               QString::fromUtf8("ΔE*uv"), QString::fromUtf8("ΔH*uv") }));
        filter->setText(QStringLiteral("photometry"));
        QCOMPARE(editor.filterModel()->rowCount(), 12);
    }

    void tickingShowsRowsAndColumns()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QList<Application::MeasurementDataFieldPtr> const fields = workspace.fields();
        QStandardItemModel data(2, fields.size());
        QTreeView tree;
        tree.setModel(&data);
        MeasurementDataFieldsWidget editor;
        editor.setFields(fields);
        editor.setView(&tree);
        editor.show();
        // Filtered down to one row, the field keeps its own column.
        editor.findChild<QLineEdit *>(QStringLiteral("lineEditFilter"))
            ->setText(QStringLiteral("Purity"));
        QCOMPARE(editor.filterModel()->rowCount(), 1);
        auto *list = editor.findChild<QListView *>(QStringLiteral("columnListView"));
        list->setCurrentIndex(editor.filterModel()->index(0, 0));
        QCOMPARE(editor.currentField(), workspace.field(FieldId::Purity));
        auto *visible = editor.findChild<QCheckBox *>(QStringLiteral("checkBoxVisible"));
        QVERIFY(!visible->isChecked());
        visible->click();
        QVERIFY(workspace.field(FieldId::Purity)->isVisible());
        int const column = fields.indexOf(workspace.field(FieldId::Purity));
        QVERIFY(!tree.isColumnHidden(column));
        QCOMPARE(editor.filterModel()->index(0, 0).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
        // Unticking in the list hides it again.
        editor.filterModel()->setData(editor.filterModel()->index(0, 0), Qt::Unchecked,
                                      Qt::CheckStateRole);
        QVERIFY(!workspace.field(FieldId::Purity)->isVisible());
        QVERIFY(tree.isColumnHidden(column));
        QVERIFY(!visible->isChecked());
        // An empty selection disables the settings.
        list->selectionModel()->clearSelection();
        QVERIFY(!editor.findChild<QWidget *>(QStringLiteral("widgetSettings"))->isEnabled());
    }

    void formatsFollowTheFieldType()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        MeasurementDataFieldsWidget editor;
        auto *combo = editor.findChild<QComboBox *>(QStringLiteral("comboBoxFormat"));
        editor.setCurrentField(workspace.field(FieldId::TimeStamp));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, QStringList({ "Default", "Date/Time", "Time/Date", "Date", "Time" }));
        combo->setCurrentIndex(3);
        QCOMPARE(workspace.field(FieldId::TimeStamp)->formatStyle(), Application::DateFormat);
        editor.setCurrentField(workspace.field(FieldId::LuminanceFootLamberts));
        QCOMPARE(combo->count(), 3);
        QVERIFY(combo->isEnabled());
        combo->setCurrentIndex(1);
        QCOMPARE(workspace.field(FieldId::LuminanceFootLamberts)->formatStyle(),
                 Application::DecimalNotationFormat);
        editor.setCurrentField(workspace.field(FieldId::Identifier));
        QCOMPARE(combo->count(), 1);
        QVERIFY(!combo->isEnabled());
    }
};

VISTREL_TEST(TestColumns)
#include "tst_columns.moc"

#pragma once

// The fixture of the correction-factors plug-in's tests: archives of the
// driver's fixture images on disk, correction-factor sets and archives made
// for one case, an application with or without the host's commands, the
// dialogs answered through their seam, an INI reader of the tests' own and
// screenshots.

#include "archivefixture.h"

#include <testsupport/messageboxanswers.h>
#include <utils/dialogs/dialogseam.h>

#include <colorimeter/icolorimeterarchive.h>
#include <colorimeter/icorrectionfactors.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/applicationservices.h>
#include <corvane/workspace/workspacemanager.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <QDir>
#include <QList>
#include <QMap>
#include <QPair>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace Tovani {
class KVArchive;
}

namespace AmendisTesting {

// The archive password the driver uses by default.
extern char const *const Password;

QSharedPointer<Tovani::KVArchive> newArchive();
// Writes the files as a packed archive at path (a zip with one protected
// entry per image); false when it could not.
bool writeArchive(QString const &path, ArchiveFixture::Files const &files);
// A packed archive of meter 610/SN42 (three accessory positions, two of them
// filled, two apertures, one filled) at folder/610SN42.archive; its path.
QString fixtureArchive(QString const &folder);
QByteArray readFile(QString const &path);

// An INI text read by the tests' own rules: "[name]" heads a section,
// "key=value" lines follow; quoted values lose their quotes, \n, \r, \t,
// \\, \" and \xHHHH escapes are undone. A line that is neither is an error.
struct IniSection
{
    QString name;
    QList<QPair<QString, QString>> keys;
    QString value(QString const &key) const;
    bool has(QString const &key) const;
};
struct IniText
{
    QList<IniSection> sections;
    QStringList errors;
    IniSection const *section(QString const &name) const;
    QStringList names() const;
};
IniText readIni(QString const &text);

// Records the message boxes shown and answers them through a
// MessageBoxAnswers: questions with the answers set up (No when none is
// left). Installed for the life of the object.
class Dialogs
{
public:
    struct Shown
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };
    TestSupport::MessageBoxAnswers boxes { TestSupport::MessageBoxAnswers::Declined,
                                           TestSupport::MessageBoxAnswers::ShowOpened };
    // The questions (boxes with Yes) and the messages (the other boxes)
    // shown, first to last.
    QList<Shown> questions() const { return shown(true); }
    QList<Shown> messages() const { return shown(false); }

private:
    QList<Shown> shown(bool questions) const;
};

// An application object as a host gives it: action, meter and workspace
// managers, and the host's commands for the modes when asked.
class TestApplication : public Application::ApplicationServices
{
public:
    TestApplication()
    {
        hold(std::make_unique<Application::ActionManager>());
        hold(std::make_unique<Application::MeterManager>(this));
        hold(std::make_unique<Application::WorkspaceManager>());
    }
};

// Correction-factor sets of every kind, made for a case: plain values in
// memory, a source to load from, counters of what was called.
struct SetCalls
{
    int loads = 0;
    int resets = 0;
    int saves = 0;
    QString savedTo;
};

template<typename Interface> class CountingSet : public Interface
{
public:
    bool reset() override
    {
        ++calls.resets;
        restoreDefaults();
        this->setModified(true);
        return answer;
    }
    bool load() override
    {
        ++calls.loads;
        reload();
        this->setModified(false);
        return answer;
    }
    Meter::CorrectionSaveOutcome save(QDir const &folder) override
    {
        ++calls.saves;
        calls.savedTo = folder.path();
        if (!answer)
            return Meter::CorrectionSaveOutcome::failed(failure, changedBeforeFailure);
        this->setModified(false);
        return Meter::CorrectionSaveOutcome::saved();
    }

    SetCalls calls;
    bool answer = true; // what reset, load and save answer
    // What a save that fails gives as its cause and the images it changed.
    QString failure;
    QStringList changedBeforeFailure;

protected:
    virtual void reload() = 0;
    virtual void restoreDefaults() = 0;
};

// A list set: photometric factors with names, held and as loaded.
class PhotometricSet : public CountingSet<Colorimeter::IPhotometricCorrectionFactors>
{
public:
    explicit PhotometricSet(QList<double> source, QStringList names = {});
    short factorCount() const override { return short(values.size()); }
    QString factorName(short index) const override { return names.value(index); }
    double photometricFactor(short index) const override { return values.value(index, 1.0); }
    void setPhotometricFactor(short index, double factor) override;

    QList<double> source; // what load() reads
    QList<double> values;
    QStringList names;

protected:
    void reload() override { values = source; }
    void restoreDefaults() override;
};

class ChromaticitySet : public CountingSet<Colorimeter::IChromaticityCorrectionFactors>
{
public:
    explicit ChromaticitySet(QList<Spectrane::XYZ> source);
    short factorCount() const override { return short(values.size()); }
    QString factorName(short index) const override;
    Spectrane::XYZ chromaticityFactor(short index) const override;
    void setChromaticityFactor(short index, Spectrane::XYZ const &factor) override;

    QList<Spectrane::XYZ> source;
    QList<Spectrane::XYZ> values;
    QList<Spectrane::XYZ> written; // every value given to the setter

protected:
    void reload() override { values = source; }
    void restoreDefaults() override;
};

// Dark offsets by range, filter type and offset kind.
class DarkSet : public CountingSet<Colorimeter::IDarkCorrectionFactors>
{
public:
    DarkSet(short ranges, QList<Colorimeter::FilterType> filters, short offsets);
    short rangeCount() const override { return m_ranges; }
    QString rangeName(short range) const override;
    short filterCount() const override { return short(m_filters.size()); }
    Colorimeter::FilterType filterType(short index) const override;
    QString filterName(Colorimeter::FilterType filter) const override;
    short offsetCount() const override { return m_offsets; }
    QString offsetLabel(short offset) const override;
    int darkFactor(short range, Colorimeter::FilterType filter, short offset) const override;
    void setDarkFactor(short range, Colorimeter::FilterType filter, short offset,
                       int factor) override;

    QMap<QString, int> values; // "range/filter/offset"
    QStringList written;

protected:
    void reload() override { values.clear(); }
    void restoreDefaults() override { values.clear(); }

private:
    short m_ranges;
    QList<Colorimeter::FilterType> m_filters;
    short m_offsets;
};

class RangeSet : public CountingSet<Colorimeter::IRangeCorrectionFactors>
{
public:
    RangeSet(short ranges, short channels, QList<Colorimeter::FilterType> filters);
    short rangeCount() const override { return m_ranges; }
    QString rangeName(short range) const override;
    short channelCount() const override { return m_channels; }
    QString channelName(short channel) const override;
    short filterCount() const override { return short(m_filters.size()); }
    Colorimeter::FilterType filterType(short index) const override;
    QString filterName(Colorimeter::FilterType filter) const override;
    double rangeFactor(short range, Colorimeter::FilterType filter, short channel) const override;
    void setRangeFactor(short range, Colorimeter::FilterType filter, short channel,
                        double factor) override;

    QMap<QString, double> values; // "range/filter/channel"
    QStringList written;

protected:
    void reload() override { values.clear(); }
    void restoreDefaults() override { values.clear(); }

private:
    short m_ranges;
    short m_channels;
    QList<Colorimeter::FilterType> m_filters;
};

class ExposureSet : public CountingSet<Colorimeter::IExposureLinearityCorrectionFactors>
{
public:
    ExposureSet(QList<double> exposures, QList<double> source);
    int zoneCount() const override { return values.size(); }
    double exposure(int zone) const override { return exposures.value(zone); }
    double exposureLinearityFactor(int zone) const override { return values.value(zone, 1.0); }
    void setExposureLinearityFactor(int zone, double factor) override;

    QList<double> exposures;
    QList<double> source;
    QList<double> values;

protected:
    void reload() override { values = source; }
    void restoreDefaults() override;
};

class TemperatureSet : public CountingSet<Colorimeter::ITemperatureLinearityCorrectionFactors>
{
public:
    TemperatureSet(QList<double> temperatures, QList<double> source);
    int zoneCount() const override { return values.size(); }
    double temperature(int zone) const override { return temperatures.value(zone); }
    double temperatureLinearityFactor(int zone) const override { return values.value(zone, 1.0); }
    void setTemperatureLinearityFactor(int zone, double factor) override;

    QList<double> temperatures;
    QList<double> source;
    QList<double> values;

protected:
    void reload() override { values = source; }
    void restoreDefaults() override;
};

// A set of a type with no table: the wavelength set (7).
class WavelengthSet : public CountingSet<Meter::IMeterCorrectionFactors>
{
public:
    int type() const override { return 7; }

protected:
    void reload() override { }
    void restoreDefaults() override { }
};

// The six kinds with a few values each, in ascending type order.
QList<QSharedPointer<Meter::IMeterCorrectionFactors>> sixSets();

// An archive that holds what a case gives it: sets, a configuration and
// correction images; everything else is absent and every file operation
// fails.
class FakeArchive : public Colorimeter::IColorimeterArchive
{
public:
    static QSharedPointer<FakeArchive> create();

    bool isConnected() const override { return false; }
    bool download() override { return false; }
    bool upload(QList<Meter::MeterArchiveItemPtr>) override { return false; }
    bool upload(QString const &, short) override { return false; }
    bool open(QStringList const &) override { return false; }
    bool open(QString const &) override { return false; }
    bool save(QString const &path, bool packed) override;
    bool containsArchive(QString const &) const override { return false; }
    bool supportsPackage() const override { return true; }
    bool isPacked() const override { return packed; }
    QString filter() const override { return QString(); }
    QString errorString() const override { return error; }
    QList<Meter::MeterArchiveItemPtr> savedItems() const override { return {}; }
    QList<Meter::MeterArchiveItemPtr> openedItems() const override { return {}; }
    short correctionFactorsCount() const override { return short(sets.size()); }
    QList<QSharedPointer<Meter::IMeterCorrectionFactors>> correctionFactorsList() const override
    {
        return sets;
    }
    QSharedPointer<Meter::IMeterCorrectionFactors> correctionFactors(int type) const override;
    QSharedPointer<Colorimeter::IColorimeterConfiguration> configuration() const override
    {
        return config;
    }
    QSharedPointer<Colorimeter::IColorimeterSetup> setup() const override { return {}; }
    QSharedPointer<Colorimeter::ISystemCorrection> systemCorrection() const override
    {
        return system;
    }
    QSharedPointer<Colorimeter::IChromaticityCorrection> chromaticityCorrection() const override
    {
        return chromaticity;
    }
    QSharedPointer<Colorimeter::IWavelengthCorrection> wavelengthCorrection(short) const override
    {
        return wavelength;
    }
    QSharedPointer<Colorimeter::IApertureRadiometricCorrection>
    apertureRadiometricCorrection(short index) const override
    {
        return apertures.value(index);
    }
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>
    accessoryRadiometricCorrection(short index) const override
    {
        return accessories.value(index);
    }
    QSharedPointer<Colorimeter::IColorimeterReferenceData> referenceData() const override
    {
        return reference;
    }
    QSharedPointer<Colorimeter::IColorimeterLookupData> lookupData() const override { return {}; }
    void setConfiguration(
        QSharedPointer<Colorimeter::IColorimeterConfiguration> configuration) const override
    {
        config = configuration;
    }

    QList<QSharedPointer<Meter::IMeterCorrectionFactors>> sets;
    mutable QSharedPointer<Colorimeter::IColorimeterConfiguration> config;
    QSharedPointer<Colorimeter::ISystemCorrection> system;
    QSharedPointer<Colorimeter::IChromaticityCorrection> chromaticity;
    QSharedPointer<Colorimeter::IWavelengthCorrection> wavelength;
    QSharedPointer<Colorimeter::IColorimeterReferenceData> reference;
    QMap<short, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>> accessories;
    QMap<short, QSharedPointer<Colorimeter::IApertureRadiometricCorrection>> apertures;
    bool packed = false;
    QString error;
    QList<QPair<QString, bool>> saves;
};

// The entries of a zip as Info-ZIP's zipinfo lists them, in order.
QStringList zipEntries(QString const &path);
// One entry extracted by Info-ZIP's unzip with the archive password; empty
// when it could not.
QByteArray unzipEntry(QString const &path, QString const &entry);

// Saves a picture of the widget (shown offscreen at its size) as
// <test build folder>/screenshots/<name>.png for a person to look at; the
// path, empty when it could not be written.
QString screenshot(QWidget *widget, QString const &name);

// How many pixel columns of `part` (or of `area` within it) as `window`
// shows it carry ink: a pixel far from the area's most common colour (its
// background). Text shows as several columns, an empty field or a text
// cursor as none or one. The area's edges (a frame) are left out.
int inkColumns(QWidget *window, QWidget *part, QRect area = QRect());

} // namespace AmendisTesting

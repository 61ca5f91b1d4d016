#pragma once

#include <corvane/devices/containscolorimeterarchive.h>
#include <corvane/shell/imodewidget.h>

#include <QSharedPointer>
#include <QVariant>

#include <memory>

class QDialogButtonBox;
class QPlainTextEdit;
class QSettings;

namespace Colorimeter {
class IColorimeterConfiguration;
class IColorimeterReferenceData;
} // namespace Colorimeter

namespace Amendis {

class CorrectionFactorsWorkspace;

namespace Internal {
class ConfigurationModePrivate;
}

// The configuration mode of the correction-factors workspace: the
// configuration and reference data of the workspace's archive shown
// read-only as the text of an INI file, rebuilt when the archive changes or
// the user asks, and saved to a file of the user's choice. It never writes
// into the archive.
//
// The text is what the settings store writes in INI format for the values
// of ten group writers, one section per group. Times given in seconds that
// the text shows as whole microseconds are rounded to the nearest count and
// never cut or wrapped (a count above 2^31 - 1 is written unsigned).
class ConfigurationMode : public Application::IModeWidget, public ContainsColorimeterArchive
{
    Q_OBJECT

public:
    using Configuration = QSharedPointer<Colorimeter::IColorimeterConfiguration>;
    using ReferenceData = QSharedPointer<Colorimeter::IColorimeterReferenceData>;

    ConfigurationMode(Application::IApplication *application,
                      CorrectionFactorsWorkspace *workspace);
    ~ConfigurationMode() override;

    // Rebuilds the text at once while visible (an archive that goes
    // leaves no text), else when next shown.
    void archiveChanged(bool taken) override;

    // Rebuilds the text from the archive held now; a failure is shown and
    // leaves the text empty.
    void displayConfiguration();
    QPlainTextEdit *textArea() const;
    QDialogButtonBox *buttonBox() const;

    // The INI text of a configuration and reference data (either may be
    // none), made in a temporary folder of its own; empty with the reason
    // in *errorString when it could not be made.
    static QString configurationText(Configuration const &configuration,
                                     ReferenceData const &referenceData,
                                     QString *errorString = nullptr);

    // Every value of the text goes through writeValue: the key group/key.
    static void writeValue(QSettings &settings, QString const &group, QString const &key,
                           QVariant const &value);
    static void writeInt(QSettings &settings, QString const &group, QString const &key,
                         int const &value);
    static void writeShort(QSettings &settings, QString const &group, QString const &key,
                           short const &value);
    static void writeString(QSettings &settings, QString const &group, QString const &key,
                            QString const &value);
    static void writeReal(QSettings &settings, QString const &group, QString const &key,
                          double const &value);
    static void writeBool(QSettings &settings, QString const &group, QString const &key,
                          bool const &value);

    // The group writers, in the order the text is made; each writes nothing
    // without its source.
    static void writeConfiguration(QSettings &settings, Configuration &configuration);
    static void writeCtrlConfiguration(QSettings &settings, Configuration &configuration);
    static void writeHeadConfiguration(QSettings &settings, Configuration &configuration);
    static void writeAuxHeadConfiguration(QSettings &settings, Configuration &configuration);
    static void writeFilters(QSettings &settings, Configuration &configuration);
    static void writeGains(QSettings &settings, Configuration &configuration);
    static void writeGains2(QSettings &settings, Configuration &configuration);
    static void writeCalibrationSources(QSettings &settings, ReferenceData &referenceData);
    static void writeReferenceIlluminants(QSettings &settings, ReferenceData &referenceData);
    static void writeRGBPhosphors(QSettings &settings, ReferenceData &referenceData);

public slots:
    // Asks, then rebuilds the text.
    void resetConfiguration();
    // Saves the text shown to a file the user picks; a failure is shown.
    void saveConfiguration();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    std::unique_ptr<Internal::ConfigurationModePrivate> d;
};

} // namespace Amendis

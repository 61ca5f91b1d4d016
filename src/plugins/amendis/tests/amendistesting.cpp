/*
 * Implements the helpers the tests share: archives written to disk and read back, INI parsing,
 * correction-factor sets in memory, a fake archive and checks on rendered widgets. The set classes
 * supply the storage, while the CountingSet template counts reset, load and save and keeps the
 * modified flag around reload() and restoreDefaults(). The factor setters therefore call
 * setModified() themselves, but restoreDefaults() does not. Helpers that touch the disk or run a
 * tool report failure as false or an empty result, so a test has to check what it gets back.
 */
#include "amendistesting.h"

#include <tovani/archive/kvarchive.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace AmendisTesting {

// writeArchive() protects its entries with this, while unzipEntry() asks KVArchive for the
// password; the two must agree for such an archive to be read back.
char const *const Password = "qotwbyaPLXmfsHK3";

QSharedPointer<Tovani::KVArchive> newArchive()
{
    // The shared pointer comes from sharedSelf(); wrapping the raw pointer in a second
    // QSharedPointer would give two separate counts and a double delete.
    return (new Tovani::KVArchive)->sharedSelf().dynamicCast<Tovani::KVArchive>();
}

bool writeArchive(QString const &path, ArchiveFixture::Files const &files)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ArchiveFixture::writeZip(path, files, Password);
}

QString fixtureArchive(QString const &folder)
{
    QString const path = QDir(folder).filePath(QStringLiteral("610SN42.archive"));
    return writeArchive(path, ArchiveFixture::fullSet(QStringLiteral("610SN42"), false))
        ? path
        : QString();
}

QByteArray readFile(QString const &path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---------------------------------------------------------------------------
// INI text

namespace {

// Trims first and strips the quotes second, so blanks inside the quotes survive. The escapes are
// undone last, in one pass, so the output of one escape is not read again as the start of another.
QString unescaped(QString value)
{
    value = value.trimmed();
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        QChar const c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        QChar const next = value.at(++i);
        switch (next.unicode()) {
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'x': {
            // Takes at most four hex digits after the x: \x41g gives "A" and leaves the g, and
            // \x00412 gives "A" followed by "2".
            int end = i + 1;
            while (end < value.size() && end < i + 5
                   && QStringLiteral("0123456789abcdefABCDEF").contains(value.at(end)))
                ++end;
            out += QChar(value.mid(i + 1, end - i - 1).toUShort(nullptr, 16));
            // Stops on the last digit used, since the loop's own ++i moves past it.
            i = end - 1;
            break;
        }
        default:
            out += next;
        }
    }
    return out;
}

} // namespace

// The first of several equal keys wins. A missing key and an empty value both come back empty;
// has() tells them apart.
QString IniSection::value(QString const &key) const
{
    for (auto const &entry : keys) {
        if (entry.first == key)
            return entry.second;
    }
    return QString();
}

bool IniSection::has(QString const &key) const
{
    for (auto const &entry : keys) {
        if (entry.first == key)
            return true;
    }
    return false;
}

// Returns a pointer into this object's list, so the IniText must outlive it and stay unchanged;
// calling this on the temporary that readIni() returns would leave it dangling. Of several
// sections with one name the first is found.
IniSection const *IniText::section(QString const &name) const
{
    for (auto const &entry : sections) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

QStringList IniText::names() const
{
    QStringList result;
    for (auto const &entry : sections)
        result << entry.name;
    return result;
}

// Goes line by line and appends keys to the section opened last. Bad lines are noted in errors
// with their number counted from 1, and reading goes on. Repeated sections and keys are kept as
// separate entries, in file order, so a test can detect duplicates.
IniText readIni(QString const &text)
{
    IniText ini;
    QStringList const lines = text.split(QLatin1Char('\n'));
    for (int number = 0; number < lines.size(); ++number) {
        QString const line = lines.at(number);
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // The line is not trimmed here, so a heading followed by a blank or a carriage return
            // is an error. The keys after a bad heading then fall to the previous section.
            if (!line.endsWith(QLatin1Char(']'))) {
                ini.errors << QStringLiteral("line %1: %2").arg(number + 1).arg(line);
                continue;
            }
            ini.sections.append({ line.mid(1, line.size() - 2), {} });
            continue;
        }
        int const equals = line.indexOf(QLatin1Char('='));
        // -1 means no equals sign and 0 an empty key. The test for sections also protects the
        // last() below, which needs a non-empty list.
        if (equals <= 0 || ini.sections.isEmpty()) {
            ini.errors << QStringLiteral("line %1: %2").arg(number + 1).arg(line);
            continue;
        }
        // The first equals sign splits the line, so a="b=c" gives the key a and the value b=c.
        ini.sections.last().keys.append(
            qMakePair(line.left(equals).trimmed(), unescaped(line.mid(equals + 1))));
    }
    return ini;
}

// ---------------------------------------------------------------------------
// Dialogs

QList<Dialogs::Shown> Dialogs::shown(bool questions) const
{
    QList<Shown> shown;
    for (TestSupport::MessageBoxAnswers::Asked const &asked : boxes.asked()) {
        // Comparing the two booleans lets one loop serve both lists; a box with OK and Cancel, for
        // example, counts as a message.
        if (bool(asked.box.buttons & QMessageBox::Yes) == questions)
            shown.append({ asked.box.icon, asked.box.title, asked.box.text });
    }
    return shown;
}

// ---------------------------------------------------------------------------
// Sets

namespace {

// DarkSet and RangeSet look up values and log writes under this text, so reads and writes must
// pass the numbers in the same order: range, filter, then offset or channel.
QString key(int a, int b, int c)
{
    return QStringLiteral("%1/%2/%3").arg(a).arg(b).arg(c);
}

} // namespace

PhotometricSet::PhotometricSet(QList<double> source, QStringList names)
    : source(source)
    , values(source)
    , names(names)
{ }

void PhotometricSet::setPhotometricFactor(short index, double factor)
{
    // Writing the value already held does not mark the set modified, and an index outside the list
    // is ignored.
    if (index < 0 || index >= values.size() || values.at(index) == factor)
        return;
    values[index] = factor;
    setModified(true);
}

void PhotometricSet::restoreDefaults()
{
    for (double &value : values)
        value = 1.0;
}

ChromaticitySet::ChromaticitySet(QList<Spectrane::XYZ> source)
    : source(source)
    , values(source)
{ }

QString ChromaticitySet::factorName(short index) const
{
    return index >= 0 && index < values.size() ? QStringLiteral("Factor %1").arg(index) : QString();
}

Spectrane::XYZ ChromaticitySet::chromaticityFactor(short index) const
{
    return values.value(index, Spectrane::XYZ(1.0));
}

void ChromaticitySet::setChromaticityFactor(short index, Spectrane::XYZ const &factor)
{
    // Logged before the index is checked, so a test also sees writes that are then dropped. Unlike
    // the photometric setter, an equal value still marks the set modified.
    written.append(factor);
    if (index < 0 || index >= values.size())
        return;
    values[index] = factor;
    setModified(true);
}

void ChromaticitySet::restoreDefaults()
{
    for (auto &value : values)
        value = Spectrane::XYZ(1.0);
}

DarkSet::DarkSet(short ranges, QList<Colorimeter::FilterType> filters, short offsets)
    : m_ranges(ranges)
    , m_filters(filters)
    , m_offsets(offsets)
{ }

QString DarkSet::rangeName(short range) const
{
    return range >= 0 && range < m_ranges ? QStringLiteral("Range %1").arg(range) : QString();
}

Colorimeter::FilterType DarkSet::filterType(short index) const
{
    return m_filters.value(index, Colorimeter::NoFilter);
}

QString DarkSet::filterName(Colorimeter::FilterType filter) const
{
    switch (filter) {
    case Colorimeter::PhotopicFilter:
        return QStringLiteral("Photopic");
    case Colorimeter::RedFilter:
        return QStringLiteral("Red");
    case Colorimeter::BlueFilter:
        return QStringLiteral("Blue");
    default:
        return QString();
    }
}

QString DarkSet::offsetLabel(short offset) const
{
    return offset == 0 ? QStringLiteral("Min.") : offset == 1 ? QStringLiteral("Max.") : QString();
}

int DarkSet::darkFactor(short range, Colorimeter::FilterType filter, short offset) const
{
    // Without a stored value the number is built from its position, so mixed-up indices show in a
    // test: range 2, a filter of value 1 and offset 1 give 211. The range is not checked.
    return values.value(key(range, filter, offset), 100 * range + 10 * int(filter) + offset);
}

// Stores without a bounds or equality test, so each call is logged and marks the set modified.
// Clearing values on load or reset brings the computed numbers back.
void DarkSet::setDarkFactor(short range, Colorimeter::FilterType filter, short offset, int factor)
{
    written << QStringLiteral("%1=%2").arg(key(range, filter, offset)).arg(factor);
    values.insert(key(range, filter, offset), factor);
    setModified(true);
}

RangeSet::RangeSet(short ranges, short channels, QList<Colorimeter::FilterType> filters)
    : m_ranges(ranges)
    , m_channels(channels)
    , m_filters(filters)
{ }

QString RangeSet::rangeName(short range) const
{
    return range >= 0 && range < m_ranges ? QStringLiteral("R%1").arg(range) : QString();
}

QString RangeSet::channelName(short channel) const
{
    // Channels are named from 1 although they are indexed from 0, whereas range names keep the
    // zero-based number.
    return channel >= 0 && channel < m_channels ? QString::number(channel + 1) : QString();
}

Colorimeter::FilterType RangeSet::filterType(short index) const
{
    return m_filters.value(index, Colorimeter::NoFilter);
}

QString RangeSet::filterName(Colorimeter::FilterType filter) const
{
    switch (filter) {
    case Colorimeter::PhotopicFilter:
        return QStringLiteral("Photopic");
    case Colorimeter::RedFilter:
        return QStringLiteral("Red");
    case Colorimeter::BlueFilter:
        return QStringLiteral("Blue");
    default:
        return QString();
    }
}

double RangeSet::rangeFactor(short range, Colorimeter::FilterType filter, short channel) const
{
    // The fallback is built from the position, as for the dark set: range 3, a filter of value 1
    // and channel 1 give 1.311.
    return values.value(key(range, filter, channel),
                        1.0 + range / 10.0 + int(filter) / 100.0 + channel / 1000.0);
}

void RangeSet::setRangeFactor(short range, Colorimeter::FilterType filter, short channel,
                              double factor)
{
    written << QStringLiteral("%1=%2").arg(key(range, filter, channel)).arg(factor);
    values.insert(key(range, filter, channel), factor);
    setModified(true);
}

ExposureSet::ExposureSet(QList<double> exposures, QList<double> source)
    : exposures(exposures)
    , source(source)
    , values(source)
{ }

// The zone count follows values, not exposures, so the two lists should have equal length; a zone
// beyond exposures reads as 0.0.
void ExposureSet::setExposureLinearityFactor(int zone, double factor)
{
    if (zone < 0 || zone >= values.size() || values.at(zone) == factor)
        return;
    values[zone] = factor;
    setModified(true);
}

void ExposureSet::restoreDefaults()
{
    for (double &value : values)
        value = 1.0;
}

TemperatureSet::TemperatureSet(QList<double> temperatures, QList<double> source)
    : temperatures(temperatures)
    , source(source)
    , values(source)
{ }

void TemperatureSet::setTemperatureLinearityFactor(int zone, double factor)
{
    if (zone < 0 || zone >= values.size() || values.at(zone) == factor)
        return;
    values[zone] = factor;
    setModified(true);
}

void TemperatureSet::restoreDefaults()
{
    for (double &value : values)
        value = 1.0;
}

// Builds new sets on each call, so changes made by one case do not reach another. The range set's
// 4 ranges, 2 channels and 3 filters make 8 rows by 3 columns in its table.
QList<QSharedPointer<Meter::IMeterCorrectionFactors>> sixSets()
{
    using Colorimeter::FilterType;
    QList<FilterType> const filters { Colorimeter::PhotopicFilter, Colorimeter::RedFilter,
                                      Colorimeter::BlueFilter };
    return { QSharedPointer<PhotometricSet>::create(QList<double> { 1.0, 1.5 },
                                                    QStringList { "Overall", "Lens" }),
             QSharedPointer<ChromaticitySet>::create(
                 QList<Spectrane::XYZ> { Spectrane::XYZ(1.0, 2.0, 3.0) }),
             QSharedPointer<RangeSet>::create(4, 2, filters),
             QSharedPointer<DarkSet>::create(3, filters, 2),
             QSharedPointer<ExposureSet>::create(QList<double> { 10.0, 20.0 },
                                                 QList<double> { 1.0, 1.0 }),
             QSharedPointer<TemperatureSet>::create(QList<double> { 25.0 },
                                                    QList<double> { 1.0 }) };
}

// ---------------------------------------------------------------------------
// Archive

QSharedPointer<FakeArchive> FakeArchive::create()
{
    return (new FakeArchive)->sharedSelf().dynamicCast<FakeArchive>();
}

// Writes nothing to disk: the request is recorded even when it is going to fail, and a non-empty
// error makes it fail. The parameter hides the member packed, which stays as the test set it.
bool FakeArchive::save(QString const &path, bool packed)
{
    saves.append(qMakePair(path, packed));
    return error.isEmpty();
}

QSharedPointer<Meter::IMeterCorrectionFactors> FakeArchive::correctionFactors(int type) const
{
    for (auto const &set : sets) {
        // Null entries are skipped here, although correctionFactorsCount() includes them.
        if (set && set->type() == type)
            return set;
    }
    return {};
}

// ---------------------------------------------------------------------------
// Info-ZIP and the file-size limit

QStringList zipEntries(QString const &path)
{
    QProcess list;
    // The -1 option prints bare names, one per line. If zipinfo is not installed or prints
    // nothing, the list is empty.
    list.start(QStandardPaths::findExecutable("zipinfo"), { "-1", path });
    list.waitForFinished(10000);
    return QString::fromLatin1(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QByteArray unzipEntry(QString const &path, QString const &entry)
{
    QProcess extract;
    // The -p option sends just the entry's bytes to standard output, so nothing is unpacked to
    // disk. An entry that is itself empty looks the same as a failure.
    extract.start(QStandardPaths::findExecutable("unzip"),
                  { "-p", "-P", QString::fromLatin1(Tovani::KVArchive::password()), path, entry });
    extract.waitForFinished(10000);
    return extract.exitCode() == 0 ? extract.readAllStandardOutput() : QByteArray();
}

// ---------------------------------------------------------------------------

QString screenshot(QWidget *widget, QString const &name)
{
    QDir folder(QStringLiteral(TEST_BINARY_DIR));
    folder.mkpath(QStringLiteral("screenshots"));
    QString const path = folder.filePath(QStringLiteral("screenshots/%1.png").arg(name));
    // Lets pending layout and paint events run first, so the picture shows the widget's current
    // state.
    QApplication::processEvents();
    return widget->grab().save(path) ? path : QString();
}

// Grabs the whole window, takes the commonest colour in the area as background and counts the
// columns with a pixel of clearly different brightness. The part must lie inside the window, as
// mapTo() requires. Widget coordinates serve directly as image pixels, which matches a device
// pixel ratio of 1.
int inkColumns(QWidget *window, QWidget *part, QRect area)
{
    if (!window || !part || !part->isVisible())
        return 0;
    QApplication::processEvents();
    QImage const image = window->grab().toImage();
    if (area.isNull())
        area = part->rect();
    // Three pixels go from each side, so 60 by 20 leaves 54 by 14, and a side of six or less
    // leaves nothing. The intersection keeps image.pixel() within the image.
    QRect const shown = QRect(part->mapTo(window, area.topLeft()), area.size())
                            .adjusted(3, 3, -3, -3)
                            .intersected(image.rect());
    if (shown.isEmpty())
        return 0;
    QHash<QRgb, int> counts;
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        for (int x = shown.left(); x <= shown.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb background = 0;
    // Starting below zero makes the first colour win at once; between equal counts the hash's
    // iteration order decides.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    int const level = qGray(background);
    int columns = 0;
    for (int x = shown.left(); x <= shown.right(); ++x) {
        for (int y = shown.top(); y <= shown.bottom(); ++y) {
            // On a white background of 255, a grey of 174 counts as ink and 175 does not. A colour
            // differing in hue but not in brightness is not seen.
            if (qAbs(qGray(image.pixel(x, y)) - level) > 80) {
                ++columns;
                // One ink pixel is enough, so a column counts once however many it holds.
                break;
            }
        }
    }
    return columns;
}

} // namespace AmendisTesting

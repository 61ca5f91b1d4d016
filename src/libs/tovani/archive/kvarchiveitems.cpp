/*
 * Turns raw bytes read from an archive into selectable items, and builds the names that item files
 * and entries go by. makeArchiveItem picks the kind from the extension, lets the record class of
 * that kind judge the bytes, and adds an item to the caller's list only when the record takes
 * them. The extension table ties this together: its row must be the set the archive was written
 * with, since the same kind has a different extension in each set.
 */
#include "kvarchiveitems.h"

#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvlookupdata.h>

#include <QCoreApplication>

namespace Tovani {

// Rows follow ArchiveExtensionSet and columns follow ArchiveKind, so a reordered enum needs the
// same change here: [ArchiveOldSet][ArchiveWavelengthCorrection] is "wcl", the last entry of its
// row.
char const *const archiveExtensions[ArchiveSetCount][ArchiveKindCount] = {
    { "cfg", "sup", "hcl", "ccl", "ap", "a", "ref", "cie", "wcl" },
    { "kvconfig", "kvsetup", "kvsystem", "kvchroma", "kvape", "kvacc", "kvtables", "kvlookup",
      "kvwav" },
};

char const *const archiveFileExtension = "archive";

namespace {

// Text fields end at their first zero byte, or run to the end without one.
QString latin1Field(QByteArray const &bytes)
{
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

// An empty result means the record refused the bytes; otherwise the bytes come from the record,
// not straight from the input.
template<typename Record> QByteArray acceptedImage(QByteArray const &data)
{
    Record record(data);
    return record.isEmpty() ? QByteArray() : record.data();
}

// Writes the name only for an accepted image, so after a refusal it stays as the caller set it.
template<typename Record> QByteArray acceptedImage(QByteArray const &data, QString *name)
{
    Record record(data);
    if (record.isEmpty())
        return QByteArray();
    *name = record.name();
    return record.data();
}

} // namespace

QString archiveItemName(QString const &base, QString const &extension, int position)
{
    // Joined rather than filled in, so that a '%' in a serial number stays text.
    QString name = base + QLatin1Char('.') + extension;
    // Position 0 becomes "01", 11 becomes "12" and 99 becomes "100", as two is only the minimum
    // width. A negative position adds no digits.
    if (position >= 0)
        name += QStringLiteral("%1").arg(position + 1, 2, 10, QLatin1Char('0'));
    return name;
}

Meter::MeterArchiveItemPtr makeArchiveItem(int set, QString const &extension,
                                           QString const &fileName, QByteArray const &data,
                                           QList<Meter::MeterArchiveItemPtr> &items)
{
    // Checked first because column() indexes the table with this value unguarded.
    if (set < 0 || set >= ArchiveSetCount)
        return {};
    auto const column = [set](int kind) { return QLatin1String(archiveExtensions[set][kind]); };

    QString title;
    QByteArray image;
    QString name;
    if (extension == column(ArchiveConfiguration)) {
        KVConfiguration record(data);
        if (record.isEmpty())
            return {};
        title = QCoreApplication::translate("QObject", "Configuration (%1: %2)")
                    .arg(latin1Field(record.model()))
                    .arg(latin1Field(record.serialNumber()));
        image = record.data();
    } else if (extension == column(ArchiveSystemCorrection)) {
        image = acceptedImage<KVSystemCorrection>(data);
        title = QCoreApplication::translate("QObject", "System Calibration");
    } else if (extension == column(ArchiveChromaticityCorrection)) {
        image = acceptedImage<KVChromaticityCorrection>(data);
        title = QCoreApplication::translate("QObject", "Chromaticity Calibration");
    } else if (extension == column(ArchiveWavelengthCorrection)) {
        image = acceptedImage<KVWavelengthCorrection>(data);
        // Matched by prefix because a position follows the extension, as in "kvape02"; the kinds
        // without positions need an exact match.
        title = QCoreApplication::translate("QObject", "Spectral Calibration");
    } else if (extension.startsWith(column(ArchiveApertureCorrection), Qt::CaseInsensitive)) {
        // Tested before the accessory prefix: the old "ap" also begins with "a".
        image = acceptedImage<KVApertureRadiometricCorrection>(data, &name);
        title = QCoreApplication::translate("QObject", "%1 Calibration").arg(name);
    } else if (extension.startsWith(column(ArchiveAccessoryCorrection), Qt::CaseInsensitive)) {
        image = acceptedImage<KVAccessoryRadiometricCorrection>(data, &name);
        title = QCoreApplication::translate("QObject", "%1 Calibration").arg(name);
    } else if (extension == column(ArchiveReferenceTables)) {
        image = acceptedImage<KVReferenceData>(data);
        title = QCoreApplication::translate("QObject", "Reference Tables");
    } else if (extension == column(ArchiveLookupTables)) {
        image = acceptedImage<KVLookupData>(data);
        title = QCoreApplication::translate("QObject", "Lookup Tables");
    } else {
        return {};
    }
    // Refused images of the branches above end here, before the list is touched; the configuration
    // has already returned by itself.
    if (image.isEmpty())
        return {};

    QSharedPointer<Meter::MeterArchiveItemEditor> item(new Meter::MeterArchiveItemEditor);
    item->title = title;
    item->fileName = fileName;
    item->data = image;
    item->selected = true;
    items.append(item);
    return item;
}

} // namespace Tovani

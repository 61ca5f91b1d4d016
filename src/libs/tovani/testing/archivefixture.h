/*
 * Makes byte images for the archive tests and moves whole sets of them to and from disk. The image
 * functions set sizes, end markers and a few fields through ImageFixture; some then pass the bytes
 * through a record class, so that what they return is that record's own data(). fullSet() gathers
 * the images in a map from file name to bytes, which writeFiles() lays out as a folder and
 * writeZip() as a zip. readZip() gives a zip back in the same map form, so a saved archive can be
 * compared directly with its source.
 */
#pragma once

#include "imagefixture.h"

#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/records/kvaccessory.h>
#include <tovani/records/kvaperture.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvlookupdata.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QMap>

// Valid instrument images of every kind an archive holds, and helpers that
// lay them out on disk the way the tests need them, independently of the
// archive's own writer.
namespace ArchiveFixture {

// The tag is stored as two neighbouring bytes, tag and tag + 1, so elements built with different
// tags differ in content. Offset 36 is written for the 116-byte size alone.
inline QByteArray element(int size, int tag, qint16 accessoryType = 0)
{
    ImageFixture entry(size);
    entry.frame(size - 2);
    entry.u8(20, quint8(tag)).u8(21, quint8(tag + 1));
    if (size == 116)
        entry.i16(36, accessoryType);
    return entry;
}

inline QByteArray configuration(int modelNumber, QByteArray const &serial, int accessories,
                                int apertures)
{
    ImageFixture image(9216);
    image.frame(9212);
    // Inner blocks carry their own size word and an end marker in their last two bytes. The block
    // at 3812 is 256 bytes long, so its marker sits at 3812 + 254 = 4066 and the next block starts
    // at 4068.
    image.u16(3812, 256).u16(4066, 0xABCD).u16(4068, 184).u16(4250, 0xABCD);
    for (int i = 0; i < 5; ++i)
        image.u16(4252 + 52 * i, 52).u16(4252 + 52 * i + 50, 0xABCD);
    // Three 512-byte blocks run from 4512 to 6048, where three groups of eight 52-byte blocks
    // follow. A group takes 8 * 52 = 416 bytes, so for s = 2 and i = 7 the block starts at 7244
    // and its marker is at 7294.
    for (int s = 0; s < 3; ++s) {
        image.u16(4512 + 512 * s, 512).u16(4512 + 512 * s + 510, 0xABCD);
        for (int i = 0; i < 8; ++i)
            image.u16(6048 + 416 * s + 52 * i, 52).u16(6048 + 416 * s + 52 * i + 50, 0xABCD);
    }
    Tovani::KVConfiguration record(image.bytes());
    record.setModelNumber(modelNumber);
    record.setSerialNumber(serial);
    record.setModel("KV-610");
    QList<QSharedPointer<Colorimeter::IAccessory>> accessoryList;
    for (int i = 0; i < accessories; ++i)
        accessoryList << QSharedPointer<Colorimeter::IAccessory>(
            new Tovani::KVAccessory(element(116, i + 1, 0)));
    record.setAccessories(accessoryList);
    QList<QSharedPointer<Colorimeter::IAperture>> apertureList;
    for (int i = 0; i < apertures; ++i)
        apertureList << QSharedPointer<Colorimeter::IAperture>(
            new Tovani::KVAperture(element(116, i + 10)));
    record.setApertures(apertureList);
    return record.data();
}

inline QByteArray setup()
{
    return ImageFixture(2048).frame(2046).u8(100, 7);
}
inline QByteArray systemCorrection()
{
    // As the record hands it back, so that comparisons see the image it keeps.
    return Tovani::KVSystemCorrection(
               ImageFixture(1024).frame(1020).u16(4, 1012).u16(6, 1).f32(32, float(1.0 / 5500.0)))
        .data();
}
inline QByteArray chromaticityCorrection()
{
    return ImageFixture(3072).frame(3068).u16(6, 1);
}
inline QByteArray wavelengthCorrection()
{
    return ImageFixture(8192).frame(8188).i16(6, 1).raw(8, "SN42");
}
inline QByteArray referenceData()
{
    return ImageFixture(6144).frame(6142).i16(4, 1011).i16(6, 1);
}
// The size is a 32-bit word here, so the image is put together without frame(), which writes a
// 16-bit one.
inline QByteArray lookupData()
{
    return ImageFixture(21696).u32(0, 21696).i16(6, 1024).i16(8, 1).u16(21692, 0xABCD);
}
inline QByteArray radiometric(QString const &name)
{
    ImageFixture f(2048);
    f.frame(2044).i16(6, 1).u32(424, 0xABCDEF00u).u32(2032, 0xABCDEF01u);
    Tovani::KVAccessoryRadiometricCorrection record(f.bytes());
    record.setName(name);
    return record.data();
}

// Name -> bytes of one archive's files.
using Files = QMap<QString, QByteArray>;

// A full archive of meter 610/SN42 with three accessory positions (two of
// them filled) and two apertures, named with `base` and one extension set.
inline Files fullSet(QString const &base, bool oldSet)
{
    auto const ext = [oldSet](char const *oldExt, char const *newExt) {
        return QLatin1String(oldSet ? oldExt : newExt);
    };
    Files files;
    files[base + '.' + ext("cfg", "kvconfig")] = configuration(610, "SN42", 3, 2);
    files[base + '.' + ext("sup", "kvsetup")] = setup();
    files[base + '.' + ext("hcl", "kvsystem")] = systemCorrection();
    files[base + '.' + ext("ccl", "kvchroma")] = chromaticityCorrection();
    files[base + '.' + ext("wcl", "kvwav")] = wavelengthCorrection();
    // Accessory 02 and aperture 01 get no file, so the tests can check that a gap neither shifts
    // the later indexes nor ends the search.
    files[base + '.' + ext("a", "kvacc") + "01"] = radiometric("Lens");
    files[base + '.' + ext("a", "kvacc") + "03"] = radiometric("Diffuser");
    files[base + '.' + ext("ap", "kvape") + "02"] = radiometric("Spot");
    files[base + '.' + ext("ref", "kvtables")] = referenceData();
    files[base + '.' + ext("cie", "kvlookup")] = lookupData();
    return files;
}

// Files already in the folder stay unless a key has the same name, so a test can call this twice
// to add to a set.
inline void writeFiles(QString const &folder, Files const &files)
{
    QDir().mkpath(folder);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(QDir(folder).filePath(it.key()));
        if (file.open(QIODevice::WriteOnly))
            file.write(it.value());
    }
}

// Keys become entry names unchanged, including ones with path parts. A null password writes the
// entries unencrypted.
inline bool writeZip(QString const &path, Files const &files, char const *password)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    QuaZipFile entry(&zip);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key()), password))
            return false;
        entry.write(it.value());
        entry.close();
    }
    return true;
}

// Entries of a zip with their bytes, read with the given password.
inline Files readZip(QString const &path, char const *password)
{
    Files files;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return files;
    // The entry object lives for one turn, so it is closed before the zip moves on. An entry that
    // does not open is left out of the result, and a zip that does not open gives an empty map.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile entry(&zip);
        if (entry.open(QIODevice::ReadOnly, password))
            files[zip.getCurrentFileName()] = entry.readAll();
    }
    return files;
}

} // namespace ArchiveFixture

// The recovery copy a starting vistrel window takes, over a folder of copies
// and locks that earlier windows left as the input says.
//
// Whatever the folder holds: a window takes the lowest numbered copy an
// ended window left (an archive whose lock is missing or stale: its
// process is gone), and without one the lowest number that is free; never
// one whose lock a running window holds, nor one whose lock cannot be read
// (it may be a window's that is just writing it). It says others run
// exactly when a number it looked at is so locked. Its lock is held while
// it lives and gone once it ends; the other windows' locks stay. Windows
// started one after another, each while the ones before still run, never
// share a copy.
//
// Input: up to 12 numbers, one byte each, the copy of that number:
//   bits 0-1 its lock: none, stale (a process that is gone), held by a
//     running window, or damaged (no owner can be read from it);
//   bit 2 its archive is there; bit 3 a part beside the archive is there;
// then u8 how many windows start (modulo 3, plus 1).

#include "recoverycopyslot.h"

#include <testsupport/fuzzcheck.h>
#include <testsupport/fuzzinput.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace FuzzRecoverySlot {

enum Lock { None, Stale, Held, Damaged };

struct Copy
{
    Lock lock = None;
    bool archive = false;
    bool part = false;
};

bool writeFile(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// A lock file as a window whose process is gone left it: its owner's
// process number (one no process has), program and machine.
QByteArray staleLock()
{
    return QByteArray::number(2147483646) + '\n' + QCoreApplication::applicationName().toUtf8()
        + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace FuzzRecoverySlot

// The application object under the program's own name: a lock tells a
// running window by its process's name, which must be the program's.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication *const application = new QCoreApplication(*argc, *argv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzRecoverySlot;
    Testing::FuzzInput input(data, size);
    std::vector<Copy> copies;
    while (copies.size() < 12 && input.remaining() > 1) {
        int const byte = input.byte();
        copies.push_back({ Lock(byte & 3), (byte & 4) != 0, (byte & 8) != 0 });
    }
    int const windows = qMax(input.byte(), 0) % 3 + 1;

    QTemporaryDir folder;
    Testing::fuzzCheck(folder.isValid(), QStringLiteral("no folder"));
    // The running windows' locks, held here.
    std::vector<std::unique_ptr<QLockFile>> running;
    QStringList runningPaths;
    for (int index = 0; index < int(copies.size()); ++index) {
        Copy const &copy = copies[size_t(index)];
        QString const archive = RecoveryCopySlot::pathOf(folder.path(), index);
        QString const lock = RecoveryCopySlot::lockPathOf(archive);
        if (copy.archive)
            Testing::fuzzCheck(writeFile(archive, "copy"), archive);
        if (copy.part)
            Testing::fuzzCheck(writeFile(archive + QStringLiteral(".part1"), "part"), archive);
        if (copy.lock == Stale)
            Testing::fuzzCheck(writeFile(lock, staleLock()), lock);
        if (copy.lock == Damaged)
            Testing::fuzzCheck(writeFile(lock, QByteArray()), lock);
        if (copy.lock == Held) {
            running.push_back(std::make_unique<QLockFile>(lock));
            runningPaths << lock;
            Testing::fuzzCheck(running.back()->tryLock(0), lock);
        }
    }

    std::vector<std::unique_ptr<RecoveryCopySlot>> started;
    for (int window = 0; window < windows; ++window) {
        // The numbers the window looks at: up to one past the highest that
        // has a file.
        int highest = -1;
        for (int index = 0; index < int(copies.size()); ++index) {
            Copy const &copy = copies[size_t(index)];
            if (copy.archive || copy.part || copy.lock != None)
                highest = index;
        }
        int const last = qMax(highest, 0) + 1;
        int free = -1;
        int left = -1;
        bool others = false;
        for (int index = 0; index <= last; ++index) {
            Copy const copy = index < int(copies.size()) ? copies[size_t(index)] : Copy();
            if (copy.lock == Held || copy.lock == Damaged) {
                others = true;
                continue;
            }
            if (free < 0)
                free = index;
            if (left < 0 && copy.archive)
                left = index;
        }
        int const expected = left >= 0 ? left : free;
        // The stale locks it looked at it took over, and let go of again.
        for (int index = 0; index <= last && index < int(copies.size()); ++index)
            if (copies[size_t(index)].lock == Stale)
                copies[size_t(index)].lock = None;

        started.push_back(std::make_unique<RecoveryCopySlot>(folder.path()));
        RecoveryCopySlot const &slot = *started.back();
        QString const what = QStringLiteral("window %1 took %2 (%3), not copy %4")
                                 .arg(window)
                                 .arg(slot.path(), slot.error())
                                 .arg(expected);
        Testing::fuzzCheck(slot.isOwned(), what);
        Testing::fuzzCheck(slot.path() == RecoveryCopySlot::pathOf(folder.path(), expected), what);
        Testing::fuzzCheck(slot.othersRunning() == others, what);
        Testing::fuzzCheck(QFileInfo::exists(RecoveryCopySlot::lockPathOf(slot.path())), what);
        // The window runs: its copy is locked for the next one.
        if (expected >= int(copies.size()))
            copies.resize(size_t(expected) + 1);
        copies[size_t(expected)].lock = Held;
    }
    QString const first = started.front()->path();
    started.front().reset();
    Testing::fuzzCheck(!QFileInfo::exists(RecoveryCopySlot::lockPathOf(first)),
                       QStringLiteral("an ended window's lock stays"));
    for (QString const &lock : runningPaths)
        Testing::fuzzCheck(QFileInfo::exists(lock), QStringLiteral("a running window's lock went"));
    return 0;
}

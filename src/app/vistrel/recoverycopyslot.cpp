#include "recoverycopyslot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

namespace {

// More windows than anyone opens at once; numbers beyond it are not
// looked at.
constexpr int copyLimit = 100;

QString slotText(char const *text)
{
    return QCoreApplication::translate("RecoveryCopySlot", text);
}

// The highest number a copy, its parts or its lock has in the folder.
int highestIndex(QString const &folder)
{
    static QRegularExpression const named(
        QStringLiteral("^recoveredworkspace(?:-([0-9]{1,3}))?\\.data"));
    int highest = 0;
    QStringList const entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (QString const &entry : entries) {
        QRegularExpressionMatch const match = named.match(entry);
        if (!match.hasMatch())
            continue;
        int const index = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt() - 1;
        if (index < copyLimit)
            highest = qMax(highest, index);
    }
    return highest;
}

} // namespace

RecoveryCopySlot::RecoveryCopySlot(QString const &folder)
{
    int const last = qMin(highestIndex(folder) + 1, copyLimit - 1);
    bool takenLeftCopy = false;
    // Every number is tried, also after one was taken, so that a running
    // window is noticed wherever its copy is.
    for (int index = 0; index <= last; ++index) {
        QString const archive = pathOf(folder, index);
        auto lock = std::make_unique<QLockFile>(lockPathOf(archive));
        // Only a lock whose process is gone is stale, however long a
        // window has been running.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError) {
                m_othersRunning = true;
                continue;
            }
            if (!m_lock)
                m_error = slotText("its lock file %1 could not be made.")
                              .arg(QDir::toNativeSeparators(lockPathOf(archive)));
            break;
        }
        bool const left = QFileInfo::exists(archive);
        if (m_lock && (takenLeftCopy || !left))
            continue;
        m_lock = std::move(lock);
        m_path = archive;
        takenLeftCopy = left;
    }
    if (!m_lock && m_error.isEmpty())
        m_error = slotText("%1 windows hold a recovery copy in %2 already.")
                      .arg(QString::number(copyLimit), QDir::toNativeSeparators(folder));
}

RecoveryCopySlot::~RecoveryCopySlot() = default;

QString RecoveryCopySlot::pathOf(QString const &folder, int index)
{
    QString const name = index == 0 ? QStringLiteral("recoveredworkspace.data")
                                    : QStringLiteral("recoveredworkspace-%1.data").arg(index + 1);
    return QStringLiteral("%1%2%3").arg(folder, QDir::separator(), name);
}

QString RecoveryCopySlot::lockPathOf(QString const &archive)
{
    return archive + QStringLiteral(".lock");
}

#pragma once

#include <QtGlobal>

namespace Pexaro {

class RecoveryJournal;

namespace Internal {

// What the measurement workspace's recovery copy goes by: its journal,
// which writes it in steps (a Qt child of the workspace, made at the first
// copy), and the count of the changes of the settings the archive holds
// beside the measurements: the copy writes its base again when the count
// moved.
class RecoveryCopyState
{
public:
    void countSettingChange() { ++m_settingsChanges; }
    quint64 settingsChanges() const { return m_settingsChanges; }

    RecoveryJournal *journal = nullptr;

private:
    quint64 m_settingsChanges = 0;
};

} // namespace Internal
} // namespace Pexaro

#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementproject.h>
#include <corvane/workspace/iworkspace.h>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWeakPointer>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

namespace Pexaro {

// The recovery copy of a workspace, written in steps so that a copy costs
// what changed, not what the workspace holds.
//
// The first copy is a complete workspace archive at the file's path (the
// base), which any open reads; its measurements entry also names the
// copy's session. Each later copy that finds only new measurements before
// or after those written (captures go to the top or the end of the list)
// writes them, with the views' states, as one step into a part file in the
// folder beside the base (`partsFolder()`): a workspace archive whose
// measurements entry holds the session, the number of its first step and
// its steps, each the new measurements' object graph and where they go.
// Every `mergeCount()` parts are written again as one, from the steps kept
// in memory, so the folder holds few files. Anything else (a removed,
// edited or reordered measurement, another reference, profile or function,
// a failed copy, a missing base) writes the base whole again under a new
// session; the parts of older sessions are then removed, and until then a
// reader passes them by.
//
// Every file goes through the atomic write, so a part is there whole or not
// at all. The tasks run one after the other, in the order they were
// prepared; the journal itself belongs to the workspace's thread, and the
// new measurements' records are taken there, the rest of the writing is
// the task's.
class RecoveryJournal : public QObject
{
    Q_OBJECT

public:
    // Writes a complete archive of the two entries; false with the reason.
    using ArchiveWriter
        = std::function<bool(QString const &fileName, QVariantMap const &measurements,
                             QVariantMap const &views, QString *errorString)>;

    explicit RecoveryJournal(ArchiveWriter writer, QObject *parent = nullptr);
    ~RecoveryJournal() override;

    // The task of the next copy. `measurements` is the list of the
    // workspace's `project` now and `edits` the project's record read with
    // it, `settings` the workspace's count of changes to everything else the
    // archive holds (a count other than the last copy's writes the base
    // again; an object's address would not do, as a new object may be made
    // where a freed one was), `views` the views' states, and `whole` builds
    // the measurements entry of the complete archive when one is needed.
    // When the record shows that the list only grew at one end since the
    // last copy, the list is not compared with what was written, which at
    // ten thousand measurements cost more than the rest of a copy made on
    // this thread; nor are those written looked through for the
    // measurements whose change was announced (the changes of every other
    // workspace's measurements are announced here too).
    Application::IWorkspace::SaveTask prepare(QString const &fileName,
                                              Application::MeasurementProject const &project,
                                              Application::IMeasurementList const &measurements,
                                              Application::MeasurementProject::Edits const &edits,
                                              quint64 settings, QVariantMap const &views,
                                              std::function<QVariantMap()> const &whole);
    // Forgets what was written: the next copy writes the base.
    void reset();

    // One part of a copy as a reader finds it: its steps.
    struct Part
    {
        QString path;
        int first = 0;
        int last = -1;
    };
    // The parts that continue the base whose measurements entry is `base`,
    // in order; none when it was not written in steps. Parts of another
    // session and parts that a merged one replaced are passed by.
    static QList<Part> partsOf(QString const &fileName, QVariantMap const &base);
    // One step as read back: a serialization context whose root is a
    // project holding the step's measurements, and whether they go before
    // the others.
    struct Step
    {
        QVariant graph;
        bool front = false;
    };
    // The steps of a part's measurements entry. False when the entry is not
    // the part it was listed as.
    static bool stepsOf(QVariantMap const &entry, QVariantMap const &base, Part const &part,
                        QList<Step> *steps);

    static QString partsFolder(QString const &fileName);
    static int mergeCount();

private:
    // Whether the next copy writes the base whole again; when not, `front`
    // tells whether the news stand before those written. Forgets the
    // changes announced since the last copy and a failure of the last copy.
    bool needsBase(QString const &fileName, Application::MeasurementProject const &project,
                   Application::IMeasurementList const &measurements, quint64 settings,
                   Application::MeasurementProject::Edits const &edits, bool *front);
    // The task that writes the base under a new session, which from now on
    // holds `measurements`.
    Application::IWorkspace::SaveTask baseTask(QString const &fileName,
                                               Application::IMeasurementList const &measurements,
                                               quint64 settings, QVariantMap const &views,
                                               std::function<QVariantMap()> const &whole,
                                               Application::MeasurementProject::Edits const &edits);
    // The task that writes the `fresh` measurements as the next step, at the
    // front of those written or after them, merging the parts every
    // mergeCount() steps.
    Application::IWorkspace::SaveTask stepTask(QString const &fileName,
                                               Application::IMeasurementList const &fresh,
                                               bool front, QVariantMap const &views);

    // A measurement edited after it was written (renamed, recoloured, a
    // voice note) is written again with the next base. Those written are
    // what `project` holds besides the news, so the question costs a look
    // into the project per changed measurement, not a walk over those
    // written.
    bool writtenChanged(Application::MeasurementProject const &project) const;

    struct Chunk
    {
        int step = 0;
        QVariantMap entry;
    };

    ArchiveWriter m_writer;
    QString m_fileName;
    QString m_session;
    // What was written, in the list's order, and the steps since the base.
    // A deque: new measurements are put before or after those written
    // without copying the others. Weak references share the count block of
    // the measurement's shared pointer; a guarded pointer made a block of
    // its own for every measurement of a long session.
    std::deque<QWeakPointer<Application::IMeasurement>> m_written;
    int m_steps = 0;
    // The project's record when the list was last written; a project of 0
    // is none.
    Application::MeasurementProject::Edits m_edits;
    quint64 m_settings = 0;
    // The parts written since the last merge, with their chunks.
    QList<Chunk> m_unmerged;
    // The measurements whose change was announced since the last copy,
    // whether written or not, this workspace's or another's: the next copy
    // looks for them in the project.
    QSet<Application::IMeasurement const *> m_touched;
    std::shared_ptr<std::atomic<bool>> m_failed;
};

} // namespace Pexaro

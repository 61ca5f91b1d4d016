#pragma once

#include "calibrationstage.h"

#include <colorimeter/calibrationfinish.h>
#include <colorimeter/colorimeterenums.h>
#include <meter/icalibrationprocess.h>

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace Colorimeter {
class ICalibrationProcess;
}

namespace Tovani {

class KVColorimeter;

class KVCommandLayer;

// The one way the driver's calibrations, and the correction-factor sets the
// tools save, reach the meter and the disk, in the order that keeps the two
// in step:
//
// 1. every step's new images are worked out and checked (the process's
//    stage), and the report is made from them;
// 2. the storage is proved to take the files: the instrument folder exists
//    or is made, a probe file as large as the largest file is written and
//    removed, and the disk has room for all of them;
// 3. the report and the copies are written, each whole or not at all;
// 4. only then the meter is written, step by step, each image read back.
//
// Before section 2 every image the steps change is read again from the
// meter and compared with the copy the steps were worked out from: a meter
// restarted with other images, or written by another program since, gets
// nothing, and the cause names the image that changed.
//
// When the meter refuses an image or the connection breaks, the copies are
// put back to what the meter holds and the report says which steps did and
// did not change the meter. Nothing is written into the meter when anything
// before step 4 fails.
class CalibrationCommit
{
    Q_DECLARE_TR_FUNCTIONS(Tovani::CalibrationCommit)

public:
    // Works out one step into the stage; false (with the meter's status set
    // where there is a reason to give) when the step cannot be calibrated.
    using Stager = std::function<bool(Meter::CalibrationStepPtr const &, CalibrationStage &)>;

    // `workedOn` names the meter the steps were made for (instrumentName()): a
    // finish on another meter that answers on the same connection now is
    // refused before anything is worked out. Empty: not checked. `written`,
    // when given, is where the process keeps what its commits wrote, so
    // that a step worked out before another step's write is not taken for
    // one of a changed meter.
    CalibrationCommit(Colorimeter::ICalibrationProcess &process, KVCommandLayer *layer,
                      Stager stager, QString workedOn = QString(),
                      WrittenImages *written = nullptr);

    // Calibrates the steps (when `calibrate`) and writes the report of
    // `reportMode` (none for NoCalibrationMode) into `folder`.
    Colorimeter::CalibrationFinish finish(QList<Meter::CalibrationStepPtr> const &steps,
                                          QString const &folder, bool calibrate,
                                          Colorimeter::CalibrationMode reportMode);

    // calibrate(step, folder) of a process: one step, copies, no report.
    bool calibrate(Meter::CalibrationStepPtr const &step, QString const &folder);

    // Sections 2 to 4 for stages worked out elsewhere (the edits of a
    // correction-factor set or of an editor of the meter): their copies
    // into `folder` (none without one), then the meter; no report. An
    // image that changed since the editor read it is refused as such.
    static Colorimeter::CalibrationFinish commitStages(KVCommandLayer *layer,
                                                       QList<CalibrationStage> const &stages,
                                                       QString const &folder);
    // Why an edit is refused when the meter's `image` changed since the
    // editor read it.
    static QString changedSinceRead(QString const &image);

private:
    // What one finish carries from section to section; each section returns
    // whether the finish goes on, and leaves its outcome in the run.
    struct Run;

    static std::unique_ptr<Run> begin(KVCommandLayer *layer, QString const &folder,
                                      bool edit = false);
    bool stageSteps(Run &run, QList<Meter::CalibrationStepPtr> const &steps) const;
    bool makeReport(Run &run, QList<Meter::CalibrationStepPtr> const &steps,
                    Colorimeter::CalibrationMode reportMode) const;
    static void planFiles(Run &run);
    // Every image the stages change, read again from the meter, is the one
    // the calibration started from; nothing is written when one is not.
    static bool heldAsStarted(Run &run);
    static bool proveStorage(Run &run);
    static bool writeFiles(Run &run);
    static bool writeMeter(Run &run);
    // After a write the meter refused: the copies put back to what it holds,
    // the report told what happened.
    static void tellFailedWrite(Run &run, QStringList const &unchanged);
    static Colorimeter::CalibrationFinish commitPlanned(Run &run);

    // Why the meter open now is not the one the steps were made for; empty
    // when it is.
    QString otherMeterRefusal() const;

    Colorimeter::ICalibrationProcess &m_process;
    KVCommandLayer *m_layer;
    Stager m_stager;
    QString m_workedOn;
    WrittenImages *m_written;
};

// The commit of a process whose stage is the member `stage`.
template<typename Process>
CalibrationCommit commitOf(Process &process, KVCommandLayer *layer,
                           bool (Process::*stage)(Meter::CalibrationStepPtr const &,
                                                  CalibrationStage &),
                           QString const &workedOn = QString(), WrittenImages *written = nullptr)
{
    return CalibrationCommit(
        process, layer,
        [&process, stage](Meter::CalibrationStepPtr const &step, CalibrationStage &staged) {
            return (process.*stage)(step, staged);
        },
        workedOn, written);
}

} // namespace Tovani

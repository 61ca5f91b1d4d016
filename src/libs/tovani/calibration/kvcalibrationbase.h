#pragma once

#include <tovani/commit/workedfrom.h>

#include <colorimeter/icalibrationprocess.h>

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QTextStream;

namespace Tovani {

class CalibrationStage;
class KVCalibrationBundle;
class KVColorimeter;
class KVCommandLayer;

// What every calibration process of the driver answers alike, over the
// process interface of its kind: the bundle that made it, the meter's
// command layer, its steps and the average its captures take; its report's
// file name, its verbosity and setup rows; and its Finish through the one
// commit, each step worked out by the process's own stage. What a kind does
// otherwise it answers itself.
template<typename Interface> class KVCalibrationBase : public Interface
{
public:
    // A process whose steps hold values worked out from the images of one
    // meter names that meter to its commits, and keeps what they wrote:
    // a Finish on another meter, or on images that changed since, is then
    // refused.
    enum class Commit { Plain, BoundToMeter };

    // `reportPattern` names the report with %1 the model number and %2 the
    // serial number.
    KVCalibrationBase(KVCalibrationBundle *bundle, KVCommandLayer *layer,
                      QString const &reportPattern, Commit commit = Commit::Plain);
    ~KVCalibrationBase() override;

    QString logFileName() const override;
    int errorCode() override;
    QString errorDescription() override;
    Colorimeter::CalibrationVerbosity verbosity() const override;

    // True when the process belongs to a bundle.
    bool isCalibrationSupported() const override;
    bool isVerificationSupported() const override;
    bool isCalibrationInterdependentBetweenSteps() const override;
    bool timeStampAvailable(Meter::CalibrationStepPtr const &step) const override;
    QDateTime timeStamp(Meter::CalibrationStepPtr const &step) const override;
    QList<Meter::CalibrationStepPtr> steps() const override;
    QList<QPair<QString, QString>> setupParameters() const override;
    bool resetData() override;
    bool abort(Meter::CalibrationStepPtr const &step) override;
    bool canAbort(Meter::CalibrationStepPtr const &step) const override;
    bool verify(Meter::CalibrationStepPtr const &step, int index) override;
    bool calibrate(Meter::CalibrationStepPtr const &step, QString const &folder) override;
    // Works out every step first, then writes the report and the copies,
    // then the meter (the order of the driver's one commit).
    Colorimeter::CalibrationFinish
    finishCalibration(QList<Meter::CalibrationStepPtr> const &steps, QString const &folder,
                      bool calibrate, Colorimeter::CalibrationMode reportMode) override;

    short average() const;
    void setAverage(short average);

protected:
    // What calibrate() changes for the step, worked out and checked; false
    // (with a status) when it cannot be calibrated.
    virtual bool stageCalibration(Meter::CalibrationStepPtr const &step, CalibrationStage &stage)
        = 0;

    KVCalibrationBundle *bundle() const;
    KVCommandLayer *layer() const;
    // The meter object of the command layer; null without one.
    KVColorimeter *meter() const;
    // The meter while it is open; null otherwise, with the status that
    // says so when it is there but closed.
    KVColorimeter *openMeter() const;
    QList<Meter::CalibrationStepPtr> &stepList();
    // The meter open now is the one the steps are made for, and nothing of
    // theirs has been written yet (a process bound to its meter).
    void bindToMeter();
    // The process announces a change when its meter opens and closes.
    void followMeter();
    // `source` in the translation context of the process's own class.
    QString text(char const *source) const;

    // The host's records of these images take what the meter holds, once in
    // a run of the process (until readAfreshFromStart(), which a process
    // calls as it starts): a calibration starts from what the meter holds at
    // its first capture, not from the records read when the meter opened,
    // which another program may have written since. Run off the window's
    // thread, with the captures. Gives the images whose records changed:
    // what was worked out from them before must be worked out again.
    using HeldImages = QList<QPair<WorkedFrom::HeldImage, short>>;
    HeldImages readImagesAfresh(HeldImages const &images);
    void readAfreshFromStart();

    // A process whose measure() can be asked to stop: abort() asks with
    // requestAbort() (false when a request is pending already), measure()
    // clears the request as it starts and ends with unlessAborted(), which
    // gives its result or, when a stop was asked meanwhile, the failure
    // that says so.
    bool requestAbort();
    void clearAbortRequest();
    bool unlessAborted(bool result);

    // The report of `reportMode` (none when another mode is asked, or
    // without a meter): headed "<kind> report for <model> S/N <serial>" and
    // the lines `heading` adds, then what `body` writes, closed by "<kind>
    // completed on <time>". False when it did not all reach the device.
    using ReportPart = std::function<void(QTextStream &, KVColorimeter &)>;
    bool writeReport(QIODevice &device, Colorimeter::CalibrationMode asked,
                     Colorimeter::CalibrationMode reportMode, QString const &kind,
                     ReportPart const &body,
                     std::function<QString(KVColorimeter &)> const &heading = {}) const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};

} // namespace Tovani

#pragma once

#include <corvane/model/formula.h>
#include <corvane/model/imeasurement.h>

#include <core/iserializable.h>
#include <meter/ireading.h>

#include <QObject>
#include <QVector>

#include <atomic>
#include <mutex>

class QAction;

namespace Application {

class IApplication;
class IWorkspace;

// The capture recipe of the measuring workspace: which meters a capture
// reads, how many readings one measurement needs and what they are called,
// which readings it accepts and which measurement it builds once its reading
// slots are complete. Kinds derive from it, set their id, slot count and
// action in their constructors and build their measurement in
// createMeasurement().
//
// Readings are delivered on the capture activity's thread while the main
// thread's panels read and edit the same slots, so every access of the slot
// vector here goes under the type's slot lock (never held while a signal is
// emitted or a virtual operation runs). Widgets learn of changes through
// the signals. Kinds that touch m_readings after construction take the lock
// with slotLock() or replace the slots with setSlots(). The current slot,
// the count and the illumination flag are atomic: the capture thread reads
// and moves them while the user changes them in the main thread.
class MeasurementType : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    explicit MeasurementType(QObject *parent = nullptr);
    ~MeasurementType() override;

    virtual bool containsMeasurement() const;
    virtual IMeasurementPtr createMeasurement();
    // Queues one capture activity in the application (main thread).
    virtual void capture(IApplication &application, IWorkspace &workspace);
    virtual bool canRepeatCapture() const;
    virtual bool supportsLinkedMeters() const;
    virtual bool supportsIllumination() const;
    virtual bool isIlluminated() const;
    virtual void setIlluminated(bool illuminated);
    virtual bool supportsMultipleMeasurements() const;
    virtual int minimumMeasurementCount() const;
    virtual int maximumMeasurementCount() const;
    virtual int measurementCount() const;
    virtual void setMeasurementCount(int count);
    virtual bool isVisible(int slot) const;
    virtual int currentIndex() const;
    virtual void setCurrentIndex(int index);
    virtual void setNextIndex();
    virtual QString measurementName(int slot) const;
    virtual QString measurementName() const;
    virtual bool isValidReading(Meter::IReadingPtr reading, QString &message);
    // Stores the reading in the current slot; once the slots are complete it
    // builds the measurement, has the measurement manager christen it and
    // hands it to the workspace.
    virtual bool addReading(Meter::IReadingPtr reading, IWorkspace &workspace);
    // A copy of the slots that shares no storage with them.
    virtual QVector<Meter::IReadingPtr> readings() const;
    virtual bool hasReading(int slot) const;
    virtual bool hasReadings() const;
    virtual Meter::IReadingPtr reading(int slot) const;
    virtual Meter::IReadingPtr reading() const;
    virtual bool setReading(int slot, Meter::IReadingPtr reading);
    virtual bool setReading(Meter::IReadingPtr reading);
    virtual void clearReadings();
    virtual QList<Formula> formulas() const;
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    // The action's text, or empty without an action.
    QString name() const;
    MeasurementTypeId id() const;
    QAction *action();
    QByteArray saveState() const;
    // False for empty or damaged bytes and for a state of another kind;
    // then nothing changes.
    bool restoreState(QByteArray const &bytes);
    bool isValidReading(Meter::IReadingPtr reading);

signals:
    void changed();
    void indexChanged();
    void readingChanged(int slot);

protected:
    // The lock of m_readings; kinds hold it while they touch the vector.
    std::mutex &slotLock() const { return m_slotLock; }
    // Replaces the slots under the lock with a copy of `readings`.
    void setSlots(QVector<Meter::IReadingPtr> const &readings);

    QAction *m_action = nullptr;
    MeasurementTypeId m_id = StandardMeasurementTypeId;
    QString m_storedName;
    std::atomic<int> m_currentIndex { 0 };
    std::atomic<int> m_count { 1 };
    std::atomic<bool> m_illuminated { false };
    QVector<Meter::IReadingPtr> m_readings;

private:
    // A standard mutex, so that thread checkers see the hand-over.
    mutable std::mutex m_slotLock;
};

} // namespace Application

#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/model/imultiplemeasurements.h>
#include <corvane/model/objectcounts.h>

#include <core/iserializationcontext.h>

#include <QByteArray>
#include <QHash>
#include <mutex>

#include <memory>

class QDataStream;

namespace Application {

// The ordered list of the measurements of one workspace, itself a
// measurement (type -1) so that it can stand as the root of a tree.
//
// The capture activity's thread adds while the main thread reads, removes
// and clears: every changing operation holds the mutex for its whole run,
// including the emission of its signal. A receiver connected in the
// emitting thread may read the project but must not change it. The list
// itself sits behind a second, short lock, so that reading is safe from any
// thread, also inside a directly delivered signal.
class MeasurementProject : public IMeasurement, public IMultipleMeasurements
{
    Q_OBJECT
    Q_INTERFACES(Application::IMultipleMeasurements)

public:
    MeasurementProject();
    ~MeasurementProject() override;

    IMeasurementList measurements() const override;

    // How the list came to be what it is: how many measurements went in
    // front of all others, how many after all others, and how many other
    // changes it had (an insertion in between, a removal, a clear, a load).
    // Two records of one project whose other changes are the same tell,
    // without comparing the lists, that it only grew at its ends and by how
    // much at each, however often a measurement stands in it.
    struct Edits
    {
        quint64 project = 0; // unique to each project made in the process
        quint64 front = 0;
        quint64 back = 0;
        quint64 other = 0;
    };
    // The list and its record, read together.
    IMeasurementList measurements(Edits *edits) const;

    int count() const;
    // Whether the list holds the object, without a walk over the list. The
    // pointer is only compared: it may be one of an object gone.
    bool contains(IMeasurement const *measurement) const;
    int indexOf(IMeasurementPtr measurement) const;
    IMeasurementPtr findMeasurement(IMeasurement *measurement) const;

    bool isValid() const override;
    bool isEmpty() const override;

    void addMeasurement(IMeasurementPtr measurement);
    void insertMeasurement(IMeasurementPtr measurement, int index);
    void addMeasurements(IMeasurementList const &measurements);
    void insertMeasurements(IMeasurementList const &measurements, int index);
    void removeMeasurement(IMeasurementPtr measurement);
    void removeMeasurements(IMeasurementList const &measurements);
    void removeFirstMeasurement();
    void removeLastMeasurement();
    void clear();

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

signals:
    void added(IMeasurementList const &newMeasurements);
    void removed(IMeasurementList const &staleMeasurements);
    void cleared();

private:
    friend class MeasurementNode;

    // Removes every entry that is the same object; false when there was none.
    bool removeAll(IMeasurement *measurement);
    // How often the measurement stands in the list, and where its entry
    // number `occurrence` (from 0) stands; both without a walk over the whole
    // list for the common case of a measurement that stands once near either
    // end (captures go to the top or the bottom of the list).
    int occurrences(IMeasurement *measurement) const;
    int position(IMeasurement *measurement, int occurrence) const;
    // The same, looking first at `hint`: rows added in one batch stand one
    // after the other, so each is found where the previous one ended.
    int position(IMeasurement *measurement, int occurrence, int hint) const;
    void countIn(IMeasurementList const &measurements);

    // Counts `count` measurements put in at `index` of a list of `size`.
    void countInsertion(int index, int size, int count);

    IMeasurementList m_measurements;
    ObjectCounts<IMeasurement> m_occurrences;
    Edits m_edits;
    std::mutex m_mutex;
    mutable std::mutex m_listMutex;
};

namespace Internal {
class MeasurementsSerializationContextPrivate;
}

// A serialization context with the records and object index of the general
// one but without its shared reading and measurement tables. Nothing in the
// system creates one.
class MeasurementsSerializationContext : public Core::ISerializationContext
{
public:
    MeasurementsSerializationContext();
    ~MeasurementsSerializationContext() override;

    QVariant serialize(QObject *object) override;
    QObject *deserialize(QVariant const &reference) override;

    QByteArray saveState() const;
    bool restoreState(QByteArray const &bytes);

private:
    friend QVariant &operator<<(QVariant &, MeasurementsSerializationContext const &);
    friend QVariant const &operator>>(QVariant const &, MeasurementsSerializationContext &);

    std::unique_ptr<Internal::MeasurementsSerializationContextPrivate> d;
};

QVariant &operator<<(QVariant &variant, MeasurementsSerializationContext const &context);
QVariant const &operator>>(QVariant const &variant, MeasurementsSerializationContext &context);
QDataStream &operator<<(QDataStream &stream, MeasurementsSerializationContext const &context);
QDataStream &operator>>(QDataStream &stream, MeasurementsSerializationContext &context);

} // namespace Application

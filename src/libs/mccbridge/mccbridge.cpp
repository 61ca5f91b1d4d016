/*
 * Presents an output board as a device: the public class forwards to a private object that holds
 * the model and the open flag. A process-wide table maps model names to product names, the product
 * selects the range codes, and fixed tables turn each code into a range record. A model is
 * accepted only while the device is closed and only if the table lists it. The private open(),
 * close() and setOutput() return false, so the device stays closed and takes no output.
 */
#include "mccbridge.h"

#include "internal/mccbridgeprivate.h"

#include <QLocale>

namespace Mcc {

namespace Internal {

// Null before any constructor runs, so a lookup made ahead of the holder below finds no table
// instead of a wild pointer.
QHash<QByteArray, QByteArray> *productNames = nullptr;

namespace {

// The model table lives from library load to process exit.
struct ProductNamesHolder
{
    ProductNamesHolder() { initProductNames(); }
    ~ProductNamesHolder()
    {
        // The reset to null matters at exit: later lookups then give empty results instead of
        // reading freed memory.
        delete productNames;
        productNames = nullptr;
    }
};

// Never used by name; its constructor fills the table and its destructor frees it.
ProductNamesHolder const holder;

QString plusMinus(double magnitude, char const *unit)
{
    // The sign is given by its code point, so the source encoding does not matter. Shortest
    // formatting prints only the digits needed to identify the double: 2.5 stays "2.5".
    return QStringLiteral("%1%2 %3")
        .arg(QChar(0x00b1))
        .arg(QString::number(magnitude, 'g', QLocale::FloatingPointShortest))
        .arg(QLatin1String(unit));
}

} // namespace

void initProductNames()
{
    // A repeated call keeps the table and just replaces the entry under the same key.
    if (!productNames)
        productNames = new QHash<QByteArray, QByteArray>;
    productNames->insert(QByteArrayLiteral("MCC USB-3101"), QByteArrayLiteral("USB-3101"));
}

MccbridgePrivate::MccbridgePrivate(Mccbridge *owner)
    : m_owner(owner)
{ }

MccbridgePrivate::~MccbridgePrivate()
{
    // The list holds raw pointers and owns what they point to.
    qDeleteAll(m_ranges);
}

QByteArray MccbridgePrivate::model() const
{
    return m_model;
}

void MccbridgePrivate::setModel(QByteArray const &model)
{
    // Asks the owner through a virtual call; while the owner's constructor runs, this resolves to
    // Mccbridge's own list. An unlisted name is ignored and the previous model stays.
    if (m_owner->availableModels().contains(model))
        m_model = model;
}

QByteArray MccbridgePrivate::uniqueIdentifier() const
{
    return m_uniqueIdentifier;
}

bool MccbridgePrivate::isOpen() const
{
    return m_open;
}

int MccbridgePrivate::lastError() const
{
    return m_lastError;
}

int MccbridgePrivate::channelCount() const
{
    return m_channels;
}

QByteArray MccbridgePrivate::product(QByteArray const &model)
{
    return productNames ? productNames->value(model) : QByteArray();
}

QList<Daq::DaqRange> MccbridgePrivate::ranges(QByteArray const &model)
{
    // The choice goes by product name, so several model names could share one branch. This product
    // gets codes 1 and 100: -10 to 10 volts and 0 to 10 volts.
    if (product(model) == QByteArray("USB-3101"))
        return { getRange(Bip10Volts), getRange(Uni10Volts) };
    return {};
}

Daq::DaqRange MccbridgePrivate::getRange(MccbridgeRange code)
{
    // The code itself is the index: 23 magnitudes for codes 0 to 22. Reordering them would give
    // existing codes other voltages.
    static double const bipolar[]
        = { 5,    10,  2.5, 1.25, 1, 0.625,  0.5,     0.1,      0.05, 0.01, 0.005, 1.67,
            0.25, 0.2, 2,   20,   4, 0.3125, 0.15625, 0.078125, 60,   15,   0.125 };
    struct Fixed
    {
        double lower;
        double upper;
        char const *name;
    };
    // Indexed by code minus 100, with 15 entries for codes 100 to 114; code 102 is entry 2, 0 to
    // 2.5 volts.
    static Fixed const unipolar[] = {
        { 0, 10, "0 - 10 volts" },     { 0, 5, "0 - 5 volts" },       { 0, 2.5, "0 - 2.5  volts" },
        { 0, 2, "0 - 2 volts" },       { 0, 1.25, "0 - 1.25 volts" }, { 0, 1, "0 - 1 volts" },
        { 0, 0.1, "0 - 0.1 volts" },   { 0, 0.01, "0 - 0.01 volts" }, { 0, 0.02, "0 - 0.02 volts" },
        { 0, 1.67, "0 - 1.67 volts" }, { 0, 0.5, "0 - 0.5 volts" },   { 0, 0.25, "0 - 0.25 volts" },
        { 0, 0.2, "0 - 0.2 volts" },   { 0, 0.05, "0 - 0.05 volts" }, { 0, 4, "0 - 4 volts" },
    };
    // Limits are in milliamperes and indexed by code minus 200, so code 203 means 0.5 to 2.5 mA.
    static Fixed const current[] = {
        { 4, 20, "4 - 20 mA" },       { 2, 10, "2 - 10 mA" }, { 1, 5, "1 - 5 mA" },
        { 0.5, 2.5, "0.5 - 2.5 mA" }, { 0, 20, "0 - 20 mA" },
    };
    int const value = int(code);
    // The bounds here and below must match the table lengths, or the index would run past the
    // array. Code 1 picks 10 and yields -10 to 10.
    if (value >= 0 && value <= 22) {
        double const v = bipolar[value];
        return Daq::DaqRange(value, Daq::Volts, plusMinus(v, "volts"), -v, v);
    }
    if (value >= 100 && value <= 114) {
        Fixed const &range = unipolar[value - 100];
        return Daq::DaqRange(value, Daq::Volts, QString::fromLatin1(range.name), range.lower,
                             range.upper);
    }
    if (value >= 200 && value <= 204) {
        Fixed const &range = current[value - 200];
        return Daq::DaqRange(value, Daq::Milliamperes, QString::fromLatin1(range.name), range.lower,
                             range.upper);
    }
    // Kept out of the current table because it is symmetric and given in amperes, so its unit text
    // is "A", not "mA".
    if (value == 205)
        return Daq::DaqRange(value, Daq::Amperes, plusMinus(0.025, "amps"), -0.025, 0.025);
    // Negative codes and gaps such as 23 to 99 end here as an empty range with identifier -1.
    return Daq::DaqRange();
}

bool MccbridgePrivate::startup()
{
    return false;
}

bool MccbridgePrivate::shutdown()
{
    return false;
}

bool MccbridgePrivate::open()
{
    return false;
}

bool MccbridgePrivate::close()
{
    return false;
}

bool MccbridgePrivate::setOutput(int, double, MccbridgeRange, MccbridgeType)
{
    return false;
}

} // namespace Internal

// The private object receives the address of an owner still under construction, which is fine
// because its constructor only stores it.
Mccbridge::Mccbridge()
    : d(new Internal::MccbridgePrivate(this))
{ }

Mccbridge::Mccbridge(QByteArray const &model)
    : Mccbridge()
{
    // The delegated constructor has already created the private object at this point.
    d->setModel(model);
}

Mccbridge::~Mccbridge()
{
    // Closing has to come before the deletion, as the private object does both the check and the
    // closing.
    if (d->isOpen())
        d->close();
    delete d;
}

QList<QByteArray> Mccbridge::supportedModels()
{
    // A QHash returns its keys in no defined order, so a position in this list means nothing.
    return Internal::productNames ? Internal::productNames->keys() : QList<QByteArray>();
}

QByteArray Mccbridge::provider() const
{
    return QByteArrayLiteral("MCC");
}

QByteArray Mccbridge::identifier() const
{
    return d->uniqueIdentifier();
}

QByteArray Mccbridge::model() const
{
    return d->model();
}

void Mccbridge::setModel(QByteArray const &model)
{
    // The ranges follow from the model, so it is held fixed while the device is open; a call then
    // has no effect.
    if (!isOpen())
        d->setModel(model);
}

QList<QByteArray> Mccbridge::availableModels() const
{
    return supportedModels();
}

bool Mccbridge::isOpen() const
{
    return d->isOpen();
}

bool Mccbridge::open()
{
    return d->open();
}

bool Mccbridge::close()
{
    return d->close();
}

int Mccbridge::channels() const
{
    return d->isOpen() ? d->channelCount() : 0;
}

QList<Daq::DaqRange> Mccbridge::availableRanges()
{
    // Depends on the model alone, so ranges can be listed before the device is opened.
    return Internal::MccbridgePrivate::ranges(d->model());
}

bool Mccbridge::setOutput(int channel, double value, int range)
{
    // getRange() stores the code as the range's identifier, so an identifier taken from
    // availableRanges() casts straight to the enum.
    return d->setOutput(channel, value, Internal::MccbridgeRange(range), Internal::AnalogOutput);
}

} // namespace Mcc

/*
 * Turns a tree of measurements into a table of spectra, one row per measurement and one column per
 * sample, after two leading columns (type and units) or six when the automatic range meets
 * differing grids. The grid of each top-level row that has a spectrum is cached under its source
 * node, and from this cache come the common grid and the longest length, which fix the automatic
 * column count. Loading, inserting and removing rows keep these three in step. A removal works out
 * the new layout while the nodes still exist and applies it once the rows are gone. A fixed range
 * bypasses the common grid and has the spectra resampled.
 */
#include "spectraldataproxymodel.h"

#include <colorimeter/ireadings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementcolormap.h>
#include <numbers/typednumber.h>
#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectrum.h>

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QStyle>

namespace PEXARO_VIEWS_NAMESPACE {

namespace Internal {

namespace {

// The accessory's radiometric mode of a spectral reading; -2 for a spectral
// reading of no colorimeter, -3 when there is no spectrum at all.
int radiometricMode(Application::IMeasurementPtr const &measurement)
{
    // Both casts answer null for null, so an empty measurement or a missing reading also ends as
    // -3.
    auto *plain = qobject_cast<Application::Measurement *>(measurement.data());
    if (!plain)
        return -3;
    Meter::IReadingPtr const reading = plain->reading();
    auto *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
    if (!spectral || !spectral->spectrum())
        return -3;
    auto *colorimeter = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
    return colorimeter ? int(colorimeter->accessoryRadiometricMode()) : -2;
}

} // namespace

QVariant SpectralFormatter::radiometricType(Application::IMeasurementPtr measurement, bool, double,
                                            QString)
{
    switch (radiometricMode(measurement)) {
    case -3:
        return QVariant();
    case 0:
        return QStringLiteral("Radiance");
    case 1:
        return QStringLiteral("Irradiance");
    case 2:
        return QStringLiteral("Radiant Intensity");
    case 3:
        return QStringLiteral("Radiant Flux");
    // Takes -2 as well as a mode outside 0 to 3; only -3, no spectrum, leaves the cell empty.
    default:
        return QStringLiteral("Radiometric Power");
    }
}

QVariant SpectralFormatter::radiometricUnits(Application::IMeasurementPtr measurement, bool, double,
                                             QString)
{
    switch (radiometricMode(measurement)) {
    case -3:
        return QVariant();
    case 0:
        return QStringLiteral("watts/sr/m%1").arg(QChar(0x00B2));
    case 1:
        return QStringLiteral("watts/m%1").arg(QChar(0x00B2));
    case 2:
        return QStringLiteral("watts/sr");
    case 3:
        return QStringLiteral("watts");
    default:
        return QStringLiteral("NA");
    }
}

} // namespace Internal

namespace {

QColor greyedColor()
{
    QColor color
        = QApplication::style()->standardPalette().color(QPalette::Disabled, QPalette::Window);
    // Half transparent, so what lies behind the cell still shows through.
    color.setAlpha(128);
    return color;
}

// Compares the doubles exactly, without a tolerance. The radiometric type kept in the meta is left
// out, so spectra of different types can still share one layout.
bool sameGrid(SpectralMeta const &meta, double start, double end, double delta)
{
    return meta.start == start && meta.end == end && meta.delta == delta;
}

} // namespace

SpectralDataProxyModel::SpectralDataProxyModel(QObject *parent)
    : QIdentityProxyModel(parent)
{ }

SpectralDataProxyModel::~SpectralDataProxyModel() = default;

void SpectralDataProxyModel::setSourceModel(QAbstractItemModel *source)
{
    // Without this, row signals of the earlier source would go on changing the cache of the new
    // one.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    // The base class connects its own row handlers in this call, before those below. Qt runs slots
    // in the order of connection, so an insertion or removal is already announced when the
    // handlers here change the layout.
    QIdentityProxyModel::setSourceModel(source);
    if (source) {
        connect(source, &QAbstractItemModel::rowsInserted, this,
                &SpectralDataProxyModel::sourceRowsInserted);
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &SpectralDataProxyModel::sourceRowsAboutToBeRemoved);
        connect(source, &QAbstractItemModel::rowsRemoved, this,
                &SpectralDataProxyModel::sourceRowsRemoved);
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                &SpectralDataProxyModel::sourceModelAboutToBeReset);
        connect(source, &QAbstractItemModel::modelReset, this,
                &SpectralDataProxyModel::sourceModelReset);
    }
    loadModel();
}

// The map is read in headerData(); with null the row headers have no icon.
void SpectralDataProxyModel::setColorMap(Application::MeasurementColorMap const *colorMap)
{
    m_colorMap = colorMap;
}

Spectrane::SpectralRange SpectralDataProxyModel::spectralRange() const
{
    return m_range;
}

// A common grid of three zeros stands for "no shared grid". That is the case when cached spectra
// differ, such as 380 to 780 by 1 beside 400 to 700 by 10, and also when no row has a spectrum.
bool SpectralDataProxyModel::isMixed(Spectrane::SpectralRange const &range) const
{
    return range.autoRange() && m_commonStart == 0.0 && m_commonEnd == 0.0 && m_commonDelta == 0.0;
}

int SpectralDataProxyModel::leadingColumns() const
{
    return isMixed(m_range) ? 6 : 2;
}

// Takes the range as an argument so that setSpectralRange() can count columns for a range not yet
// in force. With a longest spectrum of 401 samples the automatic range gives 403 columns on a
// common grid and 407 when mixed; a fixed range of 81 samples gives 83.
int SpectralDataProxyModel::columnCountFor(Spectrane::SpectralRange const &range) const
{
    int const values = range.autoRange() ? m_maximumLength : qMax(0, range.length());
    return values + (isMixed(range) ? 6 : 2);
}

int SpectralDataProxyModel::columnCount(QModelIndex const &) const
{
    return columnCountFor(m_range);
}

QModelIndex SpectralDataProxyModel::index(int row, int column, QModelIndex const &parent) const
{
    if (!sourceModel() || row < 0 || column < 0 || row >= rowCount(parent)
        || column >= columnCount(parent))
        return QModelIndex();
    // The source need not have as many columns as a spectrum has samples, so its column 0 stands
    // for the whole row. Each cell of the row carries that index's node pointer, which
    // measurement() and the cache rely on.
    QModelIndex const first = sourceModel()->index(row, 0, mapToSource(parent));
    if (!first.isValid())
        return QModelIndex();
    return createIndex(row, column, first.internalPointer());
}

QModelIndex SpectralDataProxyModel::sibling(int row, int column, QModelIndex const &idx) const
{
    return index(row, column, parent(idx));
}

bool SpectralDataProxyModel::hasChildren(QModelIndex const &parent) const
{
    return rowCount(parent) > 0 && columnCount(parent) > 0;
}

// Leaves out Qt::ItemIsEditable: data() answers Qt::EditRole, but no cell opens an editor.
Qt::ItemFlags SpectralDataProxyModel::flags(QModelIndex const &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void SpectralDataProxyModel::setSpectralRange(Spectrane::SpectralRange const &range)
{
    if (!(range != m_range))
        return;
    // Both counts are needed before m_range changes, since columnCount() reads it. The difference
    // is announced at the right-hand end: going from 403 to 83 columns removes 83 to 402. The
    // range itself is switched between the begin and end calls, so the count is the old one at the
    // first and the new one at the second.
    int const before = columnCountFor(m_range);
    int const after = columnCountFor(range);
    if (after < before) {
        beginRemoveColumns(QModelIndex(), after, before - 1);
        m_range = range;
        endRemoveColumns();
    } else if (after > before) {
        beginInsertColumns(QModelIndex(), before, after - 1);
        m_range = range;
        endInsertColumns();
    } else {
        m_range = range;
    }
    // The row headers turn blue for a fixed range.
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

QSharedPointer<Application::Measurement>
SpectralDataProxyModel::measurement(QModelIndex const &index) const
{
    if (!index.isValid() || !index.internalPointer())
        return {};
    // The cast holds only because index() copies the pointer from the source, whose indexes must
    // therefore carry MeasurementNode pointers. A measurement of another class comes back as null
    // from objectCast().
    auto *node = static_cast<Application::MeasurementNode *>(index.internalPointer());
    return node->measurement().objectCast<Application::Measurement>();
}

// Without resampling this is the spectrum stored in the reading, or null when the reading is not
// spectral. With resampling the measurement is asked for one on the start, end and step of
// m_range.
QSharedPointer<Spectrane::Spectrum>
SpectralDataProxyModel::spectrum(QSharedPointer<Application::Measurement> m, bool resample) const
{
    if (!m)
        return {};
    if (!resample) {
        Meter::IReadingPtr const reading = m->reading();
        auto *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
        return spectral ? spectral->spectrum() : QSharedPointer<Spectrane::Spectrum>();
    }
    // Linear also serves for a method number other than 1 or 2.
    Application::Measurement::InterpolationMethod routine = &Spectrane::Interpolation::linear;
    if (m_range.interpolationMethod() == 2)
        routine = &Spectrane::Interpolation::lagrange5;
    else if (m_range.interpolationMethod() == 1)
        routine = &Spectrane::Interpolation::lagrange3;
    return m->spectrum(m_range.start(), m_range.end(), m_range.delta(), routine);
}

QSharedPointer<Spectrane::Spectrum> SpectralDataProxyModel::spectrum(QModelIndex const &index,
                                                                     bool resample) const
{
    return spectrum(measurement(index), resample);
}

// Changes nothing itself: it answers the longest length found in the cache, 0 when that is empty,
// and the callers decide when to store it.
int SpectralDataProxyModel::updateSpectralLengths() const
{
    int longest = 0;
    for (SpectralMeta const &meta : m_cache)
        longest = qMax(longest, Spectrane::Spectrum::length(meta.start, meta.end, meta.delta));
    return longest;
}

void SpectralDataProxyModel::loadModel()
{
    m_maximumLength = 0;
    // The keys are node pointers of the source, so entries from an earlier load must not outlive
    // it.
    m_cache.clear();
    m_commonStart = m_commonEnd = m_commonDelta = 0.0;
    if (!sourceModel())
        return;
    bool made = false;
    bool agree = true;
    SpectralMeta candidate;
    for (int r = 0; r < rowCount(); ++r) {
        QModelIndex const idx = index(r, 0);
        if (!idx.isValid())
            continue;
        QSharedPointer<Spectrane::Spectrum> const s = spectrum(idx, false);
        // Rows without samples stay out of the cache and so have no say in the grid or the length.
        if (!s || s->length() < 1)
            continue;
        SpectralMeta const meta { s->start(), s->end(), s->delta(), int(s->radiometricType()) };
        m_cache.insert(idx.internalPointer(), meta);
        // The first spectrum sets the candidate and one mismatch settles the matter, but the loop
        // goes on because the longest length needs every grid in the cache.
        if (!made)
            candidate = meta;
        else if (!sameGrid(candidate, meta.start, meta.end, meta.delta))
            agree = false;
        made = true;
    }
    if (made && agree) {
        m_commonStart = candidate.start;
        m_commonEnd = candidate.end;
        m_commonDelta = candidate.delta;
    }
    if (made)
        m_maximumLength = updateSpectralLengths();
}

void SpectralDataProxyModel::sourceRowsInserted(QModelIndex const &parent, int first, int last)
{
    // Only top-level rows are cached; children change neither the grid nor the length.
    if (parent.isValid())
        return;
    // Worked on as copies: changeLayout() must still find the old members to tell how many leading
    // columns there were.
    double start = m_commonStart;
    double end = m_commonEnd;
    double delta = m_commonDelta;
    bool longer = false;
    for (int r = first; r <= last; ++r) {
        QModelIndex const idx = index(r, 0);
        if (!idx.isValid())
            continue;
        QSharedPointer<Spectrane::Spectrum> const s = spectrum(idx, false);
        if (!s || s->length() < 1)
            continue;
        SpectralMeta const meta { s->start(), s->end(), s->delta(), int(s->radiometricType()) };
        m_cache.insert(idx.internalPointer(), meta);
        // The first spectrum in an empty cache sets the grid for those that follow.
        if (m_cache.size() == 1) {
            start = meta.start;
            end = meta.end;
            // One differing row zeroes the grid. After that end > start fails, so later rows
            // cannot bring it back, even if they agree with each other.
            delta = meta.delta;
        } else if (!sameGrid(meta, start, end, delta) && end > start
                   && Spectrane::Spectrum::length(start, end, delta) > 0) {
            start = end = delta = 0.0;
        }
        if (s->length() > m_maximumLength)
            longer = true;
    }
    // The cache is searched once after the loop, and only if an inserted spectrum exceeded the old
    // maximum.
    int const maximum = longer ? updateSpectralLengths() : m_maximumLength;
    if (maximum != m_maximumLength || start != m_commonStart || end != m_commonEnd
        || delta != m_commonDelta)
        changeLayout(maximum, start, end, delta);
}

void SpectralDataProxyModel::sourceRowsAboutToBeRemoved(QModelIndex const &parent, int first,
                                                        int last)
{
    if (parent.isValid())
        return;
    bool recomputeGrid = false;
    bool removed = false;
    int working = m_maximumLength;
    for (int r = first; r <= last; ++r) {
        // The node pointer can be had only now, before the source drops the row; without it the
        // cache entry could not be found.
        QModelIndex const idx = index(r, 0);
        auto it = idx.isValid() ? m_cache.find(idx.internalPointer()) : m_cache.end();
        if (it == m_cache.end())
            continue;
        // In a mixed layout the common grid is zero, so removing a cached row leads to a new
        // comparison: the row may have been the only one that differed. A row on the common grid
        // leaves that grid valid for the rest.
        if (!sameGrid(*it, m_commonStart, m_commonEnd, m_commonDelta))
            recomputeGrid = true;
        int const length = Spectrane::Spectrum::length(it->start, it->end, it->delta);
        m_cache.erase(it);
        removed = true;
        if (m_cache.isEmpty())
            recomputeGrid = true;
        // Only the loss of a longest spectrum can lower the maximum. Of 401, 401 and 31 samples,
        // removing one 401 keeps 401; removing both gives 31.
        if (length == working)
            working = updateSpectralLengths();
    }
    // The new grid and maximum take effect once the rows are gone, so that
    // the removal itself is announced in the layout the rows had.
    m_pendingMaximum = m_maximumLength;
    if (removed && m_maximumLength > working)
        m_pendingMaximum = updateSpectralLengths();
    m_pendingStart = m_commonStart;
    m_pendingEnd = m_commonEnd;
    m_pendingDelta = m_commonDelta;
    if (recomputeGrid) {
        m_pendingStart = m_pendingEnd = m_pendingDelta = 0.0;
        if (!m_cache.isEmpty()) {
            // Any entry will do as the reference, since a common grid means that all equal it. If
            // the row at 400 to 700 goes and two at 380 to 780 by 1 remain, their grid becomes the
            // common one and the leading columns drop from six to two.
            SpectralMeta const one = *m_cache.constBegin();
            m_pendingStart = one.start;
            m_pendingEnd = one.end;
            m_pendingDelta = one.delta;
            for (SpectralMeta const &meta : m_cache) {
                if (!sameGrid(meta, one.start, one.end, one.delta)) {
                    m_pendingStart = m_pendingEnd = m_pendingDelta = 0.0;
                    break;
                }
            }
        }
    }
    m_layoutChangePending = m_pendingMaximum != m_maximumLength || m_pendingStart != m_commonStart
        || m_pendingEnd != m_commonEnd || m_pendingDelta != m_commonDelta;
}

void SpectralDataProxyModel::sourceRowsRemoved(QModelIndex const &parent, int, int)
{
    // The flag is set only by a top-level removal that alters the layout; other removals need
    // nothing more here.
    if (parent.isValid() || !m_layoutChangePending)
        return;
    m_layoutChangePending = false;
    changeLayout(m_pendingMaximum, m_pendingStart, m_pendingEnd, m_pendingDelta);
}

// Views ask for the new columns; indexes they keep move with their value
// column, or become invalid when it is gone.
void SpectralDataProxyModel::changeLayout(int maximum, double start, double end, double delta)
{
    emit layoutAboutToBeChanged();
    // Must be read before the members below change, as newLeading and columns must be read after.
    int const oldLeading = leadingColumns();
    QModelIndexList const kept = persistentIndexList();
    m_maximumLength = maximum;
    m_commonStart = start;
    m_commonEnd = end;
    m_commonDelta = delta;
    int const newLeading = leadingColumns();
    int const columns = columnCount();
    for (QModelIndex const &old : kept) {
        // From a common to a mixed layout the leading columns grow from 2 to 6, so column 10 moves
        // to 14 and still shows sample 8, and Units moves from 1 to 5. The other way round, Type
        // goes from 4 to 0 and Units from 5 to 1.
        int column = old.column();
        // Column 0 anchors a row: it stays.
        if (column == 0)
            column = 0;
        else if (column >= oldLeading)
            column += newLeading - oldLeading;
        else if (column >= oldLeading - 2)
            column += newLeading - oldLeading;
        else
            column = -1; // the start, end, delta and points columns of the mixed layout
        // A sample column beyond the new count becomes invalid: with the longest spectrum down to
        // 31 samples on a common grid there are 33 columns, and column 300 is gone.
        QModelIndex const moved = column >= 0 && column < columns
            ? createIndex(old.row(), column, old.internalPointer())
            : QModelIndex();
        changePersistentIndex(old, moved);
    }
    emit layoutChanged();
}

void SpectralDataProxyModel::sourceModelAboutToBeReset()
{
    beginResetModel();
}

void SpectralDataProxyModel::sourceModelReset()
{
    // Done before endResetModel(), so that the modelReset it emits finds the new grid and column
    // count.
    loadModel();
    endResetModel();
}

QVariant SpectralDataProxyModel::headerData(int section, Qt::Orientation orientation,
                                            int role) const
{
    if (section < 0)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role != Qt::DisplayRole && role != Qt::UserRole)
            return QVariant();
        if (isMixed(m_range)) {
            static char const *const titles[]
                = { "Start", "End", "Delta", "Points", "Type", "Units" };
            if (section < 6)
                return QString::fromLatin1(titles[section]);
            // Rows on different grids share no wavelength per column, so the samples are numbered
            // from 1: section 6 is sample 1.
            return section - 5;
        }
        if (section == 0)
            return QStringLiteral("Type");
        if (section == 1)
            return QStringLiteral("Units");
        // The wavelength of the column's own sample: a start of 390.5 nm
        // labels its columns 390.5, 391.5 ..., never the whole numbers below
        // them (and a start past any integer is never turned into one).
        double const start = m_range.autoRange() ? m_commonStart : m_range.start();
        double const delta = m_range.autoRange() ? m_commonDelta : m_range.delta();
        // Section 2 is the first sample: with a start of 380 and a step of 5, section 4 is 390.
        double const wavelength = start + delta * (section - 2);
        // A header shows its text as it is: in the form of the typed numbers
        // (the view's fields), its number under Qt::UserRole for the export.
        if (role == Qt::UserRole)
            return wavelength;
        return Numbers::TypedNumber::numberText(wavelength, 'g', 6);
    }

    QModelIndex const idx = index(section, 0);
    QSharedPointer<Application::Measurement> const m = measurement(idx);
    switch (role) {
    case Qt::DisplayRole:
        // Without a measurement the row shows its number counted from 1, so section 3 reads #4.
        return m ? m->name() : QStringLiteral("#%1").arg(section + 1);
    case Qt::DecorationRole:
        if (m && m_colorMap)
            return m_colorMap->pixmap(m->color().rgb(),
                                      m->hasVoiceMemo()
                                          ? Application::MeasurementColorMap::AudioIcon
                                          : Application::MeasurementColorMap::SquareIcon);
        return QVariant();
    case Qt::ForegroundRole:
        return m_range.autoRange() ? QVariant() : QVariant(QColor(Qt::blue));
    default:
        return QVariant();
    }
}

QVariant SpectralDataProxyModel::data(QModelIndex const &index, int role) const
{
    if (!index.isValid() || !index.internalPointer())
        return QVariant();
    bool const fixed = !m_range.autoRange();
    bool const mixed = isMixed(m_range);
    int const leading = mixed ? 6 : 2;
    QSharedPointer<Application::Measurement> const m = measurement(index);
    // A fixed range shows resampled values; the automatic range shows those stored in the reading.
    QSharedPointer<Spectrane::Spectrum> const s = spectrum(m, fixed);
    int const column = index.column();
    // The sample's index in the spectrum; negative in the leading columns.
    int const v = column - leading;
    int const length = s ? s->length() : 0;

    // Answered before the check for a missing spectrum, so that such rows turn grey across their
    // whole width. In a mixed layout with a longest spectrum of 401 samples, a row of 31 is plain
    // in columns 6 to 36 and grey from 37 to 406.
    if (role == Qt::BackgroundRole) {
        if (s && column < leading)
            return QColor(237, 243, 254, 196);
        if (!s || v >= length)
            return greyedColor();
        return QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole
        && role != Qt::UserRole)
        return QVariant();
    // Without a spectrum the automatic layouts show nothing at all.
    if (!s && !fixed)
        return QVariant();

    bool const formatted = role != Qt::UserRole;
    // Type and units come from the stored reading, not from the resampled spectrum, so a fixed
    // range can show them even where resampling gave nothing.
    if (column == leading - 2)
        return Internal::SpectralFormatter::radiometricType(m, formatted, 1.0, QString());
    if (column == leading - 1)
        return Internal::SpectralFormatter::radiometricUnits(m, formatted, 1.0, QString());
    if (!s)
        return QVariant();
    // These four describe the row's own grid and go out as numbers for each role that gets this
    // far.
    if (mixed && column < 4) {
        switch (column) {
        case 0:
            return s->start();
        case 1:
            return s->end();
        case 2:
            return s->delta();
        default:
            return s->length();
        }
    }
    // A row shorter than the longest has empty cells after its last sample.
    if (v < 0 || v >= length)
        return QVariant();
    double const amplitude = s->at(v);
    // Qt::UserRole gives the amplitude as a number; the display, edit and tooltip roles get the
    // formatted text.
    if (role == Qt::UserRole)
        return amplitude;
    return Numbers::TypedNumber::numberText(amplitude, 'e', 3);
}

} // namespace PEXARO_VIEWS_NAMESPACE

#include "measurementsheader.h"

#include "outofsight.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QtMath>

#include <algorithm>
#include <limits>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

// How many shown sections Qt's header measures from each end.
int const measuredAtEachEnd = 100;

} // namespace

MeasurementsHeader::MeasurementsHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // As QTableView sets up the header it makes itself.
    setSectionsClickable(true);
    setHighlightSections(true);
}

MeasurementsHeader::~MeasurementsHeader() = default;

void MeasurementsHeader::setModel(QAbstractItemModel *model)
{
    if (model == this->model())
        return;
    for (QMetaObject::Connection const &connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    forgetAll();
    m_dueCount = 0;
    // Connected before Qt's header connects its own: the measures follow the
    // sections before the header counts them and a table asks for its size,
    // and sections that wait are taken before Qt's header hears of anything
    // else about the columns.
    if (model) {
        using M = QAbstractItemModel;
        using H = MeasurementsHeader;
        m_connections << connect(model, &M::columnsAboutToBeRemoved, this, &H::takeDueSections)
                      << connect(model, &M::columnsRemoved, this, &H::sectionsWent)
                      << connect(model, &M::headerDataChanged, this, &H::titlesChanged)
                      << connect(model, &M::columnsAboutToBeMoved, this, &H::takeDueSections)
                      << connect(model, &M::columnsMoved, this, &H::forgetAll)
                      << connect(model, &M::layoutAboutToBeChanged, this, &H::takeDueSections)
                      << connect(model, &M::layoutChanged, this, &H::forgetAll)
                      << connect(model, &M::modelAboutToBeReset, this, &H::takeDueSections)
                      << connect(model, &M::modelReset, this, &H::forgetAll);
    }
    QHeaderView::setModel(model);
}

void MeasurementsHeader::doItemsLayout()
{
    takeDueSections();
    QHeaderView::doItemsLayout();
}

void MeasurementsHeader::setHoldsSectionsOutOfSight(bool hold)
{
    m_holdsOutOfSight = hold;
    if (!hold)
        takeDueSections();
}

// Qt's rule: the first hundred shown sections, then the last hundred not
// among them.
QSize MeasurementsHeader::sizeHint() const
{
    if (!model())
        return QHeaderView::sizeHint();
    int const count = this->count();
    // Sections that came or went unannounced: all are measured again.
    if (int(m_measured.size()) != count || m_measuredWithIndicator != isSortIndicatorShown()) {
        m_measured.assign(size_t(count), QSize());
        m_bounds.assign(size_t(count), QSize());
        m_measuredWithIndicator = isSortIndicatorShown();
        m_plain.reset();
    }
    QSize hint(0, 0);
    // Sections whose bound is all that is known, measured once the measured
    // ones' hint is known and only when the bound exceeds it.
    QVector<int> bounded;
    auto take = [&](int each) {
        if (!m_measured[size_t(each)].isValid()) {
            QSize &known = m_bounds[size_t(each)];
            if (!known.isValid())
                known = bound(each);
            if (known.isValid()) {
                bounded << each;
                return;
            }
        }
        hint = hint.expandedTo(measured(each));
    };
    int section = 0;
    for (int checked = 0; checked < measuredAtEachEnd && section < count; ++section) {
        if (isSectionHidden(section))
            continue;
        ++checked;
        take(section);
    }
    int const firstOfLast = qMax(section, count - measuredAtEachEnd);
    for (int each = count - 1, checked = 0; each >= firstOfLast && checked < measuredAtEachEnd;
         --each) {
        if (isSectionHidden(each))
            continue;
        ++checked;
        take(each);
    }
    for (int each : qAsConst(bounded)) {
        QSize const &most = m_bounds[size_t(each)];
        if (most.width() > hint.width() || most.height() > hint.height())
            hint = hint.expandedTo(measured(each));
    }
    return hint;
}

QString MeasurementsHeader::plainTitle(int section, qreal *advance, bool *icon, bool *kerned) const
{
    QAbstractItemModel const *model = this->model();
    Qt::Orientation const side = orientation();
    // A size or font of its own is the model's.
    if (model->headerData(section, side, Qt::SizeHintRole).isValid()
        || model->headerData(section, side, Qt::FontRole).isValid())
        return QString();
    QFont bold = font();
    // Qt's header measures every title in bold.
    bold.setBold(true);
    if (!m_plain || m_plain->font != bold) {
        m_plain.reset(new PlainTitles);
        m_plain->font = bold;
        m_plain->metrics = QFontMetricsF(bold);
        std::fill(std::begin(m_plain->advances), std::end(m_plain->advances), -1.0);
    }
    QString const text = model->headerData(section, side, Qt::DisplayRole).toString();
    qreal sum = 0.0;
    *kerned = false;
    ushort before = 0;
    for (QChar const c : text) {
        ushort const code = c.unicode();
        // Beyond Latin-1 characters may combine or come from another font;
        // a line break makes another line.
        if (code < 0x20 || code > 0xFF || code == 0x7F)
            return QString();
        qreal &each = m_plain->advances[code];
        if (each < 0.0)
            each = m_plain->metrics.inFont(c) ? m_plain->metrics.horizontalAdvance(c)
                                              : std::numeric_limits<qreal>::infinity();
        sum += each;
        if (before != 0 && !*kerned && qIsFinite(sum)) {
            quint32 const pair = quint32(before) << 16 | code;
            auto known = m_plain->unkerned.constFind(pair);
            if (known == m_plain->unkerned.constEnd()) {
                QString const both = QString(QChar(before)) + c;
                qreal const apart = m_plain->advances[before] + each;
                known = m_plain->unkerned.insert(
                    pair, qAbs(m_plain->metrics.horizontalAdvance(both) - apart) < 1.0 / 128);
            }
            *kerned = !known.value();
        }
        before = code;
    }
    if (text.isEmpty() || !qIsFinite(sum))
        return QString();
    QVariant const decoration = model->headerData(section, side, Qt::DecorationRole);
    *icon = !qvariant_cast<QIcon>(decoration).isNull()
        || !qvariant_cast<QPixmap>(decoration).isNull();
    *advance = sum;
    return text;
}

QSize MeasurementsHeader::bound(int section) const
{
    qreal advance = 0.0;
    bool icon = false;
    bool kerned = false;
    if (plainTitle(section, &advance, &icon, &kerned).isEmpty())
        return QSize();
    int const kind = icon ? 1 : 0;
    if (m_plain->added[kind] < 0)
        return QSize();
    // Kerning moves such a title's characters by less than an average one;
    // unkerned, they take their advances.
    int const width = qCeil(advance) + m_plain->added[kind]
        + (kerned ? qCeil(m_plain->metrics.averageCharWidth()) : 0);
    return QSize(qMax(width, m_plain->narrowest[kind]), m_plain->height[kind]);
}

void MeasurementsHeader::learn(int section, QSize const &size) const
{
    qreal advance = 0.0;
    bool icon = false;
    bool kerned = false;
    // What the style adds is told by the titles laid out at their advances.
    if (plainTitle(section, &advance, &icon, &kerned).isEmpty() || kerned)
        return;
    PlainTitles &plain = *m_plain;
    int const kind = icon ? 1 : 0;
    if (plain.height[kind] >= 0 && plain.height[kind] != size.height()) {
        // One-line titles that differ in height: no bounds for them.
        plain.added[kind] = std::numeric_limits<int>::max() / 4;
        plain.height[kind] = std::numeric_limits<int>::max() / 4;
        return;
    }
    plain.height[kind] = size.height();
    plain.added[kind] = qMax(plain.added[kind], size.width() - qCeil(advance));
    plain.narrowest[kind]
        = plain.narrowest[kind] < 0 ? size.width() : qMin(plain.narrowest[kind], size.width());
}

QSize MeasurementsHeader::measured(int section) const
{
    QSize &size = m_measured[size_t(section)];
    if (!size.isValid()) {
        size = sectionSizeFromContents(section);
        learn(section, size);
    }
    return size;
}

bool MeasurementsHeader::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        takeDueSections();
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::PolishRequest:
        forgetAll();
        break;
    default:
        break;
    }
    return QHeaderView::event(event);
}

void MeasurementsHeader::forgetAll()
{
    m_measured.clear();
    m_bounds.clear();
    m_plain.reset();
}

void MeasurementsHeader::sectionsInserted(QModelIndex const &parent, int logicalFirst,
                                          int logicalLast)
{
    if (parent.isValid() || logicalLast < logicalFirst) {
        QHeaderView::sectionsInserted(parent, logicalFirst, logicalLast);
        return;
    }
    int const count = logicalLast - logicalFirst + 1;
    // Hidden by its own hide() a header is no part of a hidden table.
    if (m_holdsOutOfSight && !isHidden() && outOfSight(this)) {
        if (m_dueCount == 0) {
            m_dueFirst = logicalFirst;
            m_dueCount = count;
            return;
        }
        // Before, within or right after the waiting block: one block still.
        if (logicalFirst >= m_dueFirst && logicalFirst <= m_dueFirst + m_dueCount) {
            m_dueCount += count;
            return;
        }
    }
    // The waiting block stands where it was before these came.
    takeDueSections();
    takeSections(logicalFirst, logicalLast);
}

void MeasurementsHeader::takeDueSections()
{
    if (m_dueCount == 0)
        return;
    int const first = m_dueFirst;
    int const last = m_dueFirst + m_dueCount - 1;
    m_dueCount = 0;
    takeSections(first, last);
}

void MeasurementsHeader::takeSections(int first, int last)
{
    if (first < 0 || first > int(m_measured.size())) {
        forgetAll();
    } else {
        m_measured.insert(m_measured.begin() + first, size_t(last - first + 1), QSize());
        m_bounds.insert(m_bounds.begin() + first, size_t(last - first + 1), QSize());
    }
    QHeaderView::sectionsInserted(rootIndex(), first, last);
}

void MeasurementsHeader::sectionsWent(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (first < 0 || last >= int(m_measured.size()) || last < first) {
        forgetAll();
    } else {
        m_measured.erase(m_measured.begin() + first, m_measured.begin() + last + 1);
        m_bounds.erase(m_bounds.begin() + first, m_bounds.begin() + last + 1);
    }
}

void MeasurementsHeader::titlesChanged(Qt::Orientation orientation, int first, int last)
{
    if (orientation != Qt::Horizontal)
        return;
    takeDueSections();
    int const from = qMax(0, first);
    int const to = qMin(last, int(m_measured.size()) - 1);
    for (int section = from; section <= to; ++section) {
        m_measured[size_t(section)] = QSize();
        m_bounds[size_t(section)] = QSize();
    }
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

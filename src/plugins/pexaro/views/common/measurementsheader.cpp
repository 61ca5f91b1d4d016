#include "measurementsheader.h"

#include "outofsight.h"

#include <QAbstractItemModel>
#include <QEvent>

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
        m_measuredWithIndicator = isSortIndicatorShown();
    }
    QSize hint(0, 0);
    int section = 0;
    for (int checked = 0; checked < measuredAtEachEnd && section < count; ++section) {
        if (isSectionHidden(section))
            continue;
        ++checked;
        hint = hint.expandedTo(measured(section));
    }
    int const firstOfLast = qMax(section, count - measuredAtEachEnd);
    for (int each = count - 1, checked = 0; each >= firstOfLast && checked < measuredAtEachEnd;
         --each) {
        if (isSectionHidden(each))
            continue;
        ++checked;
        hint = hint.expandedTo(measured(each));
    }
    return hint;
}

QSize MeasurementsHeader::measured(int section) const
{
    QSize &size = m_measured[size_t(section)];
    if (!size.isValid())
        size = sectionSizeFromContents(section);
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
    if (first < 0 || first > int(m_measured.size()))
        forgetAll();
    else
        m_measured.insert(m_measured.begin() + first, size_t(last - first + 1), QSize());
    QHeaderView::sectionsInserted(rootIndex(), first, last);
}

void MeasurementsHeader::sectionsWent(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (first < 0 || last >= int(m_measured.size()) || last < first)
        forgetAll();
    else
        m_measured.erase(m_measured.begin() + first, m_measured.begin() + last + 1);
}

void MeasurementsHeader::titlesChanged(Qt::Orientation orientation, int first, int last)
{
    if (orientation != Qt::Horizontal)
        return;
    takeDueSections();
    int const from = qMax(0, first);
    int const to = qMin(last, int(m_measured.size()) - 1);
    for (int section = from; section <= to; ++section)
        m_measured[size_t(section)] = QSize();
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

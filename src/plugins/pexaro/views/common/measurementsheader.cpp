#include "measurementsheader.h"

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
    // Connected before Qt's header connects its own: the measures follow the
    // sections before the header counts them and a table asks for its size.
    if (model) {
        using M = QAbstractItemModel;
        using H = MeasurementsHeader;
        m_connections << connect(model, &M::columnsInserted, this, &H::sectionsCame)
                      << connect(model, &M::columnsRemoved, this, &H::sectionsWent)
                      << connect(model, &M::headerDataChanged, this, &H::titlesChanged)
                      << connect(model, &M::columnsMoved, this, &H::forgetAll)
                      << connect(model, &M::layoutChanged, this, &H::forgetAll)
                      << connect(model, &M::modelReset, this, &H::forgetAll);
    }
    QHeaderView::setModel(model);
}

// Qt's rule: the first hundred shown sections, then the last hundred not
// among them.
QSize MeasurementsHeader::sizeHint() const
{
    if (!model())
        return QHeaderView::sizeHint();
    int const count = this->count();
    // Sections that came or went unannounced: all are measured again.
    if (m_measured.size() != count || m_measuredWithIndicator != isSortIndicatorShown()) {
        m_measured = QVector<QSize>(count);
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
    QSize &size = m_measured[section];
    if (!size.isValid())
        size = sectionSizeFromContents(section);
    return size;
}

bool MeasurementsHeader::event(QEvent *event)
{
    switch (event->type()) {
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

void MeasurementsHeader::sectionsCame(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (first < 0 || first > m_measured.size() || last < first)
        forgetAll();
    else
        m_measured.insert(first, last - first + 1, QSize());
}

void MeasurementsHeader::sectionsWent(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (first < 0 || last >= m_measured.size() || last < first)
        forgetAll();
    else
        m_measured.remove(first, last - first + 1);
}

void MeasurementsHeader::titlesChanged(Qt::Orientation orientation, int first, int last)
{
    if (orientation != Qt::Horizontal)
        return;
    int const from = qMax(0, first);
    int const to = qMin(last, m_measured.size() - 1);
    for (int section = from; section <= to; ++section)
        m_measured[section] = QSize();
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

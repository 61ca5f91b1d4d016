/*
 * Shows the current row of a list with a translucent frame laid over the viewport, while the
 * delegate paints the rows as if none were selected. A change of current row, reported by the
 * selection model, reaches updateSelection, which glides a visible marker to the new row or puts a
 * hidden one straight there. Scrolling moves it without a glide, through placeMarker. Both stop a
 * running animation first, since it would go on writing the frame's geometry.
 */
#include "readinglistwidget.h"

#include <QFrame>
#include <QItemSelectionModel>
#include <QPropertyAnimation>
#include <QResizeEvent>

namespace Pexaro {

ReadingListWidget::ReadingListWidget(QWidget *parent)
    : QListView(parent)
{
    m_marker = new QFrame(viewport());
    m_marker->setFrameShape(QFrame::NoFrame);
    m_marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_marker->setFocusPolicy(Qt::NoFocus);
    m_marker->setStyleSheet(QStringLiteral("background: solid rgba(0, 0, 125, 25%);"));
    m_marker->hide();
    m_animation = new QPropertyAnimation(m_marker, "geometry", this);
    m_animation->setDuration(250);
    // InOutBack overshoots at both ends, so the marker briefly leaves its start and target
    // rectangles.
    m_animation->setEasingCurve(QEasingCurve::InOutBack);
    setItemDelegate(new Internal::ReadingListDelegate(this));
}

ReadingListWidget::~ReadingListWidget() = default;

void ReadingListWidget::setModel(QAbstractItemModel *model)
{
    QListView::setModel(model);
}

QAbstractItemModel *ReadingListWidget::model() const
{
    return QListView::model();
}

void ReadingListWidget::setSelectionModel(QItemSelectionModel *selectionModel)
{
    // QListView::setModel installs a fresh selection model through this virtual method, so the
    // link has to move with it; an old model left connected would go on moving the marker.
    if (QItemSelectionModel *old = QListView::selectionModel())
        disconnect(old, &QItemSelectionModel::currentRowChanged, this,
                   &ReadingListWidget::updateSelection);
    QListView::setSelectionModel(selectionModel);
    if (selectionModel)
        connect(selectionModel, &QItemSelectionModel::currentRowChanged, this,
                &ReadingListWidget::updateSelection);
}

QItemSelectionModel *ReadingListWidget::selectionModel() const
{
    return QListView::selectionModel();
}

QFrame *ReadingListWidget::selectionMarker() const
{
    return m_marker;
}

void ReadingListWidget::updateSelection(QModelIndex const &current, QModelIndex const &)
{
    m_animation->stop();
    if (!current.isValid()) {
        m_marker->hide();
        return;
    }
    QRect const target = visualRect(current);
    if (m_marker->isVisible()) {
        // Starting from the present geometry lets a change in mid-glide go on from where the
        // marker is, not from the old row.
        m_animation->setStartValue(m_marker->geometry());
        m_animation->setEndValue(target);
        m_animation->start();
        return;
    }
    m_marker->setGeometry(target);
    m_marker->show();
}

void ReadingListWidget::placeMarker()
{
    if (!m_marker->isVisible())
        return;
    m_animation->stop();
    m_marker->setGeometry(visualRect(currentIndex()));
}

void ReadingListWidget::verticalScrollbarValueChanged(int value)
{
    placeMarker();
    QListView::verticalScrollbarValueChanged(value);
}

void ReadingListWidget::horizontalScrollbarValueChanged(int value)
{
    placeMarker();
    QListView::horizontalScrollbarValueChanged(value);
}

void ReadingListWidget::resizeEvent(QResizeEvent *event)
{
    // The base class goes first so that visualRect below answers for the new size.
    QListView::resizeEvent(event);
    updateSelection(currentIndex());
}

namespace Internal {

ReadingListDelegate::ReadingListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

void ReadingListDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                                QModelIndex const &index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, plain, index);
}

QSize ReadingListDelegate::sizeHint(QStyleOptionViewItem const &option, QModelIndex const &) const
{
    // With a line spacing of 16 a row is 32 high, whatever its text.
    return QSize(option.rect.width(), 2 * option.fontMetrics.lineSpacing());
}

} // namespace Internal
} // namespace Pexaro

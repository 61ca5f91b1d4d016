#pragma once

#include <QListView>
#include <QStyledItemDelegate>

class QFrame;
class QPropertyAnimation;

namespace Pexaro {

// A list of readings whose current row is shown by a translucent marker that
// glides to the new row, instead of the style's selection colour.
class ReadingListWidget : public QListView
{
    Q_OBJECT

public:
    explicit ReadingListWidget(QWidget *parent = nullptr);
    ~ReadingListWidget() override;

    void setModel(QAbstractItemModel *model) override;
    QAbstractItemModel *model() const;
    void setSelectionModel(QItemSelectionModel *selectionModel) override;
    QItemSelectionModel *selectionModel() const;

    // The marker, for the look of the current row.
    QFrame *selectionMarker() const;

protected slots:
    void verticalScrollbarValueChanged(int value) override;
    void horizontalScrollbarValueChanged(int value) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void updateSelection(QModelIndex const &current, QModelIndex const &previous = QModelIndex());

private:
    void placeMarker();

    QFrame *m_marker = nullptr;
    QPropertyAnimation *m_animation = nullptr;
};

namespace Internal {

// Paints a reading row without the selected state (the marker shows it);
// two lines high.
class ReadingListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ReadingListDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;
};

} // namespace Internal
} // namespace Pexaro

#pragma once

#include <QListView>
#include <QLocale>
#include <QStyleOptionViewItem>

#include <optional>

namespace Sondrel {
namespace Internal {

// The METERS list. A meter's state (closed, connected, busy) shows in its
// row's icon alone: a change of that state alone paints the icon again, not
// the row's texts, which a capture would otherwise lay out and draw twice
// (its meter turning busy, then idle).
//
// Where a row lies is kept from one question to the next until the rows,
// the view's size, its layout or its scrolling change: the busy icon's
// animation asks for its row's place at every frame, and Qt's list works it
// out afresh each time, asking the delegate for the rows' size.
class MeterRowsView : public QListView
{
    Q_OBJECT

public:
    MeterRowsView(int stateRole, QWidget *parent = nullptr);
    ~MeterRowsView() override;

    // visualRect() of a top-level row, kept.
    QRect rowRect(QModelIndex const &index) const;

    void reset() override;
    void doItemsLayout() override;

protected:
    void dataChanged(QModelIndex const &topLeft, QModelIndex const &bottomRight,
                     QVector<int> const &roles) override;
    void rowsInserted(QModelIndex const &parent, int start, int end) override;
    void rowsAboutToBeRemoved(QModelIndex const &parent, int start, int end) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    // The options every row is painted with, kept while what they are made
    // of stays: the style's answers in them are asked of the style sheet,
    // and the busy icon's animation asks for them at every frame.
    QStyleOptionViewItem viewOptions() const override;
    void changeEvent(QEvent *event) override;

private:
    void forgetRows() const;
    // What the view's options are made of, but the style's answers, which
    // change with a style change event.
    struct OptionsKey
    {
        bool enabled = false;
        bool focus = false;
        bool active = false;
        bool keyboardFocusChange = false;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qint64 palette = 0;
        QFont font;
        QStyle const *style = nullptr;
        QLocale locale;
        QSize iconSize;
        QSize gridSize;
        int viewMode = 0;
        bool wordWrap = false;
        Qt::TextElideMode elideMode = Qt::ElideRight;
        bool operator==(OptionsKey const &other) const;
    };
    OptionsKey optionsKey() const;

    int m_stateRole;
    // Each row's place, by row; an invalid rect where not asked yet.
    mutable QVector<QRect> m_rows;
    // Empty while no options are kept.
    mutable std::optional<OptionsKey> m_optionsKey;
    mutable QStyleOptionViewItem m_options;
};

} // namespace Internal
} // namespace Sondrel

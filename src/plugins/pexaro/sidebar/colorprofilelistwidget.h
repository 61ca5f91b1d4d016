#pragma once

#include <spectrane/colourspaces/colorprofile.h>

#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>

class QHelpEvent;
class QModelIndex;
class QPixmap;

namespace Application {
class ColorProfileManager;
}

namespace Pexaro {

namespace Internal {
class ColorProfileListWidgetPrivate;
}

// The colour profiles of the library, built-in first (unless hidden), each
// with its gamut drawn in the chromaticity diagram and the x, y of its
// primaries and white. A row drags out as a colour profile.
class ColorProfileListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ColorProfileListWidget(Application::ColorProfileManager *manager,
                                    QWidget *parent = nullptr);
    ~ColorProfileListWidget() override;

    Spectrane::ColorProfilePtr selectedColorProfile() const;
    void setSelectedColorProfile(Spectrane::ColorProfilePtr profile);
    bool showFactoryColorProfiles() const;

signals:
    void colorProfileSelectionChanged(Spectrane::ColorProfilePtr colorProfile, bool isUser);

public slots:
    void maybeRemoveColorProfile();
    void setShowFactoryColorProfiles(bool enable);
    void removeColorProfile(int result);
    void onColorProfileAdded(Spectrane::ColorProfilePtr profile);
    void onColorProfileRemoved(Spectrane::ColorProfilePtr profile);
    void colorProfileSelectionChanged(QModelIndex const &current, QModelIndex const &previous);
    void colorProfileItemClicked(QModelIndex const &index);
    void updateColorProfiles();
    void updateColorProfiles(QList<Spectrane::ColorProfilePtr> const &profiles, bool factory);

private:
    std::unique_ptr<Internal::ColorProfileListWidgetPrivate> d;
};

namespace Internal {

class ColorProfileSelectorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ColorProfileSelectorDelegate(QObject *parent = nullptr);
    ~ColorProfileSelectorDelegate() override;

    void setShowIcon(bool show);
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;
    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QFont headerFont(QFont const &font) const;
    QFont subHeaderFont(QFont const &font) const;
    // A row whose name or values its width cuts says both in its tool tip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, QStyleOptionViewItem const &option,
                   QModelIndex const &index) override;

private:
    static QString rowName(QModelIndex const &index);
    static int room(QStyleOptionViewItem const &option);

    bool m_showIcon = true;
};

// Drags the current row as a colour profile.
class ColorProfileListView : public QListView
{
    Q_OBJECT

public:
    using QListView::QListView;

protected:
    void dragMoveEvent(QDragMoveEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
};

// The drag data of a profile: the profile written with its stream
// operator under the colour-profile MIME type.
QMimeData *colorProfileMimeData(Spectrane::ColorProfile const &profile);

} // namespace Internal
} // namespace Pexaro

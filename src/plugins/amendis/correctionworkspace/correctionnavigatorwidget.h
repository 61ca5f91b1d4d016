#pragma once

#include <amendis/correctiontype.h>

#include <utils/widgets/toolbarwidget.h>

#include <QModelIndex>
#include <QSharedPointer>

#include <memory>

class QStandardItemModel;
class QTreeView;

namespace Colorimeter {
class IColorimeterArchive;
}

namespace Amendis {

namespace Internal {
class CorrectionNavigatorWidgetPrivate;
}

// The "CORRECTION" panel of the archive-based correction workspace: the
// corrections one meter archive holds as a two-level tree (system,
// wavelength, chromaticity, and the accessories and apertures one row each),
// announcing the correction page to show, and for an element its position,
// whenever the current row changes.
class CorrectionNavigatorWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit CorrectionNavigatorWidget(QWidget *parent = nullptr);
    ~CorrectionNavigatorWidget() override;

    QSharedPointer<Colorimeter::IColorimeterArchive> archive() const;
    // Holds the archive (also the one held already) and rebuilds the tree.
    void setArchive(QSharedPointer<Colorimeter::IColorimeterArchive> archive);
    void loadModel();

    CorrectionType correctionType() const;
    // The position of the current element row; -1 for other rows, 0 before
    // any row was current. Recorded before correctionTypeChanged().
    int elementIndex() const;

    QStandardItemModel *model() const;
    QTreeView *view() const;

signals:
    void correctionTypeChanged(Amendis::CorrectionType type);

protected slots:
    void correctionSelected(QModelIndex const &index, QModelIndex const &previous);

private:
    std::unique_ptr<Internal::CorrectionNavigatorWidgetPrivate> d;
};

} // namespace Amendis

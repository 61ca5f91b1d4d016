#pragma once

#include <amendis/metatypes.h>

#include <utils/widgets/toolbarwidget.h>

#include <QModelIndex>
#include <QSharedPointer>

#include <memory>

class QStandardItemModel;
class QTreeView;

namespace Colorimeter {
class IColorimeterArchive;
}

namespace Meter {
class IMeter;
class IMeterCorrectionFactors;
} // namespace Meter

namespace Amendis {

namespace Internal {
class CorrectionFactorsNavigatorWidgetPrivate;
}

// The "CORRECTION" panel listing the correction-factor sets of a meter or a
// meter archive, one row per set type ("Photometric", "Chromaticity",
// "Range", "Dark Offsets", "Exposure Linearity", "Temperature Linearity"),
// announcing the type the user picks. It shows no factors itself.
//
// A listing reads a set from its source when the set is listed for the first
// time or holds no edits: listing again (a meter opened or closed, an editor
// shown again) keeps unsaved edits. Only a confirmed Load discards them.
class CorrectionFactorsNavigatorWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit CorrectionFactorsNavigatorWidget(QWidget *parent = nullptr);
    ~CorrectionFactorsNavigatorWidget() override;

    QSharedPointer<Colorimeter::IColorimeterArchive> archive() const;
    // Holds the archive (none empties the list) and lists its sets.
    void setArchive(QSharedPointer<Colorimeter::IColorimeterArchive> archive);
    int correctionType() const;
    int elementIndex() const;
    // Adds the row of one set; nothing for none or a type without a row.
    void registerFactor(QSharedPointer<Meter::IMeterCorrectionFactors> factors);

    QStandardItemModel *model() const;
    QTreeView *view() const;

    // The display name of a set type, empty for a type without a row.
    static QString displayName(int type);

signals:
    void correctionTypeChanged(Colorimeter::CorrectionFactorsType type);

public slots:
    // The sets of a colorimeter's calibration bundle; none for any other
    // meter. The held archive stays.
    void loadFactors(QSharedPointer<Meter::IMeter> meter);
    // The sets of the held archive.
    void loadFactors();
    void clearFactors();
    void correctionSelected(QModelIndex const &current, QModelIndex const &previous);

private:
    void list(QList<QSharedPointer<Meter::IMeterCorrectionFactors>> const &sets);

    std::unique_ptr<Internal::CorrectionFactorsNavigatorWidgetPrivate> d;
};

} // namespace Amendis

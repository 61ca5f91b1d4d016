#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QTableView;

namespace Amendis {

class CorrectionFactorsModel;

namespace Internal {
class TabularCorrectionFactorEditorPrivate;
}

// One correction-factor table under a grey title bar: the table view edits
// through the model; the editor adds no logic of its own and does not own
// the model.
class TabularCorrectionFactorEditor : public QWidget
{
    Q_OBJECT

public:
    explicit TabularCorrectionFactorEditor(QWidget *parent = nullptr);
    ~TabularCorrectionFactorEditor() override;

    virtual CorrectionFactorsModel *model() const;
    // Shows the model (none empties the table); the previous one is left
    // to its owner.
    void setModel(CorrectionFactorsModel *model);
    void setTitle(QString const &title);

    QLabel *titleLabel() const;
    QTableView *tableView() const;

private:
    std::unique_ptr<Internal::TabularCorrectionFactorEditorPrivate> d;
};

} // namespace Amendis

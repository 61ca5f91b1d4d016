#include "tabularcorrectionfactoreditor.h"

#include "correctionfactorsmodel.h"
#include "factorcelldelegate.h"
#include "ui_tabularcorrectionfactoreditor.h"

#include <utils/models/itemviewmodels.h>

#include <QPointer>

namespace Amendis {

namespace Internal {

class TabularCorrectionFactorEditorPrivate
{
public:
    Ui::TabularCorrectionFactorEditor form;
    QPointer<CorrectionFactorsModel> model;
};

} // namespace Internal

TabularCorrectionFactorEditor::TabularCorrectionFactorEditor(QWidget *parent)
    : QWidget(parent)
    , d(new Internal::TabularCorrectionFactorEditorPrivate)
{
    d->form.setupUi(this);
    // A typed factor keeps its text, with the reason beside it while refused.
    d->form.tableView->setItemDelegate(new FactorCellDelegate(d->form.tableView));
    // White bold text on a mid-grey band above the table.
    QPalette palette = d->form.widgetTitle->palette();
    palette.setBrush(d->form.widgetTitle->backgroundRole(), QBrush(QColor("#808080")));
    d->form.widgetTitle->setPalette(palette);
    d->form.widgetTitle->setAutoFillBackground(true);
    QFont font = d->form.labelTitle->font();
    font.setPixelSize(16);
    font.setWeight(75);
    d->form.labelTitle->setFont(font);
}

TabularCorrectionFactorEditor::~TabularCorrectionFactorEditor() = default;

CorrectionFactorsModel *TabularCorrectionFactorEditor::model() const
{
    return d->model.data();
}

void TabularCorrectionFactorEditor::setModel(CorrectionFactorsModel *model)
{
    d->model = model;
    // A new model comes at every change of type or archive: the table's old
    // selection models go with the old model.
    Utils::ItemViewModels::setModel(d->form.tableView, model);
}

void TabularCorrectionFactorEditor::setTitle(QString const &title)
{
    d->form.labelTitle->setText(title);
}

QLabel *TabularCorrectionFactorEditor::titleLabel() const
{
    return d->form.labelTitle;
}

QTableView *TabularCorrectionFactorEditor::tableView() const
{
    return d->form.tableView;
}

} // namespace Amendis

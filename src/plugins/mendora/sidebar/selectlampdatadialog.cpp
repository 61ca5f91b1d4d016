/*
 * Sets a LampDataListWidget into a designed form and lets the user pick a light source from it.
 * The list holds the selection, the type filter and the expiry filter, and the dialog's accessors
 * just pass through to it. What the dialog adds is labels kept in step with the list: a type
 * change refreshes the filter labels and the hint, a change of rows refreshes the hint. Both
 * updates also run once at the end of the constructor.
 */
#include "selectlampdatadialog.h"

#include "lampdatalistwidget.h"

#include <corvane/shell/iapplication.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>

namespace Calibrator {

namespace Internal {

class SelectLampDataDialogPrivate
{
public:
    Application::IApplication *application = nullptr;
    LampDataListWidget *list = nullptr;
};

} // namespace Internal

SelectLampDataDialog::SelectLampDataDialog(Application::IApplication *application, QWidget *parent,
                                           Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui_SelectLightSourceDialog)
    , d(new Internal::SelectLampDataDialogPrivate)
{
    d->application = application;
    ui->setupUi(this);
    d->list = new LampDataListWidget(application ? application->lightSourceManager() : nullptr);
    // The form's list view is only a placeholder. replaceWidget() puts the new list in its place,
    // also inside nested layouts, and gives it a parent. It hands back the old layout item and
    // does not delete the old view, so both are deleted here; the pointer is then cleared so that
    // it can't dangle.
    QLayoutItem *old = ui->mainLayout->replaceWidget(ui->listViewLightSources, d->list,
                                                     Qt::FindChildrenRecursively);
    delete old;
    delete ui->listViewLightSources;
    ui->listViewLightSources = nullptr;
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(d->list, &LampDataListWidget::radiometricTypeChanged, this,
            &SelectLampDataDialog::updateRadiometricType);
    // The hint follows the model that the inner view has at this moment; a model set on the view
    // later would not be heard.
    if (auto *view = d->list->findChild<QListView *>()) {
        QAbstractItemModel *rows = view->model();
        connect(rows, &QAbstractItemModel::rowsInserted, this,
                &SelectLampDataDialog::updateEmptyHint);
        connect(rows, &QAbstractItemModel::rowsRemoved, this,
                &SelectLampDataDialog::updateEmptyHint);
        connect(rows, &QAbstractItemModel::modelReset, this,
                &SelectLampDataDialog::updateEmptyHint);
    }
    // The signals report only later changes, so the starting state is shown by hand.
    updateRadiometricType(d->list->radiometricType());
    updateEmptyHint();
}

void SelectLampDataDialog::updateEmptyHint()
{
    auto const *view = d->list->findChild<QListView *>();
    bool const empty = !view || !view->model() || view->model()->rowCount() == 0;
    // Types 0 to 3 are named in the hint, any other value gives the general sentence: with 2 the
    // text contains typeWord(2), with -1 it speaks of no light source at all.
    int const type = int(d->list->radiometricType());
    // An empty list says where light sources come from, not only that
    // there is none.
    QString const which = type >= 0 && type <= 3
        ? tr("No light source of the type %1 is in the library.")
              .arg(LampDataListWidget::typeWord(type))
        : tr("No light source is in the library.");
    ui->labelEmpty->setText(
        which + QLatin1Char(' ')
        + tr("Add one with + under LIGHT SOURCES in the sidebar, then select it here."));
    // The text is set even when the label is hidden; only the row count decides whether it shows.
    ui->labelEmpty->setVisible(empty);
}

SelectLampDataDialog::~SelectLampDataDialog()
{
    // Frees just the struct of pointers; the widgets themselves belong to the dialog as its
    // children.
    delete ui;
}

Colorimeter::LampDataPtr SelectLampDataDialog::selectedLampData() const
{
    return d->list->selectedLampData();
}

void SelectLampDataDialog::setSelectedLampData(Colorimeter::LampDataPtr const &lampData)
{
    d->list->setSelectedLampData(lampData);
}

void SelectLampDataDialog::setRadiometricType(Spectrane::RadiometricType type)
{
    d->list->setRadiometricType(type);
}

Spectrane::RadiometricType SelectLampDataDialog::radiometricType() const
{
    return d->list->radiometricType();
}

void SelectLampDataDialog::setFilterExpired(bool filter)
{
    d->list->setFilterExpired(filter);
}

bool SelectLampDataDialog::filterExpired() const
{
    return d->list->filterExpired();
}

LampDataListWidget *SelectLampDataDialog::list() const
{
    return d->list;
}

void SelectLampDataDialog::updateRadiometricType(Spectrane::RadiometricType type)
{
    // A type of -1 means no filter and hides both labels. A value above 3 shows them but leaves
    // the former text, since typeWord() is asked only for -1 to 3.
    bool const filtered = int(type) != -1;
    ui->labelFilteredBy->setVisible(filtered);
    ui->labelRadiometricType->setVisible(filtered);
    if (int(type) >= -1 && int(type) <= 3)
        ui->labelRadiometricType->setText(LampDataListWidget::typeWord(int(type)));
    // The hint names the type, so it must be renewed even if the change of type leaves the rows as
    // they were.
    updateEmptyHint();
}

} // namespace Calibrator

/*
 * Builds the form, wires its OK and Cancel buttons to the dialog's accept and reject, and frees
 * the form object on destruction.
 */
#include "kv410accessoryselection.h"

#include "ui_kv410accessoryselection.h"

KV410AccessorySelection::KV410AccessorySelection(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui_KV410AccessorySelection)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

KV410AccessorySelection::~KV410AccessorySelection()
{
    delete ui;
}

/*
 * Builds the add-pattern form from its generated layout object, which the dialog owns and deletes.
 */
#include "addpatterndialog.h"

#include "ui_addpatterndialog.h"

namespace Tessellon {

AddPatternDialog::AddPatternDialog(PatternManager * /*manager*/, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_AddPatternDialog)
{
    ui->setupUi(this);
}

AddPatternDialog::~AddPatternDialog()
{
    delete ui;
}

} // namespace Tessellon

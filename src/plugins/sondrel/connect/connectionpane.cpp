/*
 * Builds the pane's form when it is created and deletes it again.
 */
#include "connectionpane.h"

#include "ui_connectionpane.h"

ConnectionPane::ConnectionPane(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_ConnectionPane)
{
    ui->setupUi(this);
}

ConnectionPane::~ConnectionPane()
{
    delete ui;
}

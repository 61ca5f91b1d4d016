/*
 * Passes the parent to QDialog and adds no controls.
 */
#include "meterconnectdialog.h"

MeterConnectDialog::MeterConnectDialog(QWidget *parent)
    : QDialog(parent)
{ }

MeterConnectDialog::~MeterConnectDialog() = default;

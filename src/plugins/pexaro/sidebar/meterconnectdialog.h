#pragma once

#include <QDialog>

// A dialog meant to connect a meter. The METERS panel adds meters through
// its own "Add Meter" dialog, so nothing makes one.
class MeterConnectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MeterConnectDialog(QWidget *parent = nullptr);
    ~MeterConnectDialog() override;
};

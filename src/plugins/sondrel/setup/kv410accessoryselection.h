#pragma once

#include <QDialog>

class Ui_KV410AccessorySelection;

// The dialog in which the setup pages of the KV-410 and KV-420 families
// offer the choice of the primary accessory, the add-on accessories and
// matrix calibration. It is a form only: it fills nothing, reads nothing
// from a meter and hands nothing back; OK and Cancel just close it.
class KV410AccessorySelection : public QDialog
{
    Q_OBJECT

public:
    explicit KV410AccessorySelection(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~KV410AccessorySelection() override;

private:
    Ui_KV410AccessorySelection *ui;
};

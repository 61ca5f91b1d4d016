#pragma once

#include <QDialog>

namespace Tessellon {

class PatternManager;
class Ui_AddPatternDialog;

// The add-pattern form: a name choice and a description above Ok/Cancel.
class AddPatternDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddPatternDialog(PatternManager *manager, QWidget *parent = nullptr);
    ~AddPatternDialog() override;

private:
    Ui_AddPatternDialog *ui;
};

} // namespace Tessellon

#pragma once

// The form of the R-Matrix editor, built in code: a name row, the heading
// with the version, the 3 x 3 grid of value fields with row and column
// headers, and OK and Cancel.

class QDialogButtonBox;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

namespace Sondrel {

class Ui_RMatrixSetup
{
public:
    QLabel *labelName = nullptr;
    QLineEdit *lineEditName = nullptr;
    QLabel *labelRMatrix = nullptr;
    QLabel *labelRMatrixVersion = nullptr;
    QLabel *labelColumn0 = nullptr;
    QLabel *labelColumn1 = nullptr;
    QLabel *labelColumn2 = nullptr;
    QFrame *line = nullptr;
    QFrame *line_2 = nullptr;
    QLabel *labelRow0 = nullptr;
    QLabel *labelRow1 = nullptr;
    QLabel *labelRow2 = nullptr;
    QLineEdit *lineEditMatrix[9] = {};
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QWidget *widget);
};

} // namespace Sondrel

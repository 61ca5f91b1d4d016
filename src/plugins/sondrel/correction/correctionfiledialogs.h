#pragma once

#include <QString>

class QWidget;

namespace Sondrel {

// The file dialogs the correction screens run to a result, each through one
// function, so that tests can answer them without waiting for a real dialog
// to appear. The defaults are Qt's own (non-native) dialogs; each returns
// an empty name when cancelled.
struct CorrectionFileDialogs
{
    QString (*getOpenFileName)(QWidget *parent, QString const &caption, QString const &dir,
                               QString const &filter);
    QString (*getSaveFileName)(QWidget *parent, QString const &caption, QString const &dir,
                               QString const &filter);
};

CorrectionFileDialogs &correctionFileDialogs();
CorrectionFileDialogs defaultCorrectionFileDialogs();

} // namespace Sondrel

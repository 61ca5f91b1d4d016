#pragma once

#include "containsmatchcorrection.h"
#include "matchdatatype.h"

#include <QWidget>

namespace Utils {
class TypedFieldValidator;
}

namespace Sondrel {

struct MatchCorrectionEditorForm;

// Shows and edits one named match correction: a name and the multipliers
// X, Y and Z. Every finished entry is written into the held correction at
// once; OK and Cancel only tell the host which way to close (apply() and
// reset()). For meter type 100 only the Y factor is edited, X and Z being
// 1. OK is offered only while every factor is a finite number above 0.
class MatchCorrectionEditorWidget : public QWidget, public ContainsMatchCorrection
{
    Q_OBJECT

public:
    explicit MatchCorrectionEditorWidget(bool editable, QWidget *parent = nullptr);
    ~MatchCorrectionEditorWidget() override;

    MatchDataType matchType() const;
    void setMatchType(MatchDataType type);
    short meterType() const;
    void setMeterType(short type);

    // The editor keeps no settings.
    void saveSettings() { }
    void restoreSettings() { }

    void matchChanged(bool hasMatch) override;

signals:
    void nameChanged();
    void apply();
    void reset();

private slots:
    void matchTypeChanged(int type);
    void matchValueChanged();
    void onOk();
    void onCancel();
    void onNameChanged();

private:
    void showValues();
    void updateOk();

    MatchCorrectionEditorForm *form;
    MatchDataType type = MatchXYZ;
    Utils::TypedFieldValidator *chromaticityValidator;
    Utils::TypedFieldValidator *valueValidator;
    bool editable;
    short kind = -1;
};

} // namespace Sondrel

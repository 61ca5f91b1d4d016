#pragma once

#include <QWidget>

// A form for a colour profile's primaries and white point as X, Y and Z,
// each with an entry and a slider, beside a chromaticity chart. It edits
// nothing by itself; the colour profile dialog is what the COLOR PROFILES
// panel uses, so nothing makes one.
class ColorProfileEditorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ColorProfileEditorWidget(QWidget *parent = nullptr);
    ~ColorProfileEditorWidget() override;
};

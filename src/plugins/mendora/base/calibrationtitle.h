#pragma once

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace Utils {
class ElidedLabel;
}

namespace Calibrator {

namespace Internal {
class CalibrationTitlePrivate;
}

// The dark title strip of the calibration panels: a bold white title, an
// optional sub-title and up to two buttons at the right end, reached by
// their users through action() and action2().
class CalibrationTitle : public QWidget
{
    Q_OBJECT

public:
    // Empty, for a designer form that sets its texts.
    explicit CalibrationTitle(QWidget *parent = nullptr);
    CalibrationTitle(QString const &title, QString const &actionText, QWidget *parent = nullptr);
    ~CalibrationTitle() override;

    QString title() const;
    void setTitle(QString const &title);
    void setTitleSize(int pixelSize);
    QString subTitle() const;
    void setSubTitle(QString const &subTitle);
    QString actionText() const;
    void setActionText(QString const &text);
    QPushButton *action() const;
    QString action2Text() const;
    void setAction2Text(QString const &text);
    QPushButton *action2() const;
    Utils::ElidedLabel *titleLabel() const;

private:
    std::unique_ptr<Internal::CalibrationTitlePrivate> d;
};

class Ui_CalibrationStepStatusWidget;

// One status line of a step: its name, a status text and a "Calibrate" link.
class CalibrationStepStatusWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CalibrationStepStatusWidget(QWidget *parent = nullptr);
    ~CalibrationStepStatusWidget() override;

private:
    Ui_CalibrationStepStatusWidget *ui;
};

} // namespace Calibrator

// An empty page kept for the test views.
class RawDataTest : public QWidget
{
    Q_OBJECT

public:
    explicit RawDataTest(QWidget *parent = nullptr);
};

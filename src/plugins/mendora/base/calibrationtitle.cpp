/*
 * Builds the title strip and the step status line from their designer forms. The strip's private
 * object holds the form together with direct pointers to its labels and buttons; the constructor
 * fills these once and the accessors go through them. The title is read back as the label's full
 * text, not as the shortened text on screen.
 */
#include "calibrationtitle.h"

#include "ui_calibrationstepstatuswidget.h"
#include "ui_calibrationtitle.h"

#include <utils/widgets/elidedlabel.h>

#include <QLabel>
#include <QPushButton>

namespace Calibrator {

namespace Internal {

// The pointers lead to widgets of the form, which belong to the strip's widget tree; nothing here
// deletes them.
class CalibrationTitlePrivate
{
public:
    Ui_CalibrationTitle ui;
    QPushButton *action = nullptr;
    QPushButton *action2 = nullptr;
    Utils::ElidedLabel *title = nullptr;
    QLabel *subTitle = nullptr;
};

} // namespace Internal

CalibrationTitle::CalibrationTitle(QWidget *parent)
    : QWidget(parent)
    , d(new Internal::CalibrationTitlePrivate)
{
    // Has to run first: it creates the widgets that the pointers below are taken from.
    d->ui.setupUi(this);
    // The strip has never had a name of its own.
    setObjectName(QString());
    d->title = d->ui.calibrationTitleLabel;
    d->subTitle = d->ui.calibrationSubTitleLabel;
    d->action = d->ui.calibrationTitleAction;
    d->action2 = d->ui.calibrationTitleAction2;
    // Pixel sizes, which a designer font cannot hold.
    QFont titleFont;
    titleFont.setPixelSize(16);
    titleFont.setWeight(75);
    d->title->setFont(titleFont);
    QFont subFont;
    subFont.setPixelSize(13);
    subFont.setWeight(75);
    d->subTitle->setFont(subFont);
    // Stays hidden until a user of the strip shows it through action2(); setting its text does not
    // show it.
    d->action2->hide();
}

CalibrationTitle::CalibrationTitle(QString const &title, QString const &actionText, QWidget *parent)
    : CalibrationTitle(parent)
{
    setTitle(title);
    setActionText(actionText);
    setAction2Text(actionText);
}

// Defined here because unique_ptr needs the complete private type to delete it, and the header
// only declares that type.
CalibrationTitle::~CalibrationTitle() = default;

QString CalibrationTitle::title() const
{
    return d->title->fullText();
}

void CalibrationTitle::setTitle(QString const &title)
{
    d->title->setText(title);
}

void CalibrationTitle::setTitleSize(int pixelSize)
{
    // Starts from the label's present font, so the weight set at construction survives.
    QFont font = d->title->font();
    font.setPixelSize(pixelSize);
    d->title->setFont(font);
    // Shortened again with the new font's widths.
    d->title->setText(d->title->fullText());
}

QString CalibrationTitle::subTitle() const
{
    return d->subTitle->text();
}

void CalibrationTitle::setSubTitle(QString const &subTitle)
{
    d->subTitle->setText(subTitle);
}

QString CalibrationTitle::actionText() const
{
    return d->action->text();
}

void CalibrationTitle::setActionText(QString const &text)
{
    d->action->setText(text);
}

QPushButton *CalibrationTitle::action() const
{
    return d->action;
}

QString CalibrationTitle::action2Text() const
{
    return d->action2->text();
}

void CalibrationTitle::setAction2Text(QString const &text)
{
    d->action2->setText(text);
}

QPushButton *CalibrationTitle::action2() const
{
    return d->action2;
}

Utils::ElidedLabel *CalibrationTitle::titleLabel() const
{
    return d->title;
}

CalibrationStepStatusWidget::CalibrationStepStatusWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_CalibrationStepStatusWidget)
{
    ui->setupUi(this);
}

CalibrationStepStatusWidget::~CalibrationStepStatusWidget()
{
    // The form object is not a QObject child and has to be deleted by hand; its widgets go with
    // this widget.
    delete ui;
}

} // namespace Calibrator

RawDataTest::RawDataTest(QWidget *parent)
    : QWidget(parent)
{ }

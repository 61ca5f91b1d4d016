#include "calibrationtitle.h"

#include "ui_calibrationstepstatuswidget.h"

#include <utils/widgets/elidedlabel.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

class CalibrationTitlePrivate
{
public:
    QPushButton *action = nullptr;
    QPushButton *action2 = nullptr;
    Utils::ElidedLabel *title = nullptr;
    QLabel *subTitle = nullptr;
};

} // namespace Internal

CalibrationTitle::CalibrationTitle(QString const &title, QString const &actionText, QWidget *parent)
    : QWidget(parent)
    , d(new Internal::CalibrationTitlePrivate)
{
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("calibrationTitleBackground"));
    QPalette palette = background->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Window, QColor(Qt::darkGray));
    background->setPalette(palette);
    background->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(background);

    // The meter's name makes the title long: shortened, whole in the tool
    // tip, rather than widening the window.
    d->title = new Utils::ElidedLabel(background);
    d->title->setObjectName(QStringLiteral("calibrationTitleLabel"));
    QFont titleFont;
    titleFont.setPixelSize(16);
    titleFont.setWeight(75);
    d->title->setFont(titleFont);
    // White on the strip; a style sheet without a selector would reach the
    // tool tip too and write the whole title white on its light ground.
    d->title->setStyleSheet(
        QStringLiteral("#calibrationTitleLabel { color: rgb(255, 255, 255); }"));
    // A meter's name is plain text, never markup.
    d->title->setTextFormat(Qt::PlainText);
    d->title->setText(title);

    d->subTitle = new QLabel(background);
    d->subTitle->setObjectName(QStringLiteral("calibrationSubTitleLabel"));
    QFont subFont;
    subFont.setPixelSize(13);
    subFont.setWeight(75);
    d->subTitle->setFont(subFont);
    d->subTitle->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));

    d->action2 = new QPushButton(actionText, background);
    d->action2->setObjectName(QStringLiteral("calibrationTitleAction2"));
    d->action2->setFlat(false);
    d->action2->hide();
    d->action = new QPushButton(actionText, background);
    d->action->setObjectName(QStringLiteral("calibrationTitleAction"));
    d->action->setFlat(false);

    // The label asks for no width of its own: it takes the free room before
    // the space beside it does, so a title that fits is shown whole.
    row->addWidget(d->title, 1);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(d->subTitle);
    row->addWidget(d->action2);
    row->addWidget(d->action);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(background);
}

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
    delete ui;
}

} // namespace Calibrator

RawDataTest::RawDataTest(QWidget *parent)
    : QWidget(parent)
{ }

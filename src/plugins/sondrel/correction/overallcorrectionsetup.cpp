#include "overallcorrectionsetup.h"

#include <colorimeter/icolorimeter.h>

#include <QDoubleValidator>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>

#include <cmath>
#include <limits>

namespace Sondrel {

// The page's form: one row with the factor.
class Ui_OverallCorrectionSetup
{
public:
    QFormLayout *formLayout = nullptr;
    QLabel *labelOverall = nullptr;
    QLineEdit *lineEditOverall = nullptr;

    void setupUi(QWidget *page)
    {
        page->setObjectName(QStringLiteral("Sondrel__OverallCorrectionSetup"));
        page->setWindowTitle(QStringLiteral("Form"));
        formLayout = new QFormLayout(page);
        formLayout->setObjectName(QStringLiteral("formLayout"));
        labelOverall = new QLabel(OverallCorrectionSetup::tr("Overall Factor"), page);
        labelOverall->setObjectName(QStringLiteral("labelOverall"));
        lineEditOverall = new QLineEdit(page);
        lineEditOverall->setObjectName(QStringLiteral("lineEditOverall"));
        formLayout->addRow(labelOverall, lineEditOverall);
    }
};

OverallCorrectionSetup::OverallCorrectionSetup(QWidget *parent)
    : QWidget(parent)
    , form(new Ui_OverallCorrectionSetup)
{
    form->setupUi(this);
    refresh = true;
    setEnabled(false);
    auto *validator
        = new QDoubleValidator(0.0, std::numeric_limits<double>::infinity(), 1000, this);
    validator->setNotation(QDoubleValidator::StandardNotation);
    form->lineEditOverall->setValidator(validator);
    connect(form->lineEditOverall, &QLineEdit::editingFinished, this,
            &OverallCorrectionSetup::overallValueChanged);
}

OverallCorrectionSetup::~OverallCorrectionSetup()
{
    // A field losing its focus as the page goes ends its editing: that no
    // longer reaches the page.
    disconnect(form->lineEditOverall, nullptr, this, nullptr);
    delete form;
}

void OverallCorrectionSetup::meterChanged(bool hasMeter)
{
    QSharedPointer<Meter::IMeter> const held = meter();
    if (held) {
        if (hasMeter) {
            connect(held.data(), &Meter::IMeter::opened, this,
                    &OverallCorrectionSetup::meterModified);
            connect(held.data(), &Meter::IMeter::closed, this,
                    &OverallCorrectionSetup::meterModified);
        } else {
            disconnect(held.data(), nullptr, this, nullptr);
            // The meter is on its way out: nothing may reach it any more.
            colorimeter = nullptr;
            setEnabled(false);
        }
    }
    refresh = true;
    if (hasMeter && isVisible())
        updateMeter();
}

void OverallCorrectionSetup::meterModified()
{
    refresh = true;
    if (isVisible())
        updateMeter();
}

void OverallCorrectionSetup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (refresh) {
        updateMeter();
        refresh = false;
    }
}

void OverallCorrectionSetup::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    refresh = false;
}

void OverallCorrectionSetup::updateMeter()
{
    QSharedPointer<Meter::IMeter> const held = meter();
    colorimeter = qobject_cast<Colorimeter::IColorimeter *>(held.data());
    if (colorimeter && held->isOpen()) {
        form->lineEditOverall->setText(
            QLocale::system().toString(double(colorimeter->overallFactor()), 'g', 6));
        form->lineEditOverall->setModified(false);
        setEnabled(true);
    } else {
        colorimeter = nullptr;
        setEnabled(false);
    }
}

void OverallCorrectionSetup::overallValueChanged()
{
    QSharedPointer<Meter::IMeter> const held = meter();
    if (!colorimeter || !held || held.data() != colorimeter || !held->isOpen()
        || !form->lineEditOverall->isModified())
        return;
    // Cleared first: a message box taking the focus ends the editing again.
    form->lineEditOverall->setModified(false);
    bool ok = false;
    float const value = QLocale::system().toFloat(form->lineEditOverall->text(), &ok);
    // A factor of 0 would zero every reading: only a finite value above 0
    // goes to the meter.
    if (!ok || !std::isfinite(value) || value <= 0.0f) {
        tell(tr("The overall factor must be a number above 0; the meter keeps %1.")
                 .arg(QLocale::system().toString(double(colorimeter->overallFactor()), 'g', 6)));
        updateMeter();
        return;
    }
    colorimeter->setOverallFactor(value);
    bool const saved = colorimeter->saveCorrection();
    if (!saved || colorimeter->overallFactor() != value) {
        QString text = tr("The meter did not store the overall factor.");
        QString const reason = held->lastStatus().toString();
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + reason;
        tell(text);
    }
    // The page shows what the meter holds.
    if (held == meter())
        updateMeter();
}

void OverallCorrectionSetup::tell(QString const &text)
{
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Critical, tr("Overall Correction"),
                                                text, QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    box->exec();
    delete box.data();
}

} // namespace Sondrel

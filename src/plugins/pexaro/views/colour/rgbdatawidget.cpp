/*
 * Fills a table that compares a measured colour with the white point of a colour profile, and lets
 * the user drop, edit or clear that profile. The setters for the profile and the measurement
 * ignore an unchanged value, otherwise store it, redraw the cells that depend on it and then emit
 * a signal. The reference and deviation redraws take the profile as an argument, so a profile
 * dragged over the panel can be previewed without being stored. Whatever ends a drag must
 * therefore put the stored profile back on show or replace it.
 */
#include "rgbdatawidget.h"

#include "../common/stripform.h"
#include "../viewbinding.h"
#include "ui_rgbdatawidget.h"

#include <pexaro/colorprofiledrop.h>

#include <numbers/typednumber.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// State behind the panel, apart from the widgets. The update methods turn it into label text, so a
// change made here shows only after the matching update method has run.
class RGBDataWidgetPrivate
{
public:
    QAction *showHideAction = nullptr;
    Spectrane::CIESpace space = Spectrane::CIExy2Degree;
    // The accepted profile. A profile that is merely dragged over the panel is drawn from a local
    // copy and does not reach this field before the drop.
    Spectrane::ColorProfile profile;
    Spectrane::Tristimulus tristimulus;
    // Mirrors the check box and is passed on by signal; none of the figures in this panel depend
    // on it.
    bool useTargetY = false;
};

} // namespace Internal

namespace {

// Holds the one editor function that all panels share. The static sits inside a function so that
// the setter, the getter and the edit slot reach the same variable; it is null until an editor is
// set.
RGBDataWidget::WhitePointEditor &editorSlot()
{
    static RGBDataWidget::WhitePointEditor editor = nullptr;
    return editor;
}

// Must match the position of the CCT labels in the rows table of setupUi, because the update
// methods index the label arrays with it.
int const cctRow = 5;

// A value that rounds to zero reads without a sign.
QString unsignedZero(QString text)
{
    // The sign goes only if no digit from 1 to 9 follows: "-0.0000" becomes "0.0000", while
    // "-0.0001" keeps its sign.
    if (text.startsWith(QLatin1Char('-'))
        && text.indexOf(QRegularExpression(QStringLiteral("[1-9]"))) < 0)
        text.remove(0, 1);
    return text;
}

// Reference minus measurement; a difference below the values' own
// precision is none.
double difference(double reference, double measured)
{
    // The tolerance is relative to the larger magnitude. For 100 against 100.00000000005 the gap
    // is 5e-11 and the limit 1e-12 * 100 = 1e-10, so the result is exactly 0. Two zeros also give
    // 0, since the comparison includes equality.
    double const d = reference - measured;
    return std::fabs(d) <= 1e-12 * std::max(std::fabs(reference), std::fabs(measured)) ? 0.0 : d;
}

// Format of the X, Y, Z cells, the white luminance and the gamma, whose sizes can differ widely,
// hence 'g' instead of a fixed number of decimals.
QString general(double value)
{
    return unsignedZero(Numbers::TypedNumber::numberText(value, 'g', 6));
}

// Four fixed decimals keep the pairs comparable down a column; a deviation of -0.00004 rounds to
// "-0.0000" and is shown as "0.0000".
QString chromaticity(double value)
{
    return unsignedZero(Numbers::TypedNumber::numberText(value, 'f', 4));
}

QString kelvin(double value)
{
    // Both arguments go into one arg() call, so they are substituted in a single pass. The degree
    // sign is built from its code point, which keeps the source independent of its file encoding.
    return QStringLiteral("%1 %2K").arg(
        unsignedZero(Numbers::TypedNumber::numberText(value, 'f', 0)), QString(QChar(0x00B0)));
}

// A chromaticity far from the Planckian locus has no temperature (0).
QString temperature(double cct)
{
    // The exact comparison with 0.0 is meant: zero is the marker for no temperature, not a rounded
    // result.
    return cct != 0.0 ? kelvin(cct) : QStringLiteral("NA");
}

// The chromaticity pair of a value in one of the three 2-degree spaces.
bool pairOf(Spectrane::CIESpace space, Spectrane::Tristimulus const &value, QPointF *pair)
{
    switch (space) {
    case Spectrane::CIExy2Degree:
        *pair = value.CIExy();
        return true;
    case Spectrane::CIEuv:
        *pair = value.CIEuv();
        return true;
    case Spectrane::CIEupvp:
        *pair = value.CIEupvp();
        return true;
    default:
        return false;
    }
}

void setIcon(QPushButton *button, QString const &file)
{
    QIcon icon;
    icon.addFile(file, QSize(), QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
}

} // namespace

void RGBDataWidgetForm::setupUi(QWidget *holder)
{
    // The generated form object is a local and ends with this method. The widgets live on because
    // they belong to the holder's widget tree; this struct keeps plain pointers and deletes
    // nothing.
    Ui_RGBDataForm made;
    made.setupUi(holder);
    // The row order is the contract for all the label arrays: the update methods write X, Y and Z
    // to 0, 1 and 2, the pair to 3 and 4 and CCT to 5. Within a row the order is header,
    // reference, measurement, deviation.
    QLabel *const rows[6][4] = {
        { made.labelHeaderX, made.labelReferenceX, made.labelMeasurementX, made.labelDeviationX },
        { made.labelHeaderY, made.labelReferenceY, made.labelMeasurementY, made.labelDeviationY },
        { made.labelHeaderZ, made.labelReferenceZ, made.labelMeasurementZ, made.labelDeviationZ },
        { made.labelHeaderC1, made.labelReferenceC1, made.labelMeasurementC1,
          made.labelDeviationC1 },
        { made.labelHeaderC2, made.labelReferenceC2, made.labelMeasurementC2,
          made.labelDeviationC2 },
        { made.labelHeaderCCT, made.labelReferenceCCT, made.labelMeasurementCCT,
          made.labelDeviationCCT }
    };
    for (int r = 0; r < 6; ++r) {
        rowHeader[r] = rows[r][0];
        reference[r] = rows[r][1];
        measurement[r] = rows[r][2];
        deviation[r] = rows[r][3];
    }
    widgetColorProfile = made.widgetColorProfile;
    labelColorProfile = made.labelColorProfile;
    pushButtonClearProfile = made.pushButtonClearProfile;
    profileHeader[0] = made.labelProfileX;
    profileHeader[1] = made.labelProfileY;
    // White is the last row on purpose: updateColorProfile copies its pair from row 3 into the
    // reference column.
    QLabel *const primaries[4][2] = { { made.labelProfileRedX, made.labelProfileRedY },
                                      { made.labelProfileGreenX, made.labelProfileGreenY },
                                      { made.labelProfileBlueX, made.labelProfileBlueY },
                                      { made.labelProfileWhiteX, made.labelProfileWhiteY } };
    for (int r = 0; r < 4; ++r)
        std::copy(primaries[r], primaries[r] + 2, profile[r]);
    labelCompanding = made.labelCompanding;
    checkBoxUseTargetY = made.checkBoxUseTargetY;
    labelWhiteY = made.labelWhiteY;
    pushButtonEditProfile = made.pushButtonEditProfile;
    // The icons are the resources of the build that compiles the views.
    setIcon(pushButtonClearProfile,
            QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/activity_stop_14x14.png"));
    setIcon(pushButtonEditProfile,
            QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/edit-icon_12x12.png"));
}

void RGBDataWidget::setWhitePointEditor(WhitePointEditor editor)
{
    editorSlot() = editor;
}

RGBDataWidget::WhitePointEditor RGBDataWidget::whitePointEditor()
{
    return editorSlot();
}

RGBDataWidget::RGBDataWidget(QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("RGB BALANCE SETTINGS"), 24, true)
    , d(new Internal::RGBDataWidgetPrivate)
    , ui(new RGBDataWidgetForm)
{
    // The form is made on a holder and put under the strip's tool bar; the
    // holder goes once it is empty.
    auto *holder = new QWidget(this);
    // This fills the pointers in the form, so it has to come before any other use of them.
    ui->setupUi(holder);
    // The search starts at the holder, so it reaches the labels of the form and not those of the
    // tool bar. It has to run before the holder is emptied and deleted.
    for (QLabel *widget : holder->findChildren<QLabel *>()) {
        QFont font = widget->font();
        font.setPointSize(10);
        widget->setFont(font);
    }
    // The check box is not a QLabel, so the loop above does not reach it.
    QFont checkFont = ui->checkBoxUseTargetY->font();
    checkFont.setPointSize(10);
    ui->checkBoxUseTargetY->setFont(checkFont);

    ui->widgetColorProfile->hide();
    ui->widgetColorProfile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui->labelCompanding->clear();
    ui->pushButtonClearProfile->hide();
    ui->pushButtonEditProfile->hide();
    connect(ui->pushButtonClearProfile, &QPushButton::clicked, this,
            &RGBDataWidget::clearColorProfile);
    connect(ui->pushButtonEditProfile, &QPushButton::clicked, this,
            &RGBDataWidget::editColorProfile);

    d->showHideAction
        = new QAction(QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/icc_256x256.png")),
                      tr("Show/Hide Color Profile"), this);
    d->showHideAction->setEnabled(true);
    d->showHideAction->setCheckable(true);
    // The area was hidden above, so the action starts unchecked. The slot is connected after this,
    // which keeps the initial state from running it.
    d->showHideAction->setChecked(ui->widgetColorProfile->isVisible());
    connect(d->showHideAction, &QAction::toggled, this, &RGBDataWidget::setColorProfileVisible);

    ui->checkBoxUseTargetY->setChecked(d->useTargetY);
    connect(ui->checkBoxUseTargetY, &QCheckBox::toggled, this, &RGBDataWidget::setUseTargetY);

    addWidget(new Utils::ToolBarSpacer(toolbar()));
    addAction(d->showHideAction);
    setAcceptDrops(true);
    // Writes the headers for the default space, x and y. The value cells need no update yet, as
    // there is neither a profile nor a measurement.
    updateLabels();
    Internal::putFormUnderStrip(this, holder, new QVBoxLayout);
    // By now the form has moved into the panel; deleting the holder earlier would take the form's
    // widgets with it.
    delete holder;
    initToolbar();
}

// Defined here and not in the header because unique_ptr needs the complete private class to delete
// it, and the header only declares that class.
RGBDataWidget::~RGBDataWidget() = default;

RGBDataWidgetForm const &RGBDataWidget::form() const
{
    return *ui;
}

QAction *RGBDataWidget::showColorProfileAction() const
{
    return d->showHideAction;
}

Spectrane::CIESpace RGBDataWidget::CIESpace() const
{
    return d->space;
}

Spectrane::ColorProfile RGBDataWidget::colorProfile() const
{
    return d->profile;
}

Spectrane::Tristimulus RGBDataWidget::tristimulus() const
{
    return d->tristimulus;
}

bool RGBDataWidget::useTargetY() const
{
    return d->useTargetY;
}

bool RGBDataWidget::isColorProfileVisible() const
{
    return ui->widgetColorProfile->isVisible();
}

bool RGBDataWidget::isColorProfileShown() const
{
    // Asks for the widget's own hidden flag, which stays as set while a parent is hidden;
    // isVisible() would be false then.
    return !ui->widgetColorProfile->isHidden();
}

void RGBDataWidget::setCIESpace(Spectrane::CIESpace space)
{
    if (space == d->space)
        return;
    // The new space must be stored before the updates, since each of them reads it to choose the
    // pair. The profile and the measurement themselves stay the same, so neither of their signals
    // is emitted.
    d->space = space;
    updateLabels();
    updateMeasurementData();
    updateColorProfile(d->profile);
    updateDeviation(d->profile);
}

void RGBDataWidget::setColorProfile(Spectrane::ColorProfile const &colorProfile)
{
    // An equal profile ends here without redraw or signal. The drop handler relies on knowing this
    // and redraws by itself in that case.
    if (!(colorProfile != d->profile))
        return;
    d->profile = colorProfile;
    // State and cells are up to date before the signal goes out, so a receiver that queries the
    // panel sees the new profile.
    updateColorProfile(d->profile);
    updateDeviation(d->profile);
    emit colorProfileChanged(d->profile);
}

void RGBDataWidget::clearColorProfile()
{
    // Clearing is setting a default-constructed profile, so it takes the normal path and notifies
    // listeners too.
    setColorProfile(Spectrane::ColorProfile());
}

void RGBDataWidget::setTristimulus(Spectrane::Tristimulus const &tristimulus)
{
    if (!(tristimulus != d->tristimulus))
        return;
    d->tristimulus = tristimulus;
    updateMeasurementData();
    updateDeviation(d->profile);
    emit tristimulusChanged(d->tristimulus);
}

void RGBDataWidget::setUseTargetY(bool useY)
{
    if (useY == d->useTargetY)
        return;
    d->useTargetY = useY;
    // The box follows calls made from code, without its toggled signal leading back here. The
    // earlier blocking state is restored instead of being forced off, in case a caller had already
    // blocked the box.
    bool const blocked = ui->checkBoxUseTargetY->blockSignals(true);
    ui->checkBoxUseTargetY->setChecked(useY);
    ui->checkBoxUseTargetY->blockSignals(blocked);
    emit useTargetYChanged(useY);
}

void RGBDataWidget::setColorProfileVisible(bool visible)
{
    // The action is blocked while its check mark is set, as its toggled signal is connected to
    // this very slot and would run it a second time.
    bool const blocked = d->showHideAction->blockSignals(true);
    d->showHideAction->setChecked(visible);
    d->showHideAction->blockSignals(blocked);
    ui->widgetColorProfile->setVisible(visible);
    if (visible)
        ui->widgetColorProfile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    else
        ui->widgetColorProfile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RGBDataWidget::updateLabels()
{
    QString first;
    QString second;
    switch (d->space) {
    case Spectrane::CIExy2Degree:
        first = QStringLiteral("x");
        second = QStringLiteral("y");
        break;
    case Spectrane::CIEuv:
        first = QStringLiteral("u");
        second = QStringLiteral("v");
        break;
    case Spectrane::CIEupvp:
        first = QStringLiteral("u'");
        second = QStringLiteral("v'");
        break;
    default:
        return;
    }
    ui->rowHeader[3]->setText(first);
    ui->rowHeader[4]->setText(second);
    ui->profileHeader[0]->setText(first);
    ui->profileHeader[1]->setText(second);
}

void RGBDataWidget::updateMeasurementData()
{
    Spectrane::Tristimulus const &t = d->tristimulus;
    // Without a valid measurement the whole column is emptied, so no figure of an earlier
    // measurement stays on show.
    if (!t.isValid()) {
        for (QLabel *cell : ui->measurement)
            cell->clear();
        return;
    }
    ui->measurement[0]->setText(general(t.X()));
    ui->measurement[1]->setText(general(t.Y()));
    ui->measurement[2]->setText(general(t.Z()));
    ui->measurement[cctRow]->setText(temperature(t.CCT()));
    QPointF pair;
    if (pairOf(d->space, t, &pair)) {
        ui->measurement[3]->setText(chromaticity(pair.x()));
        ui->measurement[4]->setText(chromaticity(pair.y()));
    }
}

// Draws the given profile, which may be the stored one or a dragged one, and must not change any
// stored state. The deviation column is left alone, so callers run updateDeviation with the same
// profile afterwards.
void RGBDataWidget::updateColorProfile(Spectrane::ColorProfile const &profile)
{
    bool const valid = profile.isValid();
    if (valid) {
        Spectrane::Tristimulus const white = profile.white();
        ui->labelColorProfile->setText(tr("Color Profile: %1").arg(profile.name()));
        ui->reference[0]->setText(general(white.X()));
        ui->reference[1]->setText(general(white.Y()));
        ui->reference[2]->setText(general(white.Z()));
        ui->reference[cctRow]->setText(temperature(white.CCT()));
        ui->labelWhiteY->setText(general(white.Y()));
        switch (profile.companding()) {
        case Spectrane::ColorProfile::Gamma:
            ui->labelCompanding->setText(
                QStringLiteral("<i>Linear Gamma=<b>%1</b></i>").arg(general(profile.gamma())));
            break;
        case Spectrane::ColorProfile::sRGB:
            ui->labelCompanding->setText(QStringLiteral("<i>sRGB</i>"));
            break;
        default:
            ui->labelCompanding->setText(QStringLiteral("<i>No Tone Correction</i>"));
            break;
        }
        Spectrane::Tristimulus const colours[4]
            = { profile.red(), profile.green(), profile.blue(), white };
        QPointF pair;
        // This call tests whether the space has a pair at all. The same space is used in the loop,
        // so the result needs no second check there.
        if (pairOf(d->space, white, &pair)) {
            for (int r = 0; r < 4; ++r) {
                pairOf(d->space, colours[r], &pair);
                ui->profile[r][0]->setText(chromaticity(pair.x()));
                ui->profile[r][1]->setText(chromaticity(pair.y()));
            }
            // Copies the text of the white row, so both places show identical digits. It has to
            // follow the loop that fills that row.
            ui->reference[3]->setText(ui->profile[3][0]->text());
            ui->reference[4]->setText(ui->profile[3][1]->text());
        }
        ui->pushButtonClearProfile->show();
    } else {
        ui->labelColorProfile->setText(tr("Color Profile"));
        for (QLabel *cell : ui->reference)
            cell->clear();
        for (auto &row : ui->profile) {
            for (QLabel *cell : row)
                cell->clear();
        }
        ui->labelWhiteY->clear();
        ui->labelCompanding->clear();
        ui->pushButtonClearProfile->hide();
    }
    // Editing makes sense only with a valid profile; the clear button is switched in the branches
    // above by the same condition.
    ui->pushButtonEditProfile->setVisible(valid);
}

// Takes the profile as an argument for the same preview reason as updateColorProfile, but always
// compares it with the stored measurement.
void RGBDataWidget::updateDeviation(Spectrane::ColorProfile const &profile)
{
    if (profile.isEmpty() || d->tristimulus.isEmpty()) {
        for (QLabel *cell : ui->deviation)
            cell->clear();
        return;
    }
    Spectrane::Tristimulus const white = profile.white();
    Spectrane::Tristimulus const &t = d->tristimulus;
    ui->deviation[0]->setText(general(difference(white.X(), t.X())));
    ui->deviation[1]->setText(general(difference(white.Y(), t.Y())));
    ui->deviation[2]->setText(general(difference(white.Z(), t.Z())));
    double const whiteCct = white.CCT();
    double const cct = t.CCT();
    // Both temperatures must exist. Reference 6504 and measurement 6300 give 204; if either is 0,
    // subtracting would present the other temperature as a deviation, so the cell reads NA.
    ui->deviation[cctRow]->setText(whiteCct != 0.0 && cct != 0.0 ? kelvin(difference(whiteCct, cct))
                                                                 : QStringLiteral("NA"));
    QPointF reference;
    QPointF measured;
    if (pairOf(d->space, white, &reference) && pairOf(d->space, t, &measured)) {
        ui->deviation[3]->setText(chromaticity(difference(reference.x(), measured.x())));
        ui->deviation[4]->setText(chromaticity(difference(reference.y(), measured.y())));
    }
}

// Works on a copy and hands it to setColorProfile, so a cancelled edit changes nothing and an edit
// that leaves the profile equal emits no signal.
void RGBDataWidget::editColorProfile()
{
    if (d->profile.isEmpty() || !editorSlot())
        return;
    QString name;
    double whiteY = 1.0;
    if (!editorSlot()(this, d->profile, &name, &whiteY))
        return;
    if (name.isEmpty())
        name = QStringLiteral("Color Profile");
    // The editor's number is not taken on trust: NaN, infinity, zero and negative values all fall
    // back to 1.0 before the white point is scaled with it.
    if (!std::isfinite(whiteY) || !(whiteY > 0.0))
        whiteY = 1.0;
    Spectrane::ColorProfile edited = d->profile;
    edited.setName(name);
    Spectrane::Tristimulus white = edited.white();
    white.normalize(whiteY);
    edited.setWhite(white);
    setColorProfile(edited);
}

// Previews the dragged profile in the cells while d->profile stays as it is. Refusing the event
// happens before any redraw, so a refused drag leaves nothing to restore.
void RGBDataWidget::dragEnterEvent(QDragEnterEvent *event)
{
    Spectrane::ColorProfile dragged;
    if (!::Pexaro::ColorProfileDrop::decode(event->mimeData(), dragged)) {
        event->ignore();
        return;
    }
    updateColorProfile(dragged);
    updateDeviation(dragged);
    event->acceptProposedAction();
}

void RGBDataWidget::dragMoveEvent(QDragMoveEvent *event)
{
    // Runs repeatedly during a drag, so it only checks that a profile is present and leaves the
    // redraw to the enter event.
    if (::Pexaro::ColorProfileDrop::hasProfile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RGBDataWidget::dragLeaveEvent(QDragLeaveEvent *)
{
    // Ends the preview by redrawing from the stored profile, which the drag never altered.
    updateColorProfile(d->profile);
    updateDeviation(d->profile);
}

void RGBDataWidget::dropEvent(QDropEvent *event)
{
    Spectrane::ColorProfile dropped;
    if (!::Pexaro::ColorProfileDrop::decode(event->mimeData(), dropped)) {
        // A refused drop leaves the stored profile on show.
        updateColorProfile(d->profile);
        updateDeviation(d->profile);
        event->ignore();
        return;
    }
    if (dropped != d->profile) {
        setColorProfile(dropped);
    } else {
        // setColorProfile would return early for an equal profile, so the redraw that replaces the
        // preview is done here. Qt sends no leave event after a drop that could do it.
        updateColorProfile(d->profile);
        updateDeviation(d->profile);
    }
    event->acceptProposedAction();
}

} // namespace PEXARO_VIEWS_NAMESPACE

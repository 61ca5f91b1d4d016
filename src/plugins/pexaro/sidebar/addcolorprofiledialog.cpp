/*
 * Edits a private copy of a colour profile and keeps the entries, the chart and the OK button in
 * step with it. Typing goes one way: a slot reads the entries, writes the profile, updates the
 * chart where needed and ends in updateAcceptable(). Showing goes the other way: the display
 * methods write the profile into the entries with setText(), which does not emit textEdited and so
 * starts no slot. The current notation decides how the three numbers of a row are read, checked
 * and shown, so it has to change before the entries are rewritten.
 */
#include "addcolorprofiledialog.h"

#include "ui_addcolorprofiledialog.h"

#include <numbers/typednumber.h>
#include <pexaro/views/colour/cieplot.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>

#include <cmath>

namespace Pexaro {
namespace Internal {

namespace {

// These values index the label and entry tables and the colour list in displayTristimulus(), so
// all of them must keep this order. White stays last because the loops run from Red to White.
enum Row { Red = 0, Green = 1, Blue = 2, White = 3 };

} // namespace

// Holds the widgets, the working profile and the rules for accepting it. The widget and validator
// pointers are only borrowed: the dialog is the parent that deletes them.
class AddColorProfileDialogPrivate
{
public:
    QLineEdit *name = nullptr;
    QComboBox *companding = nullptr;
    QLineEdit *gamma = nullptr;
    CIEPlot *chart = nullptr;
    QComboBox *dataType = nullptr;
    QLabel *coordinateLabels[4][3] = {};
    QLineEdit *entries[4][3] = {};
    QDialogButtonBox *buttons = nullptr;

    // Shared by many entries: updateDataType() gives each colour entry the chromaticity or the
    // value validator to suit the notation. The gamma validator stays on its one entry.
    Utils::TypedFieldValidator *chromaticityValidator = nullptr;
    Utils::TypedFieldValidator *valueValidator = nullptr;
    Utils::TypedFieldValidator *gammaValidator = nullptr;

    // The working copy that colorProfile() returns. It changes with each edit, also while the
    // entries are not yet acceptable, so it is meaningful to a caller only after OK.
    Spectrane::ColorProfile profile;
    // The notation the entries are in now. It must match the text in them, because rowColor() and
    // rowAcceptable() interpret the numbers by it.
    AddColorProfileDialog::ColorProfileDataType notation = AddColorProfileDialog::XYZ;

    QPushButton *ok() const { return buttons->button(QDialogButtonBox::Ok); }

    // The colour a row of entries stands for in the current notation.
    Spectrane::Tristimulus rowColor(int row) const
    {
        // An entry without a usable number counts as 0 here. That keeps the preview going while
        // the user types; refusing such input is left to updateAcceptable().
        double const a = Utils::TypedFieldValidator::numberOf(entries[row][0], 0.0);
        double const b = Utils::TypedFieldValidator::numberOf(entries[row][1], 0.0);
        double const c = Utils::TypedFieldValidator::numberOf(entries[row][2], 0.0);
        switch (notation) {
        case AddColorProfileDialog::Yxy:
            return Spectrane::Tristimulus::fromYxy(a, b, c);
        case AddColorProfileDialog::Yuv:
            return Spectrane::Tristimulus::fromYuv(a, b, c);
        case AddColorProfileDialog::Yupvp:
            return Spectrane::Tristimulus::fromYupvp(a, b, c);
        case AddColorProfileDialog::XYZ:
            break;
        }
        // XYZ leaves the switch by break and is built here, so the function also returns a colour
        // should the notation hold a value outside the enumeration.
        return Spectrane::Tristimulus::fromXYZ(a, b, c);
    }

    // Whether a row's entries give a real colour. The conversions store a
    // division by zero as 0, so a chromaticity y (or v, v') of 0 would turn
    // into a "valid" colour on the y axis; such rows, and numbers that do
    // not fit, are refused.
    bool rowAcceptable(int row) const
    {
        double const a = Utils::TypedFieldValidator::numberOf(entries[row][0], 0.0);
        double const b = Utils::TypedFieldValidator::numberOf(entries[row][1], 0.0);
        double const c = Utils::TypedFieldValidator::numberOf(entries[row][2], 0.0);
        if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c))
            return false;
        // Stands for the chromaticity y, which the conversion to XYZ divides by. XYZ entries need
        // no such division, so being finite is enough for them.
        double y = 1.0;
        switch (notation) {
        case AddColorProfileDialog::XYZ:
            return true;
        case AddColorProfileDialog::Yxy:
            y = c;
            break;
        case AddColorProfileDialog::Yuv: {
            // The standard step from u, v to y. For u = 0.2 and v = 0.3 the denominator is 0.4 -
            // 2.4 + 4 = 2, and y = 0.6 / 2 = 0.3.
            double const denominator = 2.0 * b - 8.0 * c + 4.0;
            y = denominator == 0.0 ? 0.0 : 2.0 * c / denominator;
            break;
        }
        case AddColorProfileDialog::Yupvp: {
            // The same step for u', v', where v' is 1.5 times v. The colour of the example above
            // has u' = 0.2 and v' = 0.45: the denominator is 1.2 - 7.2 + 12 = 6, and y = 1.8 / 6 =
            // 0.3 again.
            double const denominator = 6.0 * b - 16.0 * c + 12.0;
            y = denominator == 0.0 ? 0.0 : 4.0 * c / denominator;
            break;
        }
        }
        // A negative y is refused along with 0. It arises when the denominator is below zero: u =
        // 0 and v = 0.6 give 1.2 / -0.8 = -1.5.
        return std::isfinite(y) && y > 0.0;
    }

    // Judges the profile and the numbers in the rows, but not whether each entry's text passed its
    // validator; updateAcceptable() adds that part. A name made of spaces counts as empty.
    bool acceptable() const
    {
        if (!profile.isValid() || profile.name().trimmed().isEmpty())
            return false;
        for (int row = Red; row <= White; ++row)
            if (!rowAcceptable(row))
                return false;
        // A power law needs an exponent; an emptied gamma entry reads as 0.
        if (profile.companding() == Spectrane::ColorProfile::Companding(1))
            return std::isfinite(profile.gamma()) && profile.gamma() >= 1.0;
        return true;
    }
};

} // namespace Internal

// The order of the steps matters: widgets and validators first, then the combo entries, then the
// connections, then the first display, and the stored notation last.
AddColorProfileDialog::AddColorProfileDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , d(new Internal::AddColorProfileDialogPrivate)
{
    using namespace Internal;
    // The form object is a local that only creates the widgets. They belong to the dialog and
    // outlive it, so the pointers still needed are copied into the private object.
    Ui_AddColorProfileDialog form;
    form.setupUi(this);
    d->name = form.lineEditName;
    d->companding = form.comboBoxCompanding;
    d->gamma = form.lineEditGamma;
    d->chart = form.ciePlot;
    // Set here, not in the form: a policy set in the form would keep the
    // chart's height for width, and the chart would then grow with the
    // dialog's width.
    d->chart->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    d->dataType = form.comboBoxDataType;
    QLabel *const coordinateLabels[4][3]
        = { { form.labelRedX, form.labelRedY, form.labelRedZ },
            { form.labelGreenX, form.labelGreenY, form.labelGreenZ },
            { form.labelBlueX, form.labelBlueY, form.labelBlueZ },
            { form.labelWhiteX, form.labelWhiteY, form.labelWhiteZ } };
    QLineEdit *const entries[4][3]
        = { { form.lineEditRedX, form.lineEditRedY, form.lineEditRedZ },
            { form.lineEditGreenX, form.lineEditGreenY, form.lineEditGreenZ },
            { form.lineEditBlueX, form.lineEditBlueY, form.lineEditBlueZ },
            { form.lineEditWhiteX, form.lineEditWhiteY, form.lineEditWhiteZ } };
    for (int row = Red; row <= White; ++row)
        for (int i = 0; i < 3; ++i) {
            d->coordinateLabels[row][i] = coordinateLabels[row][i];
            d->entries[row][i] = entries[row][i];
        }
    d->buttons = form.buttonBox;
    connect(d->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(d->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    d->ok()->setEnabled(false);

    // Typed numbers stay as typed and are taken only as the number they read
    // whole, in single precision; anything else is refused under the entry.
    using Limits = Utils::TypedFieldValidator::Limits;
    d->chromaticityValidator = Utils::TypedFieldValidator::number(Limits::chromaticity(), this);
    d->valueValidator = Utils::TypedFieldValidator::number(Limits::luminance(), this);
    d->gammaValidator = Utils::TypedFieldValidator::number(1.0, 10.0, this);
    d->gammaValidator->setDecimals(2);
    d->gammaValidator->setSinglePrecision(true);
    d->notation = XYZ;

    // The combos are filled before they are connected. The first item added to an empty combo
    // makes it current and emits currentIndexChanged, which would otherwise run the slots on a
    // half-built dialog.
    setUpFields();
    connectFields();

    Utils::TypedField::check(d->gamma, d->gammaValidator);
    d->gamma->setPlaceholderText(Numbers::TypedNumber::numberText(1.0, 'g', 6));
    // The field shows the exponent the profile holds: an empty one would be
    // refused.
    d->gamma->setText(Numbers::TypedNumber::numberText(d->profile.gamma(), 'g', 6));

    // The combo starts on XYZ, which is already the held notation, so this call returns early.
    // That is why updateDataType() is called directly below to write the labels, validators and
    // entries for the first time.
    setDataType(ColorProfileDataType(d->dataType->currentData().toInt()));
    // Called by hand because the combo was filled before it was connected. It puts the first
    // entry, None, into the profile and hides the gamma entry.
    compandingTypeChanged(d->companding->currentIndex());
    updateDataType();
    restoreSettings();
    d->chart->enableEmbedded();
    // OK waits while an entry refuses its text.
    for (Utils::TypedField *field : findChildren<Utils::TypedField *>())
        connect(field, &Utils::TypedField::acceptedChanged, this,
                &AddColorProfileDialog::updateAcceptable);
    // Sets the button for the first time by the full rule; until here it was merely switched off.
    updateAcceptable();
}

// The line edits are connected through textEdited, not textChanged. Only the user's typing then
// changes the profile, and the rounded text that the display methods write is not read back into
// it.
void AddColorProfileDialog::connectFields()
{
    using namespace Internal;
    connect(d->dataType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AddColorProfileDialog::cieIndexChanged);
    connect(d->companding, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AddColorProfileDialog::compandingTypeChanged);
    connect(d->name, &QLineEdit::textEdited, this, &AddColorProfileDialog::nameChanged);
    // A primary and the white point go to different slots because they update the chart in
    // different ways.
    for (int row = Red; row <= White; ++row)
        for (QLineEdit *entry : d->entries[row])
            connect(entry, &QLineEdit::textEdited, this,
                    row == White ? &AddColorProfileDialog::whitePointChanged
                                 : &AddColorProfileDialog::profileChanged);
    connect(d->gamma, &QLineEdit::textEdited, this, &AddColorProfileDialog::gammaChanged);
}

void AddColorProfileDialog::setUpFields()
{
    using namespace Internal;
    d->name->setPlaceholderText(tr("Enter a name"));
    d->chart->enableEmbedded();
    d->chart->setColorProfile(d->profile);

    // The notation travels as item data, so code finds an entry by its value and not by its
    // position in the list.
    d->dataType->addItem(tr("XYZ"), int(XYZ));
    d->dataType->addItem(tr("Yxy"), int(Yxy));
    d->dataType->addItem(tr("Yuv"), int(Yuv));
    d->dataType->addItem(tr("Yu'v'"), int(Yupvp));
    // The numbers stored with the entries are cast to the profile's companding type, and 1 is the
    // value that acceptable() and the gamma entry's visibility test for.
    d->companding->clear();
    d->companding->addItem(tr("None"), 0);
    d->companding->addItem(tr("Gamma"), 1);
    d->companding->addItem(tr("sRGB"), 2);
}

// Defined here, where the private class is complete, because the unique_ptr must be able to delete
// it. The notation is saved however the dialog was closed, also after Cancel.
AddColorProfileDialog::~AddColorProfileDialog()
{
    saveSettings();
}

Spectrane::ColorProfile AddColorProfileDialog::colorProfile() const
{
    return d->profile;
}

void AddColorProfileDialog::setColorProfile(Spectrane::ColorProfile const &profile)
{
    // An equal profile leaves everything alone, including text the user has typed but which is not
    // accepted yet.
    if (!(profile != d->profile))
        return;
    d->profile = profile;
    d->chart->setColorProfile(d->profile);
    displayProfile();
}

AddColorProfileDialog::ColorProfileDataType AddColorProfileDialog::dataType() const
{
    return d->notation;
}

void AddColorProfileDialog::setDataType(ColorProfileDataType const &type)
{
    if (type == d->notation)
        return;
    // The notation is stored before the combo moves. Moving the combo emits currentIndexChanged,
    // which comes back here through cieIndexChanged(), and the test above then ends that second
    // call.
    d->notation = type;
    d->dataType->setCurrentIndex(d->dataType->findData(int(type)));
    updateDataType();
}

void AddColorProfileDialog::cieIndexChanged(int index)
{
    setDataType(ColorProfileDataType(d->dataType->itemData(index).toInt()));
}

// Dresses all twelve entries for the current notation and then rewrites them from the profile. The
// typed text itself is not converted: the values come from the stored colours.
void AddColorProfileDialog::updateDataType()
{
    using namespace Internal;
    QString const one = Numbers::TypedNumber::numberText(1.0, 'f', 2);
    QString const zero = Numbers::TypedNumber::numberText(0.0, 'f', 4);
    QStringList labels;
    Spectrane::CIESpace space = Spectrane::CIExy2Degree;
    switch (d->notation) {
    case XYZ:
        labels = QStringList { tr("X:"), tr("Y:"), tr("Z:") };
        break;
    case Yxy:
        labels = QStringList { tr("Y:"), tr("x:"), tr("y:") };
        break;
    case Yuv:
        labels = QStringList { tr("Y:"), tr("u:"), tr("v:") };
        space = Spectrane::CIEuv;
        break;
    case Yupvp:
        labels = QStringList { tr("Y:"), tr("u':"), tr("v':") };
        space = Spectrane::CIEupvp;
        break;
    }
    for (int row = Red; row <= White; ++row) {
        for (int i = 0; i < 3; ++i) {
            // Outside XYZ the first column is the luminance Y and the other two are
            // chromaticities, which have their own range and placeholder.
            bool const chromaticity = d->notation != XYZ && i > 0;
            d->coordinateLabels[row][i]->setText(labels.at(i));
            Utils::TypedField::check(d->entries[row][i],
                                     chromaticity ? d->chromaticityValidator : d->valueValidator);
            d->entries[row][i]->setPlaceholderText(chromaticity ? zero : one);
        }
    }
    // Rebuilding the chart is costly; XYZ and Yxy share the x, y space.
    if (d->chart->CIESpace() != space)
        d->chart->setCIESpace(space);
    displayTristimulus();
}

void AddColorProfileDialog::displayTristimulus()
{
    using namespace Internal;
    // Listed in the order of the Row values, since the loop uses one index for both the colours
    // and the entries.
    Spectrane::Tristimulus const colors[4]
        = { d->profile.red(), d->profile.green(), d->profile.blue(), d->profile.white() };
    for (int row = Red; row <= White; ++row) {
        Spectrane::Tristimulus const &c = colors[row];
        QLineEdit *const *entries = d->entries[row];
        if (d->notation == XYZ) {
            entries[0]->setText(Numbers::TypedNumber::numberText(c.X(), 'g', 6));
            entries[1]->setText(Numbers::TypedNumber::numberText(c.Y(), 'g', 6));
            entries[2]->setText(Numbers::TypedNumber::numberText(c.Z(), 'g', 6));
            continue;
        }
        // Chromaticities are shown with four fixed decimals and the other values with six
        // significant digits, so 0.31271 appears as 0.3127 while the profile keeps its own number.
        QPointF const pair = d->notation == Yuv ? c.CIEuv()
            : d->notation == Yupvp              ? c.CIEupvp()
                                                : c.CIExy();
        entries[0]->setText(Numbers::TypedNumber::numberText(c.Y(), 'g', 6));
        entries[1]->setText(Numbers::TypedNumber::numberText(pair.x(), 'f', 4));
        entries[2]->setText(Numbers::TypedNumber::numberText(pair.y(), 'f', 4));
    }
}

void AddColorProfileDialog::displayProfile()
{
    d->name->setText(d->profile.name());
    d->gamma->setText(Numbers::TypedNumber::numberText(d->profile.gamma(), 'g', 6));
    // A companding without an entry shows "None" but stays in the profile
    // until the user picks an entry.
    int index = d->companding->findData(int(d->profile.companding()));
    if (index < 0)
        index = 0;
    {
        // With signals on, moving the combo would run compandingTypeChanged() and write the shown
        // entry into the profile, replacing a companding the list does not offer. The inner block
        // ends the silence right after the move.
        QSignalBlocker const quiet(d->companding);
        d->companding->setCurrentIndex(index);
    }
    // The silenced slot would have done this, so the gamma entry is shown or hidden by hand.
    d->gamma->setVisible(d->companding->itemData(index).toInt() == 1);
    displayTristimulus();
    updateAcceptable();
}

void AddColorProfileDialog::updateAcceptable()
{
    // Both tests are needed: the first checks the values taken into the profile, the second that
    // no entry is refusing its text. A refused entry can still leave an older or substitute number
    // behind.
    d->ok()->setEnabled(d->acceptable() && Utils::TypedField::allAccepted(this));
}

void AddColorProfileDialog::nameChanged()
{
    d->profile.setName(d->name->text());
    updateAcceptable();
}

void AddColorProfileDialog::profileChanged()
{
    // All three primaries are read again whichever entry was edited, so one slot serves nine
    // entries. Each is taken as its row shows it.
    d->profile.setRed(d->rowColor(Internal::Red));
    d->profile.setGreen(d->rowColor(Internal::Green));
    d->profile.setBlue(d->rowColor(Internal::Blue));
    d->chart->setColorProfile(d->profile);
    updateAcceptable();
}

void AddColorProfileDialog::whitePointChanged()
{
    d->profile.setWhite(d->rowColor(Internal::White));
    // Only the white point is passed on here, since the primaries have not changed.
    d->chart->setTristimulus(d->profile.white());
    updateAcceptable();
}

void AddColorProfileDialog::gammaChanged()
{
    // An unreadable exponent becomes 0, which is below the minimum of 1 in acceptable() and so
    // keeps OK off while the power law is chosen.
    d->profile.setGamma(Utils::TypedFieldValidator::numberOf(d->gamma, 0.0));
    updateAcceptable();
}

void AddColorProfileDialog::compandingTypeChanged(int index)
{
    // An index of -1, meaning no entry, has no data and reads as 0, which is None.
    int const companding = d->companding->itemData(index).toInt();
    d->gamma->setVisible(companding == 1);
    d->profile.setCompanding(Spectrane::ColorProfile::Companding(companding));
    // Switching to the power law with an unusable exponent refuses OK.
    updateAcceptable();
}

void AddColorProfileDialog::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("ColorProfiles"));
    // Without a stored value the dialog opens in Yxy, whose number is 1. QSettings drops the
    // leading slash, so this is the same key that saveSettings() writes.
    int const type = settings.value(QStringLiteral("/EditorDataType"), 1).toInt();
    settings.endGroup();
    // A stored value without an entry selects none; the missing entry's data
    // reads as 0, so such a value falls back to XYZ.
    setDataType(ColorProfileDataType(d->dataType->itemData(d->dataType->findData(type)).toInt()));
}

void AddColorProfileDialog::saveSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("ColorProfiles"));
    settings.setValue(QStringLiteral("EditorDataType"), int(d->notation));
    settings.endGroup();
}

} // namespace Pexaro

/*
 * Shows the correction factors of one accessory or aperture, picked by the page's element index,
 * and writes edits back into the archive. archiveChanged loads the corrections into two maps, one
 * to edit and one as the baseline, and displayFactors shows the current element's entry. The
 * change handlers touch only the edited map, so switching elements keeps earlier edits. save sends
 * the fields that differ to the correction's editor interface, then reads the result back into
 * both maps. Edits for an element that archiveChanged did not load are ignored.
 */
#include "radiometriccorrectionpage.h"

#include "ui_radiometriccorrectionpage.h"

#include "../internal/pagefields.h"

#include <amendis/editors/indexedcorrectioneditor.h>

#include <colorimeter/icolorimeterarchive.h>
#include <colorimeter/icolorimeterconfiguration.h>
#include <colorimeter/iradiometriccorrection.h>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QCoreApplication>
#include <QLineEdit>

namespace Amendis {
namespace Internal {

namespace {

// Both interfaces read and write the same fields under the same names.
template<typename Correction>
RadiometricFactors readFactors(Correction const &correction,
                               Colorimeter::ColorimeterFactorMode mode)
{
    RadiometricFactors factors;
    factors.photometric = correction.absolutePhotometricIntensityFactor(mode);
    factors.level = correction.absolutePhotometricIntensityLevel(mode);
    factors.y = correction.chromaticityFactor(Colorimeter::PhotopicFilter);
    factors.x = correction.chromaticityFactor(Colorimeter::RedFilter);
    factors.z = correction.chromaticityFactor(Colorimeter::BlueFilter);
    return factors;
}

// Writes what differs from what the image held.
template<typename Editor>
void writeFactors(Editor *editor, Colorimeter::ColorimeterFactorMode mode,
                  RadiometricFactors const &factors, RadiometricFactors const &before)
{
    // Each field is compared on its own, so changing only x calls a single setter. The mode
    // selects the photometric factor and level only, and it must be the one used for reading, or
    // these two would be compared with one pair of fields and written to another.
    if (!sameValue(factors.photometric, before.photometric))
        editor->setAbsolutePhotometricIntensityFactor(mode, factors.photometric);
    if (!sameValue(factors.level, before.level))
        editor->setAbsolutePhotometricIntensityLevel(mode, factors.level);
    if (!sameValue(factors.y, before.y))
        editor->setChromaticityFactor(Colorimeter::PhotopicFilter, factors.y);
    if (!sameValue(factors.x, before.x))
        editor->setChromaticityFactor(Colorimeter::RedFilter, factors.x);
    if (!sameValue(factors.z, before.z))
        editor->setChromaticityFactor(Colorimeter::BlueFilter, factors.z);
}

// Only meter type 102 works with FactorMode1; any other type gets FactorMode0. Both loading and
// saving ask here, which keeps them on the same photometric fields.
Colorimeter::ColorimeterFactorMode factorMode(Colorimeter::IColorimeterConfiguration const &config)
{
    return config.meterType() == 102 ? Colorimeter::FactorMode1 : Colorimeter::FactorMode0;
}

// Joins two null cases into one: no archive gives a null configuration as well. Callers can
// therefore dereference the archive once they have found a configuration.
QSharedPointer<Colorimeter::IColorimeterConfiguration>
configurationOf(QSharedPointer<Colorimeter::IColorimeterArchive> const &archive)
{
    return archive ? archive->configuration()
                   : QSharedPointer<Colorimeter::IColorimeterConfiguration>();
}

} // namespace

// The page is kept as a plain pointer and is not deleted here, so it has to stay alive as long as
// this object's methods are called.
RadiometricCorrectionPage::RadiometricCorrectionPage(IndexedCorrectionEditor *page, Kind kind)
    : m_page(page)
    , m_kind(kind)
{
    setupUi();
}

void RadiometricCorrectionPage::setupUi()
{
    bool const accessory = m_kind == Accessory;
    QWidget *page = m_page;
    // The name is set before the form's setupUi because uic-generated code names the widget only
    // when its name is still empty. The two kinds thus keep distinct names although they share one
    // form.
    if (page->objectName().isEmpty())
        page->setObjectName(accessory
                                ? QStringLiteral("Amendis__AccessoryRadiometricCorrectionEditor")
                                : QStringLiteral("Amendis__ApertureRadiometricCorrectionEditor"));
    // The form object is only a bundle of pointers and goes away at the end of this method; the
    // widgets belong to the page, so the copied pointers outlast it.
    Ui_RadiometricCorrectionPage form;
    form.setupUi(page);
    labelTitle = form.labelTitle;
    labelTitle->setObjectName(accessory ? QStringLiteral("labelAccessory")
                                        : QStringLiteral("labelAperture"));
    char const *const context = accessory ? "Amendis::AccessoryRadiometricCorrectionEditor"
                                          : "Amendis::ApertureRadiometricCorrectionEditor";
    labelTitle->setText(QCoreApplication::translate(context, accessory ? "Accessory" : "Aperture"));
    formLayoutSystem = form.formLayoutSystem;
    lineEditPhotometric = form.lineEditPhotometric;
    lineEditLevel = form.lineEditLevel;
    groupBoxColorimetric = form.groupBoxColorimetric;
    lineEditY = form.lineEditY;
    lineEditX = form.lineEditX;
    lineEditZ = form.lineEditZ;

    // The image keeps none of these factors at 0 or below: such a text is
    // refused under its field, not dropped on Save for the value kept.
    Utils::TypedFieldValidator *validator
        = Utils::TypedFieldValidator::number(Utils::TypedFieldValidator::Limits::factor(), page);
    for (QLineEdit *edit : { lineEditPhotometric, lineEditLevel, lineEditY, lineEditX, lineEditZ })
        Utils::TypedField::check(edit, validator);
}

void RadiometricCorrectionPage::archiveChanged()
{
    m_factors.clear();
    m_stored.clear();
    auto const archive = m_page->archive();
    auto const configuration = configurationOf(archive);
    if (!configuration) {
        m_page->setEnabled(false);
        return;
    }
    auto const mode = factorMode(*configuration);
    // The cap keeps every index within a short: a list of 40000 entries is read up to index 32766.
    int const count = qMin(m_kind == Accessory ? configuration->accessories().size()
                                               : configuration->apertures().size(),
                           32767);
    for (int index = 0; index < count; ++index) {
        RadiometricFactors factors;
        if (m_kind == Accessory) {
            auto const correction = archive->accessoryRadiometricCorrection(short(index));
            // An element without a correction leaves a gap in both maps, so edits made for it find
            // no entry.
            if (!correction)
                continue;
            factors = readFactors(*correction, mode);
        } else {
            auto const correction = archive->apertureRadiometricCorrection(short(index));
            if (!correction)
                continue;
            factors = readFactors(*correction, mode);
        }
        m_factors.insert(index, factors);
        m_stored.insert(index, factors);
    }
    displayFactors();
    m_page->setEnabled(true);
}

void RadiometricCorrectionPage::displayFactors()
{
    auto const archive = m_page->archive();
    auto const configuration = configurationOf(archive);
    int const index = m_page->elementIndex();
    if (!configuration || index < 0 || index > 32767)
        return;
    bool editable = false;
    int count = 0;
    QString name;
    bool const accessory = m_kind == Accessory;
    if (accessory) {
        auto const correction = archive->accessoryRadiometricCorrection(short(index));
        if (!correction)
            return;
        // The archive hands out the reading interface; whether the object also implements the
        // editing one decides if the fields can be changed. save repeats this cast and skips the
        // element when it fails.
        editable
            = dynamic_cast<Colorimeter::IAccessoryRadiometricCorrectionEditor *>(correction.data())
            != nullptr;
        count = configuration->accessories().size();
        if (index < count)
            name = configuration->accessoryName(short(index));
    } else {
        auto const correction = archive->apertureRadiometricCorrection(short(index));
        if (!correction)
            return;
        editable
            = dynamic_cast<Colorimeter::IApertureRadiometricCorrectionEditor *>(correction.data())
            != nullptr;
        count = configuration->apertures().size();
        if (index < count)
            name = configuration->apertureName(short(index));
    }
    // Translations are looked up by context and source text, so each kind names its own context;
    // this class is no QObject with a tr of its own. For a missing name, index 4 gives "Accessory
    // 5".
    char const *const context = accessory ? "Amendis::AccessoryRadiometricCorrectionEditor"
                                          : "Amendis::ApertureRadiometricCorrectionEditor";
    // An element past the configuration's list has no name to look up.
    if (index >= count)
        name = QCoreApplication::translate(context, accessory ? "Accessory %1" : "Aperture %1")
                   .arg(index + 1);
    labelTitle->setText(QCoreApplication::translate(
                            context, accessory ? "<b>Accessory</b>: %1" : "<b>Aperture</b>: %1")
                            .arg(name));
    // Only an element read from the archive can be edited and saved.
    editable = editable && m_factors.contains(index);
    RadiometricFactors const factors = m_factors.value(index);
    lineEditPhotometric->setText(shownValue(factors.photometric));
    lineEditLevel->setText(shownValue(factors.level));
    lineEditY->setText(shownValue(factors.y));
    lineEditX->setText(shownValue(factors.x));
    lineEditZ->setText(shownValue(factors.z));
    for (QLineEdit *edit : { lineEditPhotometric, lineEditLevel, lineEditY, lineEditX, lineEditZ })
        edit->setReadOnly(!editable);
}

// Common path of the change handlers: the member pointer says which factor the line edit stands
// for. Unless typedValue returns true, neither the map nor the modified state changes.
// levelChanged on element 3, for example, touches only the level of entry 3.
void RadiometricCorrectionPage::edited(QLineEdit *edit, double RadiometricFactors::*field)
{
    auto it = m_factors.find(m_page->elementIndex());
    double value = 0.0;
    if (it == m_factors.end() || !typedValue(edit, (*it).*field, &value))
        return;
    (*it).*field = value;
    m_page->setModified(true);
}

// Filter numbers run 0 for y, 1 for x and 2 for z, not in x, y, z order; any other number is
// ignored.
void RadiometricCorrectionPage::chromaticityChanged(int filter)
{
    switch (filter) {
    case 0:
        edited(lineEditY, &RadiometricFactors::y);
        break;
    case 1:
        edited(lineEditX, &RadiometricFactors::x);
        break;
    case 2:
        edited(lineEditZ, &RadiometricFactors::z);
        break;
    default:
        break;
    }
}

void RadiometricCorrectionPage::levelChanged()
{
    edited(lineEditLevel, &RadiometricFactors::level);
}

void RadiometricCorrectionPage::photometricChanged()
{
    edited(lineEditPhotometric, &RadiometricFactors::photometric);
}

void RadiometricCorrectionPage::save()
{
    auto const archive = m_page->archive();
    auto const configuration = configurationOf(archive);
    if (!configuration)
        return;
    auto const mode = factorMode(*configuration);
    int const count = qMin(m_kind == Accessory ? configuration->accessories().size()
                                               : configuration->apertures().size(),
                           32767);
    for (auto it = m_factors.begin(); it != m_factors.end(); ++it) {
        int const index = it.key();
        // The limit comes from the configuration as it is now. With entries 0 to 4 and a list of
        // three, entries 3 and 4 are neither written nor refreshed.
        if (index < 0 || index >= count)
            continue;
        // A reference, so that the assignment after the write renews the baseline. archiveChanged
        // puts the same keys in both maps, so operator[] finds the entry and adds none.
        RadiometricFactors &before = m_stored[index];
        if (m_kind == Accessory) {
            auto const correction = archive->accessoryRadiometricCorrection(short(index));
            auto *editor = dynamic_cast<Colorimeter::IAccessoryRadiometricCorrectionEditor *>(
                correction.data());
            if (!editor)
                continue;
            // editor and correction are two interfaces of one object: what is written through the
            // first is read back through the second. If 1.5 was typed over 1.2 and the image kept
            // 1.2, both maps return to 1.2.
            writeFactors(editor, mode, it.value(), before);
            before = readFactors(*correction, mode);
        } else {
            auto const correction = archive->apertureRadiometricCorrection(short(index));
            auto *editor = dynamic_cast<Colorimeter::IApertureRadiometricCorrectionEditor *>(
                correction.data());
            if (!editor)
                continue;
            writeFactors(editor, mode, it.value(), before);
            before = readFactors(*correction, mode);
        }
        // What the image holds now: a value it refused shows as the one kept.
        it.value() = before;
    }
    // A text the field refuses was never taken: it stays as typed, with its
    // reason, over the value the image kept.
    QList<QPair<QLineEdit *, QString>> refused;
    // Collected before displayFactors, which overwrites all five texts; afterwards the refused
    // ones are put back.
    for (QLineEdit *edit : { lineEditPhotometric, lineEditLevel, lineEditY, lineEditX, lineEditZ })
        if (!Utils::TypedField::refusal(edit).isEmpty())
            refused.append({ edit, edit->text() });
    displayFactors();
    for (auto const &kept : refused)
        kept.first->setText(kept.second);
}

} // namespace Internal
} // namespace Amendis

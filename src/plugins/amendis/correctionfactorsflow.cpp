/*
 * Maps a set type to its table model and title, and words the message boxes around loading,
 * resetting, saving and editing a set. The asking functions return true for Yes alone, so a caller
 * goes on with its action only then; the telling functions return nothing. No state is kept
 * between calls: the title, change lists and reasons come in as arguments, and the lists are those
 * a CorrectionFactorsModel builds. Boxes go over the window of the given parent, which therefore
 * must not be null.
 */
#include "correctionfactorsflow.h"

#include "chromaticitycorrectionfactorsmodel.h"
#include "correctionfactorsnavigatorwidget.h"
#include "darkcorrectionfactorsmodel.h"
#include "exposurelinearitycorrectionfactorsmodel.h"
#include "photometriccorrectionfactorsmodel.h"
#include "rangecorrectionfactorsmodel.h"
#include "temperaturelinearitycorrectionfactorsmodel.h"
#include <utils/dialogs/dialogseam.h>

#include <QCoreApplication>
#include <QWidget>

namespace Amendis {
namespace CorrectionFactorsFlow {

namespace {

// These are free functions without a class tr(), so the context is given by hand. Translations are
// looked up under exactly this name; under another one the English source text would come back.
QString tr(char const *text)
{
    return QCoreApplication::translate("Amendis::CorrectionFactorsMode", text);
}

} // namespace

namespace {

// The wavelength set, type 7, has a title but no table model, so it ends in the default branch
// with null like an unknown type. Callers have to test the result.
CorrectionFactorsModel *newModel(int type, QObject *parent)
{
    switch (type) {
    case Colorimeter::PhotometricCorrectionFactors:
        return new PhotometricCorrectionFactorsModel(parent);
    case Colorimeter::ChromaticityCorrectionFactors:
        return new ChromaticityCorrectionFactorsModel(parent);
    case Colorimeter::RangeCorrectionFactors:
        return new RangeCorrectionFactorsModel(parent);
    case Colorimeter::DarkCorrectionFactors:
        return new DarkCorrectionFactorsModel(parent);
    case Colorimeter::ExposureLinearityCorrectionFactors:
        return new ExposureLinearityCorrectionFactorsModel(parent);
    case Colorimeter::TemperatureLinearityCorrectionFactors:
        return new TemperatureLinearityCorrectionFactorsModel(parent);
    default:
        return nullptr;
    }
}

} // namespace

CorrectionFactorsModel *createModel(int type, QObject *parent)
{
    CorrectionFactorsModel *model = newModel(type, parent);
    // A parent that is no widget, or none at all, still gets its model, but then nobody here
    // listens to valueRefused() and the caller has to connect it.
    if (auto *widget = qobject_cast<QWidget *>(parent); model && widget) {
        // Told once the view's editor has closed: the refusal arrives while
        // the view is still committing the edit. The title is taken now, as
        // the model may be replaced before the box shows.
        QObject::connect(
            model, &CorrectionFactorsModel::valueRefused, widget,
            [widget, model](QString const &reason) {
                QString const title = model->title();
                QMetaObject::invokeMethod(
                    widget,
                    [widget, title, reason] { reportRefusal(widget->window(), title, reason); },
                    Qt::QueuedConnection);
            });
    }
    return model;
}

QString title(int type)
{
    switch (type) {
    case Colorimeter::PhotometricCorrectionFactors:
        return tr("Photometric");
    case Colorimeter::ChromaticityCorrectionFactors:
        return tr("Chromaticity");
    case Colorimeter::RangeCorrectionFactors:
        return tr("Range");
    case Colorimeter::DarkCorrectionFactors:
        return tr("Dark Offsets");
    case Colorimeter::ExposureLinearityCorrectionFactors:
        return tr("Exposure Linearity");
    case Colorimeter::TemperatureLinearityCorrectionFactors:
        return tr("Temperature Linearity");
    case 7:
        return tr("Wavelength");
    default:
        return QString();
    }
}

bool confirm(QWidget *parent, Action action, QString const &title)
{
    // Reset and Save overwrite values, so they keep this icon; only Load lowers it to a warning.
    QMessageBox::Icon icon = QMessageBox::Critical;
    QString caption;
    QString text;
    switch (action) {
    case Load:
        icon = QMessageBox::Warning;
        caption = tr("Load Correction Factors");
        text = tr("Are you sure you want to load the %1 Correction Factors? This will undo all "
                  "modifications made.");
        break;
    case Reset:
        caption = tr("Reset Correction Factors");
        text = tr("Are you sure you want to reset the <b>%1</b> Correction Factors? This will "
                  "initialize the factors to default values.");
        break;
    case Save:
        caption = tr("Save Correction Factors");
        text = tr("Are you sure you want to save the modified <b>%1</b> Correction Factors to "
                  "the instrument?");
        break;
    }
    // The title is escaped because the text is shown as rich text: "A<B" goes in as "A&lt;B" and
    // is displayed as typed instead of being read as a tag. Any answer other than Yes counts as a
    // refusal.
    return Utils::ask(parent->window(),
                      Utils::yesNoQuestion(icon, caption, text.arg(title.toHtmlEscaped()))
                          .withFormat(Qt::RichText))
        == QMessageBox::Yes;
}

namespace {

// Builds the HTML list for boxes shown as rich text. Each entry is escaped on its own before the
// tags go round it, so header texts or values with "<" or "&" cannot break the list.
QString itemList(QStringList const &entries)
{
    QStringList items;
    for (QString const &entry : entries)
        items << QStringLiteral("<li>%1</li>").arg(entry.toHtmlEscaped());
    return QStringLiteral("<ul>%1</ul>").arg(items.join(QString()));
}

} // namespace

bool confirmSave(QWidget *parent, QString const &title, QStringList const &changes)
{
    // The list is empty when no cell differs from the value read, and also when no read values
    // were recorded for the set. The question is then put without naming values rather than with
    // an empty list.
    if (changes.isEmpty())
        return confirm(parent, Save, title);
    // Both arguments go into one arg() call, which replaces the markers in a single pass. A "%2"
    // inside the title would thus stay text and not be filled with the list.
    QString const text
        = tr("Are you sure you want to save the modified <b>%1</b> Correction Factors to the "
             "instrument? Only these values change:%2")
              .arg(title.toHtmlEscaped(), itemList(changes));
    return Utils::ask(
               parent->window(),
               Utils::yesNoQuestion(QMessageBox::Critical, tr("Save Correction Factors"), text)
                   .withFormat(Qt::RichText))
        == QMessageBox::Yes;
}

bool offerReadAfresh(QWidget *parent, QString const &title, QString const &cause)
{
    // Three parts on lines of their own: what failed, the cause, and the question. The cause is
    // trimmed so that a line break at its end does not leave a blank line before the question.
    QString const text = tr("The %1 Correction Factors were not saved.").arg(title)
        + QLatin1Char('\n') + cause.trimmed() + QLatin1Char('\n')
        + tr("Read the factors afresh from the instrument now? The table then shows what it "
             "holds, with your changes of the values it did not change.");
    return Utils::ask(
               parent->window(),
               Utils::yesNoQuestion(QMessageBox::Warning, tr("Save Correction Factors"), text))
        == QMessageBox::Yes;
}

void reportDroppedEdits(QWidget *parent, QString const &title, QStringList const &dropped)
{
    QString const text
        = tr("The instrument's values of these %1 Correction Factors changed since they were "
             "read (a calibration, or another program, wrote them), and the table shows them "
             "now instead of your changes:%2")
              .arg(title.toHtmlEscaped())
              .arg(itemList(dropped));
    // There is nothing to decide at this point: takeReadAfresh() has already put the instrument's
    // values in the table, so the box only names the edits that were lost.
    Utils::showBox(parent->window(),
                   Utils::message(QMessageBox::Warning, tr("Correction Factors"), text)
                       .withFormat(Qt::RichText)
                       .withModality(Qt::WindowModal));
}

bool confirmReset(QWidget *parent, QString const &title, QStringList const &changes)
{
    QString const caption = tr("Reset Correction Factors");
    if (changes.isEmpty()) {
        Utils::tell(parent->window(),
                    Utils::message(QMessageBox::Information, caption,
                                   tr("Every factor of the %1 Correction Factors holds its default "
                                      "value already: a reset changes nothing.")
                                       .arg(title))
                        .withModality(Qt::WindowModal));
        // False has two meanings here, declined or nothing to do, and in both the caller must
        // leave the set alone. The user has already been told, so no second message is needed.
        return false;
    }
    QStringList items;
    for (QString const &change : changes)
        items << QStringLiteral("<li>%1</li>").arg(change.toHtmlEscaped());
    // The count comes from the list itself: for two changed factors the text says "changes these
    // 2:" and two items follow. Both are taken before the reset, while the old values can still be
    // named.
    QString const text
        = tr("Are you sure you want to reset the <b>%1</b> Correction Factors? This sets every "
             "factor of the set to its default value, and changes these %2:<ul>%3</ul>")
              .arg(title.toHtmlEscaped())
              .arg(changes.size())
              .arg(items.join(QString()));
    return Utils::ask(
               parent->window(),
               Utils::yesNoQuestion(QMessageBox::Critical, caption, text).withFormat(Qt::RichText))
        == QMessageBox::Yes;
}

void reportFailure(QWidget *parent, Action action, QString const &title, QString const &reason)
{
    QString caption;
    QString text;
    switch (action) {
    case Load:
        caption = tr("Load Correction Factors");
        text = tr("The %1 Correction Factors could not be loaded.");
        break;
    case Reset:
        caption = tr("Reset Correction Factors");
        text = tr("The %1 Correction Factors could not be reset.");
        break;
    case Save:
        caption = tr("Save Correction Factors");
        text = tr("The %1 Correction Factors could not be saved.");
        break;
    }
    // The title is filled in after the switch, so each case only has to supply a text with one %1
    // marker. An action added to the enum needs its own case, or the box appears with no caption
    // and no message.
    text = text.arg(title);
    // A reason of blanks or line breaks counts as none, so the box then ends after its first
    // sentence instead of showing an empty second line.
    if (!reason.trimmed().isEmpty())
        text += QLatin1Char('\n') + reason.trimmed();
    Utils::tell(parent->window(),
                Utils::message(QMessageBox::Warning, caption, text).withModality(Qt::WindowModal));
}

void reportSaved(QWidget *parent, QString const &title)
{
    // Carries the same caption as the question asked before the save, so the user sees the two
    // boxes as one operation.
    Utils::tell(
        parent->window(),
        Utils::message(QMessageBox::Information, tr("Save Correction Factors"),
                       tr("The %1 Correction Factors were saved to the instrument.").arg(title))
            .withModality(Qt::WindowModal));
}

void reportUnchanged(QWidget *parent, QString const &title)
{
    // Kept apart from reportSaved() so that a save without effect is not announced as a write to
    // the instrument.
    Utils::tell(
        parent->window(),
        Utils::message(QMessageBox::Information, tr("Save Correction Factors"),
                       tr("Nothing changed: the %1 Correction Factors in the instrument are "
                          "as they were, and nothing was written.")
                           .arg(title))
            .withModality(Qt::WindowModal));
}

void reportRefusal(QWidget *parent, QString const &title, QString const &reason)
{
    // The title is the one the model held when the edit was refused. createModel() sets none, so
    // until the caller uses setTitle() the general caption may appear; with "Range" it reads
    // "Range Correction Factors".
    QString const caption
        = title.isEmpty() ? tr("Correction Factors") : tr("%1 Correction Factors").arg(title);
    Utils::tell(parent->window(),
                Utils::message(QMessageBox::Warning, caption,
                               reason + QLatin1Char('\n') + tr("The factor keeps its value."))
                    .withModality(Qt::WindowModal));
}

} // namespace CorrectionFactorsFlow
} // namespace Amendis

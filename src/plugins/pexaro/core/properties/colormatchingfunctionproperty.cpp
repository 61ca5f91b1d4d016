/*
 * Keeps one shared colour-matching function and shows its name in a property panel. A function
 * arrives from a file, through the chooser or a drop that both end in loadCMFFromFile(), or from
 * the selected meter through the CMFMeterSetup page. Each of these paths replaces the held pointer
 * and then calls setChanged(); onChanged() redraws the panel from that pointer. The changing and
 * rejected hooks only alter what is displayed, so a preview can be undone by drawing the held
 * function again.
 */
#include "colormatchingfunctionproperty.h"

#include "../../workspacecomponents.h"
#include "../../workspaceviews.h"
#include "ui_cmfmetersetup.h"
#include "ui_colormatchingfunctionproperty.h"

#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>

#include <colorimeter/icolorimeter.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/widgets/clickablelabel.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

namespace {

QString const colorMatchingFunctionPropertyEmptyText = QStringLiteral("[Empty]");

// Text up to the first zero byte.
QString colorMatchingFunctionPropertyText(QByteArray const &bytes)
{
    // The bytes "AB", zero, "C" give "AB"; without a zero byte the whole array is used.
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

// Gives null both for no meter and for a meter that is not a colorimeter, so callers need to test
// only the result.
Colorimeter::IColorimeter *colorimeterOf(Meter::MeterPtr const &meter)
{
    return qobject_cast<Colorimeter::IColorimeter *>(meter.data());
}

// The list has one entry per URL, in order. A URL that is not a local file becomes an empty
// string, so the size alone does not prove that there is a usable path.
QStringList localFiles(QMimeData const *data)
{
    QStringList files;
    for (QUrl const &url : data->urls())
        files << url.toLocalFile();
    return files;
}

} // namespace

ColorMatchingFunctionProperty::ColorMatchingFunctionProperty(Application::IApplication *application,
                                                             QWidget *parent)
    : PropertyWidget(Pexaro::ColorMatchingFunctionId, application, parent)
    , m_meterManager(application ? application->meterManager() : nullptr)
    , m_information(new QLabel)
    , m_fileAction(new QAction(tr("Open CMF from File..."), this))
    , m_meterAction(new QAction(tr("Open CMF from selected meter..."), this))
    , m_clearAction(new QAction(tr("Clear CMF"), this))
    , m_menu(new QMenu)
    , m_options(new QToolButton(this))
{
    setAcceptDrops(true);
    ::Ui::ColorMatchingFunctionProperty form;
    // The form is a local set of pointers, but the widgets it creates belong to this panel, so the
    // pointers copied below outlive it.
    form.setupUi(this);
    m_clear = form.ClearButton;
    m_edit = form.EditButton;
    m_value = form.Value;
    setUpForm(form.group, form.row, m_clear, m_edit, m_information);
    connect(m_clear, &ClickableLabel::clicked, this, &ColorMatchingFunctionProperty::clearProperty);
    connect(m_edit, &ClickableLabel::clicked, this, &ColorMatchingFunctionProperty::editProperty);
    m_information->setToolTip(
        tr("Open a <b>COLOR MATCHING FUNCTION</b> from a file into this property."));

    connect(m_fileAction, &QAction::triggered, this,
            &ColorMatchingFunctionProperty::selectCMFFromFile);
    connect(m_meterAction, &QAction::triggered, this,
            &ColorMatchingFunctionProperty::selectCMFFromMeter);
    m_clearAction->setIcon(QIcon(stopPixmap()));
    connect(m_clearAction, &QAction::triggered, this,
            &ColorMatchingFunctionProperty::clearProperty);
    // The selected meter can change while the menu is closed, so its texts and enabled states are
    // worked out each time it is about to open.
    connect(m_menu.get(), &QMenu::aboutToShow, this,
            &ColorMatchingFunctionProperty::aboutToShowOptionsMenu);
    m_menu->addAction(m_fileAction);
    m_menu->addAction(m_meterAction);
    m_menu->addSeparator();
    m_menu->addAction(m_clearAction);
    m_options->setPopupMode(QToolButton::InstantPopup);
    m_options->setIcon(QIcon(QStringLiteral(":/pexaro/images/gear_arrow_18x10.png")));
    m_options->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // The button does not take ownership of the menu; m_menu deletes it.
    m_options->setMenu(m_menu.get());

    form.buttons->setAlignment(Qt::AlignTop);
    putUnderStrip(tr("Color Matching Function"), form.layout, form.groupLayout,
                  { m_information, new Utils::ToolBarSpacer, m_options });
}

ColorMatchingFunctionProperty::~ColorMatchingFunctionProperty() = default;

Spectrane::ColorMatchingFunctionPtr ColorMatchingFunctionProperty::colorMatchingfunction() const
{
    return m_function;
}

// The pointers are compared, not the contents: an equal function behind another pointer still
// counts as a change. Null is allowed and empties the property.
void ColorMatchingFunctionProperty::setColorMatchingFunction(
    Spectrane::ColorMatchingFunctionPtr function)
{
    if (function == m_function)
        return;
    m_function = function;
    setChanged();
}

// The two results answer different questions: the return value says that there are URLs at all,
// fileAccepted that the file could be loaded. fileAccepted is only ever set to true, so the caller
// must start it at false. The suffix is compared in lower case, so "Eye.CSV" passes, while two csv
// files return true but leave fileAccepted alone.
bool ColorMatchingFunctionProperty::canAcceptDrop(QMimeData const *data, bool &fileAccepted) const
{
    if (!data || !data->hasUrls())
        return false;
    QStringList const files = localFiles(data);
    if (files.size() == 1) {
        QString const suffix = QFileInfo(files.first()).suffix().toLower();
        if (!files.first().isEmpty()
            && (suffix == QLatin1String("txt") || suffix == QLatin1String("csv")))
            fileAccepted = true;
    }
    return true;
}

void ColorMatchingFunctionProperty::displayProperty(
    Spectrane::ColorMatchingFunction const &function, bool)
{
    // Cleared first, so that an empty function does not keep the tool tip of the one shown before.
    m_value->setToolTip(QString());
    QString value = colorMatchingFunctionPropertyEmptyText;
    if (!function.isEmpty()) {
        // A long name is shortened in the middle to fit 200 pixels; the tool tip carries it in
        // full.
        QString const elided = QFontMetrics(font()).elidedText(
            function.name(), Qt::ElideMiddle, 200, Qt::TextSingleLine | Qt::TextShowMnemonic);
        value = QStringLiteral("CMF: <b>%1</b>").arg(elided);
        m_value->setToolTip(function.name());
    }
    m_value->setText(value);
}

// Shows a candidate without storing it, so colorMatchingfunctionRejected() can bring the held one
// back.
void ColorMatchingFunctionProperty::colorMatchingfunctionChanging(
    Spectrane::ColorMatchingFunction const &function)
{
    displayProperty(function, false);
}

void ColorMatchingFunctionProperty::colorMatchingfunctionAccepted(
    Spectrane::ColorMatchingFunction const &function)
{
    // The copy gets a pointer of its own, so the property does not depend on how long the caller's
    // object lives.
    m_function = Spectrane::ColorMatchingFunctionPtr::create(function);
    setChanged();
}

void ColorMatchingFunctionProperty::colorMatchingfunctionRejected()
{
    displayProperty();
}

void ColorMatchingFunctionProperty::displayProperty()
{
    displayProperty(m_function ? *m_function : Spectrane::ColorMatchingFunction(), true);
}

// No function and a held function without content both count as empty.
bool ColorMatchingFunctionProperty::isEmpty() const
{
    return !m_function || m_function->isEmpty();
}

QString ColorMatchingFunctionProperty::valueText() const
{
    return m_value->text();
}

QString ColorMatchingFunctionProperty::valueToolTip() const
{
    return m_value->toolTip();
}

bool ColorMatchingFunctionProperty::isClearButtonShown() const
{
    // Asks whether the button would show if the panel did, so the answer also holds while the
    // panel itself is hidden.
    return m_clear->isVisibleTo(this);
}

// A change is reported only if something was held, so clearing twice signals once. The buttons are
// set last, after whatever the change notification did to them.
void ColorMatchingFunctionProperty::clearProperty()
{
    if (m_function) {
        m_function.reset();
        setChanged();
    }
    m_clear->hide();
    m_edit->show();
}

void ColorMatchingFunctionProperty::editProperty()
{
    Utils::FileChooserRequest files;
    // Any name is taken; one that is no readable file is refused with a reason.
    files.kind = Utils::FileChooserRequest::OpenName;
    files.flags = Qt::Sheet;
    files.filter = tr("Comma Separated Values (*.csv *.txt)");
    files.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The choice comes back through the callback, and nothing after this call depends on it. An
    // empty list means that no file was chosen and leaves the property as it is.
    Utils::dialogSeam().openFileChooser(this, files, [this](QStringList const &chosen) {
        if (!chosen.isEmpty())
            loadCMFFromFile(chosen.first());
    });
}

// A file that cannot be read, is too large for a colour-matching function
// or does not give three valid spectra is refused, and the user is told
// why; the held function stays.
bool ColorMatchingFunctionProperty::loadCMFFromFile(QString const &path)
{
    bool ok = true;
    QString reason;
    Spectrane::ColorMatchingFunction const function
        = Spectrane::ColorMatchingFunction::fromFile(path, QLatin1Char(','), &ok, &reason);
    // Both tests are needed: ok reports on the reading, isValid() on the function that came out of
    // it. The message gives the reader's reason if there is one and a general sentence otherwise.
    if (!ok || !function.isValid()) {
        QString const shown = QDir::toNativeSeparators(path);
        Utils::tell(this, QMessageBox::Warning, tr("Colour-Matching Function"),
                    reason.isEmpty()
                        ? tr("%1 holds no colour-matching function this program reads.").arg(shown)
                        : tr("%1 could not be read: %2").arg(shown, reason));
        return false;
    }
    m_function = Spectrane::ColorMatchingFunctionPtr::create(function);
    setChanged();
    return true;
}

void ColorMatchingFunctionProperty::selectCMFFromFile()
{
    editProperty();
}

// Does nothing without a meter manager or an open selected meter. The page is read after the
// dialog has returned, so it may be deleted only once the choice has been taken.
void ColorMatchingFunctionProperty::selectCMFFromMeter()
{
    if (!m_meterManager)
        return;
    Meter::MeterPtr const meter = m_meterManager->selectedMeter();
    if (!meter || !meter->isOpen())
        return;
    auto *page = new CMFMeterSetup(this);
    page->setMeter(meter);
    bool const accepted = Pexaro::workspaceComponents().runMeterSetupDialog(
        application(), page,
        tr("%1 CMF Selection").arg(colorMatchingFunctionPropertyText(meter->model())), this);
    if (accepted) {
        Spectrane::ColorMatchingFunctionPtr const chosen = page->colorMatchingFunction();
        // The page wraps each function in a new pointer, so choosing the same function again is
        // reported as a change. Accepting with nothing chosen yields null, which empties a
        // property that held a function.
        if (chosen != m_function) {
            m_function = chosen;
            setChanged();
        }
    }
    delete page;
}

void ColorMatchingFunctionProperty::aboutToShowOptionsMenu()
{
    Colorimeter::IColorimeter *colorimeter = nullptr;
    Meter::MeterPtr meter;
    if (m_meterManager) {
        meter = m_meterManager->selectedMeter();
        colorimeter = colorimeterOf(meter);
    }
    // True only for a selected meter that is a colorimeter and open; the calls through the pointer
    // below rely on this test coming first.
    bool const open = colorimeter && colorimeter->isOpen();
    if (open)
        m_meterAction->setText(
            tr("Select from meter (%1 - %2)...")
                .arg(colorMatchingFunctionPropertyText(colorimeter->model()),
                     colorMatchingFunctionPropertyText(colorimeter->serialNumber())));
    else
        m_meterAction->setText(tr("Select CMF from selected meter..."));
    m_meterAction->setEnabled(open && colorimeter->supportsUserColorMatchingFunctions());
    // Follows the pointer rather than isEmpty(), so a held function without content can still be
    // cleared.
    m_clearAction->setEnabled(!m_function.isNull());
}

void ColorMatchingFunctionProperty::onChanged()
{
    // The button is touched only under the mouse, so a change made elsewhere does not make it
    // appear on a panel nobody points at.
    displayProperty();
    if (underMouse())
        m_clear->setVisible(!isEmpty());
}

void ColorMatchingFunctionProperty::enterEvent(QEvent *event)
{
    if (!isEmpty())
        m_clear->show();
    PropertyWidget::enterEvent(event);
}

void ColorMatchingFunctionProperty::leaveEvent(QEvent *event)
{
    m_clear->hide();
    PropertyWidget::leaveEvent(event);
}

// Any drag with URLs may enter; dragMoveEvent() then narrows this to a single txt or csv file. Two
// files are therefore accepted here and ignored on every move.
void ColorMatchingFunctionProperty::dragEnterEvent(QDragEnterEvent *event)
{
    bool fileAccepted = false;
    if (canAcceptDrop(event->mimeData(), fileAccepted))
        event->acceptProposedAction();
}

void ColorMatchingFunctionProperty::dragMoveEvent(QDragMoveEvent *event)
{
    bool fileAccepted = false;
    if (canAcceptDrop(event->mimeData(), fileAccepted) && fileAccepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColorMatchingFunctionProperty::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Draws the held function again, in case a preview was on display.
    colorMatchingfunctionRejected();
    PropertyWidget::dragLeaveEvent(event);
}

// Only the number of URLs is checked here, and loadCMFFromFile() decides whether the content is
// usable. The drop is accepted before the file is read, so a refused file is reported by its
// message and not by the drop result.
void ColorMatchingFunctionProperty::dropEvent(QDropEvent *event)
{
    QMimeData const *data = event->mimeData();
    if (!data || !data->hasUrls() || localFiles(data).size() != 1) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    loadCMFFromFile(localFiles(data).first());
}

CMFMeterSetup::CMFMeterSetup(QWidget *parent)
    : Application::MeterSetupWidget(parent)
    , ui(new Ui_CMFMeterSetup)
{
    ui->setupUi(this);
    // Stays disabled until displaySetup() finds an open colorimeter.
    setEnabled(false);
}

CMFMeterSetup::~CMFMeterSetup() = default;

bool CMFMeterSetup::apply()
{
    return false;
}

bool CMFMeterSetup::reset()
{
    return false;
}

Spectrane::ColorMatchingFunctionPtr CMFMeterSetup::colorMatchingFunction() const
{
    // The index is negative when the list has no current row, as after a meter without valid
    // functions.
    if (ui->comboBoxMeterCMF->currentIndex() < 0)
        return Spectrane::ColorMatchingFunctionPtr();
    QVariant const data = ui->comboBoxMeterCMF->currentData(Qt::UserRole);
    if (!data.canConvert<Spectrane::ColorMatchingFunctionPtr>())
        return Spectrane::ColorMatchingFunctionPtr();
    return data.value<Spectrane::ColorMatchingFunctionPtr>();
}

// When the meter goes away the page is left as it stands.
void CMFMeterSetup::meterChanged(bool hasMeter)
{
    if (hasMeter)
        displaySetup();
}

// Refills the page from scratch, so it may be called repeatedly. Without an open colorimeter the
// page is only disabled and its old contents stay.
void CMFMeterSetup::displaySetup()
{
    auto *colorimeter = colorimeterOf(meter());
    if (!colorimeter || !colorimeter->isOpen()) {
        setEnabled(false);
        return;
    }
    QString const version = colorimeter->version(0);
    if (!version.isEmpty()) {
        ui->labelVersionNumber->setText(version);
        ui->labelVersion->setText(tr("Version:"));
    } else {
        ui->labelVersionNumber->clear();
        ui->labelVersion->clear();
    }
    // Holds back the combo box's signals until the function returns, so clearing and refilling do
    // not look like choices.
    QSignalBlocker const blocker(ui->comboBoxMeterCMF);
    ui->comboBoxMeterCMF->clear();
    for (Spectrane::ColorMatchingFunction const &function :
         colorimeter->userColorMatchingFunctions()) {
        if (!function.isValid())
            continue;
        // Each row carries its own copy under Qt::UserRole, where colorMatchingFunction() looks
        // for it. The first row added becomes current, so accepting the dialog untouched takes
        // that one. Of three functions with one invalid, two rows appear.
        ui->comboBoxMeterCMF->addItem(
            function.name(),
            QVariant::fromValue(Spectrane::ColorMatchingFunctionPtr::create(function)));
    }
    // Only the list is disabled when there is nothing to choose; the page stays enabled and still
    // shows the version.
    ui->comboBoxMeterCMF->setEnabled(ui->comboBoxMeterCMF->count() > 0);
    setEnabled(true);
}

NavigationWidget::NavigationWidget(QWidget *parent)
    : QWidget(parent)
{ }

/*
 * Leads through six pages, an introduction, one page for each of red, green, blue and white, and a
 * summary, and turns the entries into a colour profile. The number fields of the channel pages are
 * the common store: typing and capturing both write there, and the summary and colorProfile() read
 * from there. The wizard passes its meter on to the channel pages through meterChanged. A capture
 * runs as a job off the window's thread, and until its callback has run the capturing flag blocks
 * paging, finishing and closing.
 */
#include "colorprofilewizard.h"

#include "metersetupdialog.h"
#include "ui_colorprofilecolorpage.h"
#include "ui_colorprofilefinalpage.h"
#include "ui_colorprofileinfopage.h"

#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>
#include <corvane/activities/devicejobs.h>
#include <corvane/devices/metermanager.h>
#include <corvane/devices/metersetupwidget.h>
#include <corvane/shell/iapplication.h>
#include <meter/meterstatus.h>
#include <numbers/typednumber.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>
#include <utils/widgets/steadywizard.h>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace Pexaro {

namespace {

// The number typed on the wizard's page of a channel (0 red to 3 white) in
// its value field `index`; 0 while the field refuses it.
double channelNumber(QWizard const *wizard, int channel, int index)
{
    // Page 0 is the introduction, so channel 3, white, is looked up as page 4. A null wizard or a
    // page of another type gives 0.
    auto const *page
        = wizard ? qobject_cast<ColorProfileColorPage const *>(wizard->page(channel + 1)) : nullptr;
    return page ? page->value(index) : 0.0;
}

// Indexed by the channel type and used in the wizard field names, so the order has to match
// ColorChannelType.
QString const channelLetters[4]
    = { QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("W") };

} // namespace

namespace Internal {

// The page pointers are null until the constructor has filled them, which is why the loops over
// colors test each one. The meter pointer is not owned; it points into the object that meter()
// holds.
class ColorProfileWizardPrivate
{
public:
    Application::IApplication *application = nullptr;
    Application::MeterManager *meters = nullptr;
    ColorProfileInfoPage *info = nullptr;
    ColorProfileColorPage *colors[4] = {};
    ColorProfileFinalPage *final = nullptr;
    Colorimeter::IColorimeter *meter = nullptr;
};

} // namespace Internal

// ---------------------------------------------------------------------------

ColorProfileWizard::ColorProfileWizard(Application::IApplication *application, QWidget *parent,
                                       Qt::WindowFlags flags)
    : QWizard(parent, flags)
    , d(new Internal::ColorProfileWizardPrivate)
{
    setObjectName(QStringLiteral("ColorProfileWizard"));
    Utils::SteadyWizard::keep(this);
    setWizardStyle(QWizard::ClassicStyle);
    // IndependentPages keeps the entries when the user goes back; otherwise QWizard would reset a
    // page's fields on Back. setOptions replaces the whole set of options, so it has to come
    // before setOption, which adds one.
    setOptions(QWizard::IndependentPages);
    setOption(QWizard::NoBackButtonOnStartPage);
    setWindowTitle(tr("Color Profile Wizard"));
    d->application = application;
    d->meters = application ? application->meterManager() : nullptr;
    d->info = new ColorProfileInfoPage(this);
    for (int channel = 0; channel < 4; ++channel)
        d->colors[channel]
            = new ColorProfileColorPage(ColorProfileColorPage::ColorChannelType(channel), this);
    d->final = new ColorProfileFinalPage(this);
    setPage(0, d->info);
    // The ids are fixed by the pages' nextId: the introduction returns 1, and a channel page
    // returns its type plus 2, which makes white, type 3, lead to page 5.
    for (int channel = 0; channel < 4; ++channel)
        setPage(channel + 1, d->colors[channel]);
    setPage(5, d->final);
    setStartId(0);
}

ColorProfileWizard::~ColorProfileWizard()
{
    // Lets go of the meter in the destructor body, while d and the pages still exist, because
    // meterChanged works on both.
    setMeter(Meter::MeterPtr());
}

Spectrane::ColorProfile ColorProfileWizard::colorProfile() const
{
    Spectrane::ColorProfile profile;
    profile.setName(field(QStringLiteral("Name")).toString());
    // A primary counts by its chromaticity alone, so its luminance is set to 1. Red typed as x
    // 0.64 and y 0.33 becomes Yxy (1, 0.64, 0.33); white below uses its own first field as Y.
    auto primary = [this](int channel) {
        return Spectrane::Tristimulus::fromYxy(1.0, channelNumber(this, channel, 1),
                                               channelNumber(this, channel, 2));
    };
    profile.setRed(primary(0));
    profile.setGreen(primary(1));
    profile.setBlue(primary(2));
    profile.setWhite(Spectrane::Tristimulus::fromYxy(
        channelNumber(this, 3, 0), channelNumber(this, 3, 1), channelNumber(this, 3, 2)));
    // An unfinished gamma entry (empty, below 1) gives the neutral exponent
    // rather than a power law that divides by zero.
    double gamma = d->final->gamma();
    // A gamma of 2.2 passes unchanged, and an empty field reads as 0.0 and becomes 1.0. The
    // isfinite test is needed for infinity and for NaN, which the comparison with 1.0 would let
    // through.
    if (!std::isfinite(gamma) || gamma < 1.0)
        gamma = 1.0;
    profile.setGamma(gamma);
    // For a combo box the wizard field holds the current index, not the item data, so the order of
    // the items on the final page has to match the Companding enum.
    profile.setCompanding(
        Spectrane::ColorProfile::Companding(field(QStringLiteral("Companding")).toInt()));
    return profile;
}

Colorimeter::IColorimeter *ColorProfileWizard::measurementMeter()
{
    return d->meter;
}

void ColorProfileWizard::showSetup()
{
    Meter::MeterPtr const held = meter();
    if (!d->application || !d->meters || !held)
        return;
    // Setup pages are made by meter model; when the manager returns none, no dialog opens.
    Application::MeterSetupWidget *page = d->meters->createSetupWidget(held->model(), nullptr);
    if (!page)
        return;
    page->setMeter(held);
    auto *dialog = new MeterSetupDialog(d->application, page, this, Qt::WindowTitleHint);
    // No pointer to the dialog is kept here, so it deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("%1 Setup").arg(QString::fromLatin1(held->model())));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setModal(true);
    Utils::dialogSeam().openDialog(dialog);
}

void ColorProfileWizard::meterChanged(bool attached)
{
    Meter::MeterPtr const held = meter();
    // A held meter that is not a colorimeter leaves this null, just like a detached one. It has to
    // be set before the loop, because each page's meterChanged calls back into measurementMeter()
    // for it.
    d->meter = attached && held ? qobject_cast<Colorimeter::IColorimeter *>(held.data()) : nullptr;
    for (ColorProfileColorPage *page : d->colors)
        if (page)
            page->meterChanged();
}

bool ColorProfileWizard::isCapturing() const
{
    for (ColorProfileColorPage *page : d->colors)
        if (page && page->isCapturing())
            return true;
    return false;
}

void ColorProfileWizard::accept()
{
    // A capturing page returns -1 from nextId, which QWizard takes for a last page, so finishing
    // has to be refused here as well. The request is dropped, not kept for later.
    if (isCapturing())
        return;
    QDialog::accept();
}

// The capture's meter waits inside this window's event loop: the window
// stays until the capture has ended or was aborted.
void ColorProfileWizard::reject()
{
    if (isCapturing())
        return;
    QWizard::reject();
}

void ColorProfileWizard::closeEvent(QCloseEvent *event)
{
    if (isCapturing()) {
        // A close event starts out accepted, so returning without ignore() would let the window
        // close.
        event->ignore();
        return;
    }
    QWizard::closeEvent(event);
}

void ColorProfileWizard::keyPressEvent(QKeyEvent *event)
{
    // QDialog answers Escape with reject(). Swallowing the key here keeps an Escape meant to abort
    // a capture from throwing away the entries.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWizard::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

ColorProfileInfoPage::ColorProfileInfoPage(QWidget *parent)
    : QWizardPage(parent)
{
    ::Ui::ColorProfileInfoPage form;
    // setupUi creates the widgets as children of the page, so the form itself may be a local that
    // ends with the constructor.
    form.setupUi(this);
}

bool ColorProfileInfoPage::isComplete() const
{
    return true;
}

int ColorProfileInfoPage::nextId() const
{
    return 1;
}

void ColorProfileInfoPage::initializePage() { }

// ---------------------------------------------------------------------------

struct ColorProfileColorPage::Private
{
    ColorChannelType type = Red;
    QColor color;
    ColorProfileDataType dataType = Yxy;
    bool capturing = false;
    Spectrane::Tristimulus tristimulus;
    Colorimeter::IColorimeter *meter = nullptr;
    // The capture, off the window's thread.
    Application::DeviceJobs *jobs = nullptr;
    Utils::TypedFieldValidator *v4 = nullptr;
    Utils::TypedFieldValidator *v10 = nullptr;

    QFrame *patch = nullptr;
    QComboBox *colorSpace = nullptr;
    QLabel *labels[3] = {};
    QLineEdit *values[3] = {};
    QToolButton *capture = nullptr;
    QToolButton *abort = nullptr;
    QToolButton *setup = nullptr;
};

ColorProfileColorPage::ColorProfileColorPage(ColorChannelType type, QWidget *parent)
    : QWizardPage(parent)
    , d(new Private)
{
    // Initialised once, by the first page built, so later pages reuse the same translated texts.
    // Both tables are indexed by the channel type.
    static QString const titles[4]
        = { tr("Red Channel"), tr("Green Channel"), tr("Blue Channel"), tr("Target White") };
    static Qt::GlobalColor const colors[4] = { Qt::red, Qt::green, Qt::blue, Qt::white };
    d->type = type;
    d->color = QColor(colors[type]);
    d->jobs = new Application::DeviceJobs(this);
    // Typed numbers stay as typed and are taken only as the number they read
    // whole, in single precision; anything else is refused under the field.
    using Limits = Utils::TypedFieldValidator::Limits;
    d->v4 = Utils::TypedFieldValidator::number(Limits::chromaticity(), this);
    d->v10 = Utils::TypedFieldValidator::number(Limits::luminance(), this);
    d->v10->setDecimals(10);
    ::Ui::ColorProfileColorPage form;
    form.setupUi(this);
    setObjectName(QStringLiteral("ColorProfileColorPage%1").arg(int(type)));
    d->patch = form.frameColorPatch;
    QPalette palette = d->patch->palette();
    palette.setBrush(QPalette::All, QPalette::Window, d->color);
    d->patch->setPalette(palette);
    // Without this the frame would not paint the Window brush of its palette and the patch would
    // not show the channel's colour.
    d->patch->setAutoFillBackground(true);
    form.labelCountdown->hide();
    d->colorSpace = form.comboBoxColorSpace;
    // The box is hidden and none of its signals is connected here, so after construction the
    // colour space changes through setDataType or a direct call of colorSpaceChanged.
    d->colorSpace->hide();
    d->labels[0] = form.labelValue1;
    d->labels[1] = form.labelValue2;
    d->labels[2] = form.labelValue3;
    d->values[0] = form.lineEditValue1;
    d->values[1] = form.lineEditValue2;
    d->values[2] = form.lineEditValue3;
    d->capture = form.toolButtonCapture;
    d->abort = form.toolButtonAbort;
    d->setup = form.toolButtonSetup;
    form.checkBoxFullScreen->hide();
    form.comboBoxScreens->hide();

    setTitle(titles[type]);
    setSubTitle(tr("Capture or enter the %1 Point").arg(titles[type]));
    // Red registers ValueR1, ValueR2 and ValueR3. The star marks a field as mandatory, but
    // isComplete replaces QWizardPage's own check, which would hold a primary back because its
    // first field stays empty.
    for (int i = 0; i < 3; ++i)
        registerField(QStringLiteral("Value%1%2*").arg(channelLetters[type]).arg(i + 1),
                      d->values[i]);
    d->values[0]->setPlaceholderText(Numbers::TypedNumber::numberText(1.0, 'f', 2));
    d->values[1]->setPlaceholderText(Numbers::TypedNumber::numberText(0.0, 'f', 4));
    d->values[2]->setPlaceholderText(Numbers::TypedNumber::numberText(0.0, 'f', 4));
    for (QLineEdit *value : d->values)
        connect(value, &QLineEdit::editingFinished, this,
                QOverload<>::of(&ColorProfileColorPage::tristimulusChanged));
    // Queued, so the button has finished handling its click before onCapture disables it. A second
    // click may already be waiting by then, which the capturing test in onCapture catches.
    connect(d->capture, &QToolButton::clicked, this, &ColorProfileColorPage::onCapture,
            Qt::QueuedConnection);
    connect(d->abort, &QToolButton::clicked, this, &ColorProfileColorPage::onAbort);
    connect(d->setup, &QToolButton::clicked, this, &ColorProfileColorPage::onSetup);
    // Sets the first labels, attaches the checks to the fields and switches off a primary's
    // luminance, so it needs the label and value pointers filled above.
    colorSpaceChanged(1);
}

ColorProfileColorPage::~ColorProfileColorPage() = default;

void ColorProfileColorPage::colorSpaceChanged(int index)
{
    // An index outside the range falls back to Yxy, in step with the default branch of the switch.
    d->dataType = index >= XYZ && index <= Yupvp ? ColorProfileDataType(index) : Yxy;
    QStringList labels;
    switch (index) {
    case XYZ:
        labels = QStringList { tr("X:"), tr("Y:"), tr("Z:") };
        break;
    case Yuv:
        labels = QStringList { tr("Y:"), tr("u:"), tr("v:") };
        break;
    case Yupvp:
        labels = QStringList { tr("Y:"), tr("u':"), tr("v':") };
        break;
    default:
        labels = QStringList { tr("Y:"), tr("x:"), tr("y:") };
        break;
    }
    for (int i = 0; i < 3; ++i) {
        d->labels[i]->setText(labels.at(i));
        // In XYZ the three fields follow the luminance rule; otherwise the first one does and the
        // other two follow the chromaticity rule. UniqueConnection keeps a repeated call from
        // connecting the same field twice.
        connect(Utils::TypedField::check(d->values[i], index == XYZ || i == 0 ? d->v10 : d->v4),
                &Utils::TypedField::acceptedChanged, this, &QWizardPage::completeChanged,
                Qt::UniqueConnection);
    }
    if (index == XYZ || d->type == White) {
        d->values[0]->setEnabled(true);
    } else {
        // A primary's luminance is not part of the profile.
        d->values[0]->clear();
        d->values[0]->setEnabled(false);
    }
}

void ColorProfileColorPage::initializePage()
{
    if (QWizard *w = wizard())
        if (QWidget *side = w->sideWidget())
            side->setStyleSheet(QStringLiteral("background-color:%1").arg(d->color.name()));
}

bool ColorProfileColorPage::isComplete() const
{
    // While a capture runs the page counts as incomplete, whatever its fields hold, because their
    // numbers may be about to be replaced.
    if (d->capturing || !Utils::TypedField::allAccepted(this))
        return false;
    double const a = value(0);
    double const b = value(1);
    double const c = value(2);
    // A number too large for single precision reads as infinite and would
    // turn into an empty colour.
    if (!std::isfinite(b) || !std::isfinite(c) || (d->type == White && !std::isfinite(a)))
        return false;
    // Zero stands for a missing or refused number, as value() returns it for both. White needs
    // three, such as 100, 0.3127 and 0.329; a primary needs x and y, so 0.64 with an empty y is
    // incomplete. A zero y would also be a divisor in the conversion from Yxy.
    if (d->type == White)
        return a != 0.0 && b != 0.0 && c != 0.0;
    return b != 0.0 && c != 0.0;
}

double ColorProfileColorPage::value(int index) const
{
    return Utils::TypedFieldValidator::numberOf(d->values[index], 0.0);
}

int ColorProfileColorPage::nextId() const
{
    // With -1 there is no page to go to, so QWizard cannot page on during a measurement. Otherwise
    // red, type 0, leads to page 2 and white, type 3, to page 5.
    if (d->capturing)
        return -1;
    return int(d->type) + 2;
}

ColorProfileColorPage::ColorChannelType ColorProfileColorPage::colorChannelType() const
{
    return d->type;
}

ColorProfileColorPage::ColorProfileDataType ColorProfileColorPage::dataType() const
{
    return d->dataType;
}

void ColorProfileColorPage::setDataType(ColorProfileDataType type)
{
    if (type != d->dataType)
        colorSpaceChanged(int(type));
}

Spectrane::Tristimulus ColorProfileColorPage::tristimulus() const
{
    return d->tristimulus;
}

void ColorProfileColorPage::setTristimulus(Spectrane::Tristimulus const &tristimulus)
{
    if (tristimulus != d->tristimulus)
        d->tristimulus = tristimulus;
}

bool ColorProfileColorPage::isCapturing() const
{
    return d->capturing;
}

Colorimeter::IColorimeter *ColorProfileColorPage::measurementMeter() const
{
    auto *owner = qobject_cast<ColorProfileWizard *>(wizard());
    return owner ? owner->measurementMeter() : nullptr;
}

void ColorProfileColorPage::meterChanged()
{
    // Fetched again from the wizard on each change, so the pointer does not outlast the wizard's
    // own. The open state is read just here, so a meter opened later needs another call before
    // Capture becomes available.
    d->meter = measurementMeter();
    bool const usable = d->meter && d->meter->isOpen();
    d->capture->setEnabled(usable);
    d->setup->setEnabled(usable);
    d->abort->setEnabled(false);
}

// Acts on the buttons directly, past QWizard's own logic, so enabling them has to be followed by
// completeChanged to let the wizard work out their proper state again.
void ColorProfileColorPage::setWizardButtonsEnabled(bool enabled)
{
    if (QWizard *w = wizard())
        for (QWizard::WizardButton which :
             { QWizard::NextButton, QWizard::BackButton, QWizard::CancelButton })
            if (QAbstractButton *button = w->button(which))
                button->setEnabled(enabled);
}

void ColorProfileColorPage::onCapture()
{
    auto *owner = qobject_cast<ColorProfileWizard *>(wizard());
    Meter::MeterPtr const held = owner ? owner->meter() : Meter::MeterPtr();
    // Stops a second queued click, a page without a colorimeter, and a wizard whose held meter is
    // no longer the one this page was told about.
    if (d->capturing || !d->meter || held.data() != d->meter)
        return;
    d->capturing = true;
    d->capture->setEnabled(false);
    d->setup->setEnabled(false);
    d->abort->setEnabled(true);
    setWizardButtonsEnabled(false);
    // The measurement runs off the window's thread: the page answers (Abort,
    // Escape) while the meter measures.
    d->jobs->run(
        held, [held] { return held->measure(); },
        [this, held](bool measured) {
            d->capture->setEnabled(true);
            d->setup->setEnabled(true);
            d->abort->setEnabled(false);
            // Has to be cleared before completeChanged goes out, since isComplete and nextId would
            // still see a running capture. That signal then disables Next again if the fields are
            // not sufficient.
            d->capturing = false;
            setWizardButtonsEnabled(true);
            showCapture(*held, measured);
            emit completeChanged();
        });
}

void ColorProfileColorPage::showCapture(Meter::IMeter &meter, bool measured)
{
    if (!measured) {
        Meter::MeterStatus const status = meter.lastStatus();
        // A failed measurement leaves the fields as they were. A message appears for an error
        // status; with any other status the page just becomes usable again.
        if (status.type() == Meter::MeterStatus::Error)
            Utils::tell(this, QMessageBox::Critical, tr("Error"), status.toString());
        return;
    }
    Meter::IReadingPtr const reading = meter.reading();
    auto const *values = dynamic_cast<Colorimeter::ITristimulusReading const *>(reading.data());
    // A reading that carries no tristimulus is passed over and the old numbers stay.
    if (!values)
        return;
    Spectrane::Tristimulus const t = values->tristimulus(Spectrane::ColorMatchingFunctionType(0));
    QPointF const xy = t.CIExy();
    // A white Y of 100.1234 is written as 100.123 and an x of 0.31271 as 0.3127. colorProfile()
    // reads these rounded texts, while setTristimulus keeps the unrounded colour. setText sends no
    // editingFinished, so the callback in onCapture reports the change.
    d->values[0]->setText(Numbers::TypedNumber::numberText(d->type == White ? t.Y() : 1.0, 'g', 6));
    d->values[1]->setText(Numbers::TypedNumber::numberText(xy.x(), 'f', 4));
    d->values[2]->setText(Numbers::TypedNumber::numberText(xy.y(), 'f', 4));
    setTristimulus(t);
}

void ColorProfileColorPage::onAbort()
{
    // Just asks the meter to stop; the flag and the buttons are reset by the callback in onCapture
    // once measure() has returned. abort() is called from the window's thread while measure() runs
    // in another, so the meter has to allow that.
    if (d->capturing && d->meter)
        d->meter->abort();
}

void ColorProfileColorPage::onSetup()
{
    if (auto *owner = qobject_cast<ColorProfileWizard *>(wizard()))
        owner->showSetup();
}

void ColorProfileColorPage::tristimulusChanged()
{
    emit completeChanged();
}

void ColorProfileColorPage::tristimulusChanged(QString const &)
{
    emit completeChanged();
}

void ColorProfileColorPage::keyPressEvent(QKeyEvent *event)
{
    // Without a running capture onAbort does nothing. The key is accepted in both cases and so
    // does not travel on to the wizard.
    if (event->key() == Qt::Key_Escape) {
        onAbort();
        event->accept();
        return;
    }
    QWizardPage::keyPressEvent(event);
}

void ColorProfileColorPage::resizeEvent(QResizeEvent *event)
{
    QWizardPage::resizeEvent(event);
}

void ColorProfileColorPage::showEvent(QShowEvent *) { }

// ---------------------------------------------------------------------------

ColorProfileFinalPage::ColorProfileFinalPage(QWidget *parent)
    : QWizardPage(parent)
{
    ::Ui::ColorProfileFinalPage form;
    form.setupUi(this);
    QLabel *const values[4][2] = { { form.labelRedCIEx, form.labelRedCIEy },
                                   { form.labelGreenCIEx, form.labelGreenCIEy },
                                   { form.labelBlueCIEx, form.labelBlueCIEy },
                                   { form.labelWhiteCIEx, form.labelWhiteCIEy } };
    // The form ends with the constructor, so the labels that showEvent fills are kept in the
    // members.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            m_values[row][column] = values[row][column];
    m_whiteY = form.labelWhiteY;
    m_name = form.lineEditName;
    m_companding = form.comboBoxCompanding;
    // Item data and index have to stay equal: compandingChanged looks at the data, while
    // colorProfile() casts the index held by the wizard field.
    m_companding->addItem(tr("None"), 0);
    m_companding->addItem(tr("Gamma"), 1);
    m_companding->addItem(tr("sRGB"), 2);
    m_companding->setCurrentIndex(0);
    m_gamma = form.lineEditGamma;
    QString const one = Numbers::TypedNumber::numberText(1.0, 'f', 1);
    m_gamma->setText(one);
    m_gamma->setPlaceholderText(one);
    auto *gammaRule
        = Utils::TypedFieldValidator::number(1.0, std::numeric_limits<double>::infinity(), this);
    gammaRule->setDecimals(5);
    gammaRule->setSinglePrecision(true);
    connect(Utils::TypedField::check(m_gamma, gammaRule), &Utils::TypedField::acceptedChanged, this,
            &QWizardPage::completeChanged);
    // Matches the starting choice, None; compandingChanged shows the field when Gamma is picked.
    m_gamma->hide();

    // The stars would make QWizardPage ask for values that differ from the initial ones. As
    // isComplete is replaced, companding None and gamma 1.0 can stay untouched and the page still
    // finishes.
    registerField(QStringLiteral("Name*"), m_name);
    registerField(QStringLiteral("Companding*"), m_companding);
    registerField(QStringLiteral("Gamma*"), m_gamma);
    connect(m_name, &QLineEdit::editingFinished, this, &ColorProfileFinalPage::nameChanged);
    connect(m_companding, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ColorProfileFinalPage::compandingChanged);
    connect(m_gamma, &QLineEdit::editingFinished, this, &ColorProfileFinalPage::gammaChanged);
}

ColorProfileFinalPage::~ColorProfileFinalPage() = default;

void ColorProfileFinalPage::showEvent(QShowEvent *event)
{
    QWizardPage::showEvent(event);
    QWizard const *w = wizard();
    // Filled on each show rather than in initializePage, which QWizard calls just once per page
    // with IndependentPages, so corrections made after going back appear. Column plus 1 skips the
    // luminance: row 3, column 0 is white's x, and white's Y follows separately.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            m_values[row][column]->setText(
                Numbers::TypedNumber::numberText(channelNumber(w, row, column + 1), 'f', 4));
    m_whiteY->setText(Numbers::TypedNumber::numberText(channelNumber(w, 3, 0), 'g', 6));
}

// A name of blanks would make a profile the list shows without a name.
bool ColorProfileFinalPage::isComplete() const
{
    return !m_name->text().trimmed().isEmpty() && Utils::TypedField::allAccepted(this);
}

double ColorProfileFinalPage::gamma() const
{
    // An empty or refused entry reads as 0.0, which colorProfile() raises to 1.0.
    return Utils::TypedFieldValidator::numberOf(m_gamma, 0.0);
}

int ColorProfileFinalPage::nextId() const
{
    // Tells QWizard that this is the last page, so it offers Finish.
    return -1;
}

void ColorProfileFinalPage::nameChanged()
{
    emit completeChanged();
}

void ColorProfileFinalPage::gammaChanged()
{
    emit completeChanged();
}

void ColorProfileFinalPage::compandingChanged(int index)
{
    // The index is -1 when the box has no current item; the field is hidden then too.
    m_gamma->setVisible(index >= 0 && m_companding->itemData(index).toInt() == 1);
    emit completeChanged();
}

} // namespace Pexaro

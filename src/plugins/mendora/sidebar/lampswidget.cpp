#include "lampswidget.h"

#include "addlightsourcedialog.h"
#include "lampdatalistwidget.h"

#include <sondrel/sidebarstyle.h>

#include <corvane/iapplication.h>
#include <corvane/lampmanager.h>
#include <corvane/lightsourcemanager.h>
#include <utils/toolbarspacer.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

namespace {

QString lampsTextUpToZero(QByteArray const &bytes)
{
    int const zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

// Only a regular spectral file of a few megabytes at most is read; why
// another is refused goes to *reason.
Spectrane::Spectrum lampsReadSpectrum(QString const &path, QString &name, QString *reason = nullptr)
{
    return Spectrane::Spectrum::fromFile(path, name, reason);
}

} // namespace

class LampListWidgetPrivate
{
public:
    QPointer<Application::LampManager> manager;
    LampReadingStandardModel *model = nullptr;
    LampListDelegate *delegate = nullptr;
    LampDataList *view = nullptr;
    QVBoxLayout *layout = nullptr;
};

class LampsWidgetPrivate
{
public:
    Application::IApplication *application = nullptr;
    QPointer<Application::LampManager> lampManager;
    QAction *add = nullptr;
    QAction *remove = nullptr;
    LampListWidget *list = nullptr;
    QVBoxLayout *layout = nullptr;
};

LampReadingStandardModel::LampReadingStandardModel(LampListWidget *owner)
    : Application::ReadingStandardModel(owner)
    , m_owner(owner)
{ }

void LampReadingStandardModel::updateDropItem(int, QVariant const &reading)
{
    Meter::IReadingPtr const value = reading.value<Meter::IReadingPtr>();
    if (value && m_owner)
        m_owner->addReading(value);
}

LampListDelegate::LampListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

void LampListDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                             QModelIndex const &index) const
{
    QStyleOptionViewItem opt(option);
    bool const disabled = index.data(LampListWidget::DisabledRole).toBool();
    if (disabled)
        opt.state &= ~QStyle::State_Enabled;
    QStyledItemDelegate::paint(painter, opt, index);
    painter->save();
    QFont title = opt.font;
    title.setWeight(75);
    QFont small = opt.font;
    small.setWeight(qMax(0, opt.font.weight() - 2));
    if (m_showIcon) {
        QIcon const icon = index.data(LampListWidget::IconRole).value<QIcon>();
        QSize const size = icon.actualSize(opt.decorationSize, QIcon::Normal, QIcon::Off);
        painter->drawPixmap(opt.rect.left() + size.width() / 2 + 2,
                            opt.rect.top() + size.height() / 2 + 6, icon.pixmap(size));
    }
    bool const selected = opt.state & QStyle::State_Selected;
    QColor colour = selected
        ? (disabled ? QColor(Qt::lightGray) : opt.palette.color(QPalette::HighlightedText))
        : (disabled ? QColor(Qt::darkGray) : opt.palette.color(QPalette::Text));
    painter->setPen(colour);
    painter->setFont(title);
    painter->drawText(QPoint(43, opt.rect.top() + 2 + QFontMetrics(title).ascent()),
                      QStringLiteral("%1. %2")
                          .arg(index.row() + 1)
                          .arg(index.data(LampListWidget::TitleRole).toString()));
    QTextDocument document;
    document.setHtml(index.data(LampListWidget::DescriptionRole).toString().trimmed());
    QFontMetrics const metrics(small);
    QPoint const origin(43, opt.rect.top() + metrics.ascent() + metrics.height() - 12);
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    QRect const textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    painter->translate(origin);
    painter->setClipRect(QRect(QPoint(0, 0), textRect.bottomRight() - origin));
    QAbstractTextDocumentLayout::PaintContext context;
    for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        context.palette.setColor(g, QPalette::Text, QColor(Qt::lightGray));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize LampListDelegate::sizeHint(QStyleOptionViewItem const &option, QModelIndex const &) const
{
    return QSize(option.rect.width(), qMax(32, 2 * QFontMetrics(option.font).height()) + 10);
}

} // namespace Internal

LampListWidget::LampListWidget(Application::LampManager *manager, QWidget *parent)
    : QWidget(parent)
    , d(new Internal::LampListWidgetPrivate)
{
    d->manager = manager;
    d->delegate = new Internal::LampListDelegate(this);
    d->delegate->setShowIcon(true);
    d->view = new Internal::LampDataList(this);
    d->view->setObjectName(QStringLiteral("LampListView"));
    d->view->setWindowTitle(tr("Lamps"));
    d->view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view->setFrameShape(QFrame::NoFrame);
    d->view->setUniformItemSizes(true);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    Sondrel::Internal::applySidebarListStyle(d->view);
    d->view->setItemDelegate(d->delegate);
    d->view->setDragEnabled(true);
    d->view->setDragDropMode(QAbstractItemView::DragDrop);
    d->model = new Internal::LampReadingStandardModel(this);
    d->view->setModel(d->model);
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->addWidget(d->view);
    connect(d->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &LampListWidget::lampsSelectionChanged);
    connect(d->view, &QListView::doubleClicked, this, &LampListWidget::lampItemClicked);
    if (manager) {
        connect(manager, &Application::LampManager::lampAdded, this, &LampListWidget::onLampAdded);
        connect(manager, &Application::LampManager::lampRemoved, this,
                &LampListWidget::onLampRemoved);
        connect(manager, &Application::LampManager::lampOpened, this,
                qOverload<>(&LampListWidget::updateLamps));
        connect(manager, &Application::LampManager::lampClosed, this,
                qOverload<>(&LampListWidget::updateLamps));
    }
    updateLamps();
}

LampListWidget::~LampListWidget() = default;

QString LampListWidget::lampName(Lamp::LampPtr const &lamp)
{
    if (!lamp)
        return QString();
    QString const model = Internal::lampsTextUpToZero(lamp->model());
    QString const serial = Internal::lampsTextUpToZero(lamp->serialNumber());
    return serial.isEmpty() ? model : QStringLiteral("%1 - %2").arg(model, serial);
}

Lamp::LampPtr LampListWidget::selectedLamp() const
{
    QModelIndexList const selected = d->view->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return Lamp::LampPtr();
    return selected.first().data(LampRole).value<Lamp::LampPtr>();
}

void LampListWidget::setSelectedLamp(Lamp::LampPtr const &lamp)
{
    if (!lamp)
        return;
    for (int row = 0; row < d->model->rowCount(); ++row) {
        QModelIndex const index = d->model->index(row, 0);
        if (index.data(LampRole).value<Lamp::LampPtr>() == lamp) {
            d->view->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
}

void LampListWidget::updateLamps()
{
    Lamp::LampPtr const selected = selectedLamp();
    d->model->clear();
    if (d->manager)
        updateLamps(d->manager->lamps());
    setSelectedLamp(selected);
    lampsSelectionChanged(d->view->currentIndex(), QModelIndex());
}

void LampListWidget::updateLamps(QList<Lamp::LampPtr> const &lamps)
{
    for (Lamp::LampPtr const &lamp : lamps) {
        if (!lamp)
            continue;
        // The registry reports only lamps that come open; a row follows its
        // lamp's own connection (its serial number is known once open).
        connect(lamp.data(), &Lamp::ILamp::opened, this, qOverload<>(&LampListWidget::updateLamps),
                Qt::UniqueConnection);
        connect(lamp.data(), &Lamp::ILamp::closed, this, qOverload<>(&LampListWidget::updateLamps),
                Qt::UniqueConnection);
        auto *item = new QStandardItem;
        item->setEditable(false);
        item->setData(QVariant::fromValue(lamp), LampRole);
        item->setData(lampName(lamp), TitleRole);
        item->setData(QIcon(lamp->isOpen() ? QStringLiteral(":/colorimeter/icons/Connected")
                                           : QStringLiteral(":/colorimeter/icons/Disconnected")),
                      IconRole);
        // The description is markup: the lamp's own texts go in escaped.
        QString const provider = lamp->provider().toHtmlEscaped();
        item->setData(lamp->isOpen() ? tr("Connected %1").arg(provider)
                                     : tr("Not connected %1").arg(provider),
                      DescriptionRole);
        item->setData(false, DisabledRole);
        d->model->appendRow(item);
    }
}

void LampListWidget::onLampAdded(Lamp::LampPtr const &)
{
    updateLamps();
}

void LampListWidget::onLampRemoved(Lamp::LampPtr const &)
{
    updateLamps();
}

void LampListWidget::lampsSelectionChanged(QModelIndex const &current, QModelIndex const &)
{
    emit canDelete(current.isValid() && !current.data(DisabledRole).toBool());
}

void LampListWidget::lampItemClicked(QModelIndex const &) { }

void LampListWidget::addReading(Meter::IReadingPtr) { }

void LampListWidget::maybeRemoveLamp()
{
    Lamp::LampPtr const lamp = selectedLamp();
    if (!lamp)
        return;
    QMessageBox *box = Sondrel::Internal::createQuestion(
        this, tr("Remove lamp"),
        tr("Are you sure you want to remove the lamp %1?").arg(lampName(lamp)));
    connect(box, &QMessageBox::finished, this, &LampListWidget::removeLamp);
    box->open();
}

void LampListWidget::removeLamp(int result)
{
    if (result != QMessageBox::Ok || !d->manager)
        return;
    // The lamp the question named: the selected row.
    if (Lamp::LampPtr const lamp = selectedLamp())
        d->manager->removeLamp(lamp);
}

void Ui_AddLampDialog::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("Calibrator__AddLampDialog"));
    dialog->resize(400, 300);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    formLayoutLightSource = new QFormLayout();
    formLayoutLightSource->setObjectName(QStringLiteral("formLayoutLightSource"));
    auto named = [](auto *widget, char const *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    labelName = named(new QLabel(dialog), "labelName");
    lineEditName = named(new QLineEdit(dialog), "lineEditName");
    formLayoutLightSource->addRow(labelName, lineEditName);
    labelType = named(new QLabel(dialog), "labelType");
    comboBoxRadiometricType = named(new QComboBox(dialog), "comboBoxRadiometricType");
    formLayoutLightSource->addRow(labelType, comboBoxRadiometricType);
    labelCalibrationDue = named(new QLabel(dialog), "labelCalibrationDue");
    dateEditCalibrationDue = named(new QDateTimeEdit(dialog), "dateEditCalibrationDue");
    dateEditCalibrationDue->setDisplayFormat(QStringLiteral("MMM/d/yyyy"));
    formLayoutLightSource->addRow(labelCalibrationDue, dateEditCalibrationDue);
    labelDescription = named(new QLabel(dialog), "labelDescription");
    textEditDescription = named(new QTextEdit(dialog), "textEditDescription");
    formLayoutLightSource->addRow(labelDescription, textEditDescription);
    labelSource = named(new QLabel(dialog), "labelSource");
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    lineEditSource = named(new QLineEdit(dialog), "lineEditSource");
    lineEditSource->setReadOnly(true);
    pushButtonSelectSource = named(new QPushButton(dialog), "pushButtonSelectSource");
    horizontalLayout->addWidget(lineEditSource);
    horizontalLayout->addWidget(pushButtonSelectSource);
    formLayoutLightSource->addRow(labelSource, horizontalLayout);
    verticalLayout->addLayout(formLayoutLightSource);
    buttonBox = named(new QDialogButtonBox(dialog), "buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout->addWidget(buttonBox);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    retranslateUi(dialog);
}

void Ui_AddLampDialog::retranslateUi(QDialog *dialog)
{
    char const *context = "Calibrator::AddLampDialog";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Dialog"));
    labelName->setText(QCoreApplication::translate(context, "Name:"));
    lineEditName->setPlaceholderText(QCoreApplication::translate(context, "Enter a name"));
    labelType->setText(QCoreApplication::translate(context, "Type:"));
    labelCalibrationDue->setText(QCoreApplication::translate(context, "Calibration Due:"));
    labelDescription->setText(QCoreApplication::translate(context, "Description:"));
    labelSource->setText(QCoreApplication::translate(context, "Source"));
    pushButtonSelectSource->setText(QCoreApplication::translate(context, "..."));
}

AddLampDialog::AddLampDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui_AddLampDialog)
{
    ui->setupUi(this);
    for (int type = -1; type <= 3; ++type)
        ui->comboBoxRadiometricType->addItem(LampDataListWidget::typeWord(type), type);
    ui->dateEditCalibrationDue->setDateTime(QDateTime::currentDateTime());
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    connect(ui->lineEditName, &QLineEdit::textEdited, this, &AddLampDialog::nameChanged);
    connect(ui->comboBoxRadiometricType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AddLampDialog::radiometricTypeChanged);
    connect(ui->pushButtonSelectSource, &QPushButton::clicked, this,
            &AddLampDialog::selectSpectralFile);
    connect(ui->dateEditCalibrationDue, &QDateTimeEdit::dateTimeChanged, this, [this] {
        m_lightSource.setCalibrationDue(ui->dateEditCalibrationDue->dateTime());
        validate();
    });
    connect(ui->textEditDescription, &QTextEdit::textChanged, this,
            [this] { m_lightSource.setNotes(ui->textEditDescription->toPlainText()); });
}

AddLampDialog::~AddLampDialog()
{
    delete ui;
}

Colorimeter::LampData AddLampDialog::lightSource() const
{
    return m_lightSource;
}

void AddLampDialog::setLightSource(Colorimeter::LampData const &lampData)
{
    if (lampData != m_lightSource)
        m_lightSource = lampData;
}

void AddLampDialog::nameChanged()
{
    m_lightSource.setName(ui->lineEditName->text());
    validate();
}

void AddLampDialog::radiometricTypeChanged(int index)
{
    QVariant const data = ui->comboBoxRadiometricType->itemData(index);
    m_type = Spectrane::RadiometricType(data.isValid() ? data.toInt() : -1);
    m_lightSource.setSpectrum(m_spectrum, m_type);
    validate();
}

void AddLampDialog::selectSpectralFile()
{
    QVariant const stored = QSettings().value(QStringLiteral("LightSourceDefaultPath"));
    QString const folder = stored.type() == QVariant::String && !stored.toString().isEmpty()
        ? stored.toString()
        : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString const path = AddLightSourceDialog::fileChooser()(
        this, tr("Open Spectral File"), folder, tr("Comma Separated Values (*.csv *.txt)"));
    // A cancelled question keeps the spectrum that was loaded.
    if (path.isEmpty())
        return;
    loadSpectrumFromFile(path);
}

bool AddLampDialog::loadSpectrumFromFile(QString const &path)
{
    QString name;
    QString reason;
    m_spectrum = Internal::lampsReadSpectrum(path, name, &reason);
    if (!reason.isEmpty())
        QMessageBox::warning(
            this, tr("Open Spectral File"),
            tr("%1 could not be read: %2").arg(QDir::toNativeSeparators(path), reason));
    m_lightSource.setSpectrum(m_spectrum, m_type);
    bool const valid = m_spectrum.isValid();
    ui->lineEditSource->setText(m_spectrum.isEmpty() ? QStringLiteral("None")
                                    : valid          ? QFileInfo(path).fileName()
                                                     : QStringLiteral("Error"));
    if (valid)
        QSettings().setValue(QStringLiteral("LightSourceDefaultPath"),
                             QFileInfo(path).absoluteFilePath());
    validate();
    return valid;
}

void AddLampDialog::validate()
{
    QString const name = ui->lineEditName->text();
    bool const valid = !name.isEmpty() && name != QLatin1String("None")
        && ui->comboBoxRadiometricType->currentIndex() > 0 && m_spectrum.isValid()
        && ui->dateEditCalibrationDue->dateTime().date() > QDate::currentDate();
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(valid);
}

LampsWidget::LampsWidget(Application::IApplication *application, QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("LAMPS"), 24, false)
    , d(new Internal::LampsWidgetPrivate)
{
    d->application = application;
    d->lampManager = application ? application->lampManager() : nullptr;
    d->layout = new QVBoxLayout;
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->list = new LampListWidget(d->lampManager, this);
    d->add = new QAction(QIcon(QStringLiteral(":/application/images/plus_dark_12x12.png")),
                         tr("Add"), this);
    connect(d->add, &QAction::triggered, this, &LampsWidget::addLamp);
    d->remove = new QAction(QIcon(QStringLiteral(":/application/images/minus_dark_12x12.png")),
                            tr("Remove"), this);
    d->remove->setEnabled(false);
    connect(d->remove, &QAction::triggered, d->list, &LampListWidget::maybeRemoveLamp);
    addWidget(new Utils::ToolBarSpacer(this));
    Utils::ToolBarWidget::addAction(d->add);
    Utils::ToolBarWidget::addAction(d->remove);
    d->layout->addWidget(d->list);
    setWidgetLayout(d->layout);
    connect(d->list, &LampListWidget::canDelete, this, &LampsWidget::canDeleteLamp);
    d->remove->setEnabled(false);
    restoreSettings();
}

LampsWidget::~LampsWidget()
{
    saveSettings();
}

LampListWidget *LampsWidget::list() const
{
    return d->list;
}

QAction *LampsWidget::addAction() const
{
    return d->add;
}

QAction *LampsWidget::removeAction() const
{
    return d->remove;
}

void LampsWidget::addLamp()
{
    AddLampDialog dialog(this, Qt::Sheet);
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The accepted record joins the light-source library.
    Application::LightSourceManager *library
        = d->application ? d->application->lightSourceManager() : nullptr;
    if (library)
        library->addLampData(Colorimeter::LampDataPtr::create(dialog.lightSource()));
}

void LampsWidget::canDeleteLamp(bool enable)
{
    d->remove->setEnabled(enable);
}

bool LampsWidget::loadSpectrumFromFile(QString const &path)
{
    QString name;
    if (!Internal::lampsReadSpectrum(path, name).isValid())
        return false;
    QSettings().setValue(QStringLiteral("LampDefaultPath"), QFileInfo(path).absoluteFilePath());
    return true;
}

bool LampsWidget::loadLamp()
{
    return false;
}

void LampsWidget::aboutToShowOptionsMenu() { }

void LampsWidget::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Lamps"));
    settings.endGroup();
}

void LampsWidget::saveSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Lamps"));
    settings.endGroup();
}

} // namespace Calibrator

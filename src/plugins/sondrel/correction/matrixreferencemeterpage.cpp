/*
 * Lists the meters given to setReferenceMeters in a combo box and passes the picked one on to the
 * surrounding MatrixWizard. The list has to be set before the page is initialised, because
 * initializePage fills the box from it. Each meter entry carries its pointer as item data, and
 * referenceMeterChanged reads it back from there.
 */
#include "matrixreferencemeterpage.h"

#include "matrixwizard.h"
#include "ui_matrixreferencemeterpage.h"
#include "ui_referencemeterselectorpage.h"

#include <colorimeter/icolorimeter.h>

#include <QPixmap>
#include <QTransform>

namespace Sondrel {

namespace {

// Bytes up to the first zero byte, as text.
QString referenceMeterText(QByteArray const &bytes)
{
    // Without a zero byte indexOf gives -1 and the whole array is the text; an array that starts
    // with one gives an empty string.
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

} // namespace

MatrixReferenceMeterPage::MatrixReferenceMeterPage(bool testMode, QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatrixReferenceMeterPage)
    , testMode(testMode)
{
    form->setupUi(this);
    setTitle(tr("Information"));
    connect(form->comboBoxMeter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MatrixReferenceMeterPage::referenceMeterChanged);
    QPixmap const picture = QPixmap(QStringLiteral(":/colorimeter/PlanckianLocus"))
                                .scaled(300, 400, Qt::KeepAspectRatio, Qt::FastTransformation);
    setPixmap(QWizard::BackgroundPixmap,
              picture.transformed(QTransform().rotate(5.0, Qt::ZAxis), Qt::FastTransformation));
}

MatrixReferenceMeterPage::~MatrixReferenceMeterPage()
{
    delete form;
}

void MatrixReferenceMeterPage::setReferenceMeters(Meter::MeterList const &list)
{
    meters = list;
}

Meter::MeterList MatrixReferenceMeterPage::referenceMeters() const
{
    return meters;
}

void MatrixReferenceMeterPage::initializePage()
{
    // The first entry added to the emptied box becomes current, which runs referenceMeterChanged
    // with index 0. Filling the box therefore also resets the wizard's reference meter to none.
    form->comboBoxMeter->clear();
    form->comboBoxMeter->addItem(QStringLiteral("No reference meter"));
    for (Meter::MeterPtr const &meter : meters) {
        if (!meter)
            continue;
        // Box indexes are not list indexes, since entry 0 is no meter and null meters get no
        // entry: a list of A, null, B fills entries 1 and 2. That is why the pointer travels with
        // the entry.
        form->comboBoxMeter->addItem(
            QStringLiteral("%1 (%2)").arg(referenceMeterText(meter->model()),
                                          referenceMeterText(meter->serialNumber())),
            QVariant::fromValue(meter));
    }
}

bool MatrixReferenceMeterPage::isComplete() const
{
    return testMode || form->comboBoxMeter->currentIndex() >= 0;
}

int MatrixReferenceMeterPage::nextId() const
{
    return 2;
}

void MatrixReferenceMeterPage::referenceMeterChanged(int index)
{
    if (index >= 0) {
        // Outside a MatrixWizard the cast gives null and the choice is not passed on.
        auto *host = qobject_cast<MatrixWizard *>(wizard());
        Meter::MeterPtr const meter
            = form->comboBoxMeter->itemData(index, Qt::UserRole).value<Meter::MeterPtr>();
        // "No reference meter" takes the earlier choice back, so the colour
        // pages never capture with a meter the user turned down.
        if (host && !meter)
            host->setReferenceMeterShared(Meter::MeterPtr());
        else if (host && qobject_cast<Colorimeter::IColorimeter *>(meter.data()))
            host->setReferenceMeterShared(meter);
    }
    // QWizard asks isComplete again only on this signal, so it is sent for index -1 too, when the
    // box has just been emptied.
    emit completeChanged();
}

// ---------------------------------------------------------------------------

ReferenceMeterSelectorPage::ReferenceMeterSelectorPage(QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_ReferenceMeterSelectorPage)
{
    form->setupUi(this);
}

ReferenceMeterSelectorPage::~ReferenceMeterSelectorPage()
{
    delete form;
}

} // namespace Sondrel

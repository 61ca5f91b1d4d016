#pragma once

// What the reference calibration editor tests share: a simulated KV meter
// with the elements and sensor block a test asks for, reference light
// sources in the library, the "Select Light Source" dialog answered as a
// user does, and the editor's buttons.

#include "editortesting.h"

#include <mendora/editors/referencecalibrationeditor.h>
#include <mendora/sidebar/addlightsourcedialog.h>
#include <mendora/sidebar/lampdatalistwidget.h>
#include <mendora/sidebar/lampdatawidget.h>
#include <mendora/sidebar/selectlampdatadialog.h>

#include <colorimeter/lampdata.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/filechooseranswers.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolBar>

#include <functional>

namespace MendoraTest {

// A simulated KV meter ("12345") over TCP on 127.0.0.1 with these elements;
// not yet opened.
struct ReferenceBench
{
    ReferenceBench(KVImages::Meter const &meter, KVImages::CalibrationElements const &elements)
        : description(meter)
        , simulator(new KVSimulator(meter))
    {
        KVImages::loadCalibrationImages(*simulator, description, elements);
        listening = simulator->listenTcp();
        this->meter = Meter::MeterPtr(new Tovani::KVColorimeter(description.model));
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1:%1").arg(simulator->port()));
        this->meter->setChannel(channel);
    }
    ~ReferenceBench()
    {
        if (meter && meter->isOpen())
            meter->close();
        meter.clear();
        simulator.reset();
    }

    KVImages::Meter description;
    std::unique_ptr<KVSimulator> simulator;
    Meter::MeterPtr meter;
    bool listening = false;
};

// A 2856 K source of the given radiometric type in the program's library.
inline Colorimeter::LampDataPtr addReferenceLamp(Application::IApplication *application,
                                                 QString const &name, int type,
                                                 QDate const &due = QDate(2099, 1, 1))
{
    auto lamp = Colorimeter::LampDataPtr::create(name, Spectrane::RadiometricType(type),
                                                 Spectrane::Spectrum::blackbody(380, 780, 5, 2856));
    lamp->setCalibrationDue(QDateTime(due, QTime(12, 0)));
    application->lightSourceManager()->addLampData(lamp);
    return lamp;
}

// Clicks `button` and answers the "Select Light Source" dialog by clicking
// the row whose text starts with `name` and then Ok (Cancel when `name` is
// empty or not listed). `rows` receives the texts the dialog listed.
inline void chooseLightSource(QAbstractButton *button, QString const &name,
                              QStringList *rows = nullptr)
{
    TestSupport::DialogAnswers dialogs;
    dialogs.actOnNext([name, rows](QWidget *modal) {
        auto *dialog = qobject_cast<Calibrator::SelectLampDataDialog *>(modal);
        if (!dialog)
            return;
        // The dialog's list of records is the library list's view.
        QListView *view = dialog->findChild<QListView *>();
        if (!view)
            return;
        QModelIndex found;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            QModelIndex const index = view->model()->index(row, 0);
            QString const text = index.data(Calibrator::LampDataListWidget::TitleRole).toString();
            if (rows)
                rows->append(text);
            if (!name.isEmpty() && text.startsWith(name) && !found.isValid())
                found = index;
        }
        if (found.isValid()) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                              view->visualRect(found).center());
            dialog->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
        } else {
            dialog->form()->buttonBox->button(QDialogButtonBox::Cancel)->click();
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

// Adds a light source as the operator does: Add on the LIGHT SOURCES panel,
// the spectral file picked, the name typed, the type (the dialog's index:
// 0 "None", 1 "Radiance", ...) and a due date a year ahead chosen, Ok.
// Gives the record the panel then selects, null when none was added.
inline Colorimeter::LampDataPtr addLightSourceThroughPanel(Application::IApplication *application,
                                                           QString const &file, QString const &name,
                                                           int typeIndex)
{
    Calibrator::LampDataWidget panel(application);
    panel.resize(280, 240);
    panel.show();
    TestSupport::FileChooserAnswers files;
    files.answerNext(file);
    TestSupport::DialogAnswers dialogs;
    dialogs.actOnNext([name, typeIndex](QWidget *modal) {
        auto *dialog = qobject_cast<Calibrator::AddLightSourceDialog *>(modal);
        if (!dialog)
            return;
        Calibrator::Ui_AddLightSourceDialog *ui = dialog->form();
        QTest::mouseClick(ui->pushButtonSelectSource, Qt::LeftButton);
        ui->lineEditName->selectAll();
        QTest::keyClick(ui->lineEditName, Qt::Key_Delete);
        QTest::keyClicks(ui->lineEditName, name);
        ui->comboBoxRadiometricType->setCurrentIndex(typeIndex);
        ui->dateEditCalibrationDue->setDate(QDate::currentDate().addYears(1));
        QPushButton *ok = ui->buttonBox->button(QDialogButtonBox::Ok);
        if (ok->isEnabled())
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            dialog->reject();
    });
    QWidget *addButton = nullptr;
    for (QToolBar *bar : panel.findChildren<QToolBar *>())
        if (QWidget *widget = bar->widgetForAction(panel.addAction()))
            addButton = widget;
    if (addButton)
        QTest::mouseClick(addButton, Qt::LeftButton);
    return addButton ? panel.list()->selectedLampData() : Colorimeter::LampDataPtr();
}

inline QPushButton *referenceEditorButton(QWidget *editor, char const *name)
{
    return editor->findChild<QPushButton *>(QLatin1String(name));
}

inline bool clickReferenceEditorButton(QWidget *editor, char const *name)
{
    QPushButton *button = referenceEditorButton(editor, name);
    if (!button || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// The enabled buttons of the bar, as a user sees them.
inline QStringList enabledReferenceEditorButtons(QWidget *editor)
{
    QStringList enabled;
    for (char const *name : { "pushButtonCancel", "pushButtonReset", "pushButtonPrevious",
                              "pushButtonNext", "pushButtonSkip", "pushButtonFinish" }) {
        QPushButton *button = referenceEditorButton(editor, name);
        if (button && button->isEnabled() && button->isVisibleTo(editor))
            enabled << QString::fromLatin1(name).mid(10);
    }
    return enabled;
}

// Types a text into a line edit key by key, as the operator does.
inline void typeInto(QWidget *edit, QString const &text)
{
    for (QChar const c : text)
        QTest::keyClicks(edit, QString(c));
}

// The correction images the meter keeps in its flash: head, chromaticity
// and element corrections.
inline QList<QByteArray> referenceBenchFlash(KVSimulator const &simulator)
{
    QList<QByteArray> images { simulator.flashImage(16, 0), simulator.flashImage(22, 0) };
    for (short code : { short(40), short(45) })
        for (short index = 0; index < 8; ++index)
            images << simulator.flashImage(code, index);
    return images;
}

// Numbers no reference can be, and what the editor says beside the entry.
// A reference is a light level the calibration divides by: above 0, at
// most a billion.
struct RefusedReference
{
    QString typed;
    QString said;
};

inline QList<RefusedReference> refusedReferences()
{
    // No light a reference meter reads reaches 1e9 cd/m2.
    QString const tooLarge = QStringLiteral("Must be at most 1000000000.");
    return {
        { "inf", "Not a finite number." },
        { QStringLiteral("15") + QString(8, QLatin1Char('0')), tooLarge },
        { QStringLiteral("1") + QString(308, QLatin1Char('0')), tooLarge },
        { QStringLiteral("1") + QString(39, QLatin1Char('0')), tooLarge },
        { "1e39", "Type the number in plain digits, without an exponent." },
        { "-3", "Must be above 0." },
        { "0", "Must be above 0." },
        { "NaN", "Not a number." },
        { "abc", "Not a number." },
        { "", "Enter a reference value to proceed" },
    };
}

// On the capture page after a capture: a good reference opens `forward`
// (the Next or Finish button); each refused one, typed key by key over it,
// stays in the entry as typed, is told beside it, leaves the step without
// a reference (`stored` reads it) and closes `forward`; a good one opens it
// again. Nothing reaches the meter's flash meanwhile.
inline void checkRefusedReferences(Calibrator::ReferenceCalibrationEditor &editor,
                                   KVSimulator const &simulator,
                                   std::function<double()> const &stored, char const *forward)
{
    Calibrator::ReferenceCalibrationForm *ui = editor.form();
    QList<QByteArray> const flash = referenceBenchFlash(simulator);
    auto const retype = [ui](QString const &text) {
        ui->lineEditCorrection->selectAll();
        QTest::keyClick(ui->lineEditCorrection, Qt::Key_Delete);
        typeInto(ui->lineEditCorrection, text);
    };
    retype(QStringLiteral("100"));
    QCOMPARE(stored(), 100.0);
    QVERIFY(!ui->labelFactorMessage->isVisible());
    QVERIFY(referenceEditorButton(&editor, forward)->isEnabled());
    for (RefusedReference const &input : refusedReferences()) {
        retype(input.typed);
        QByteArray const typedBytes = input.typed.toUtf8();
        char const *typed = typedBytes.constData();
        QVERIFY2(ui->lineEditCorrection->text() == input.typed, typed);
        QVERIFY2(stored() == 0.0, typed);
        QVERIFY2(ui->labelFactorMessage->isVisible(), typed);
        // The linearity editor's prompt ends with a full stop.
        QString const said = input.typed.isEmpty()
                && ui->kind == Calibrator::ReferenceCalibrationForm::ExposureLinearity
            ? input.said + QLatin1Char('.')
            : input.said;
        QCOMPARE(ui->labelFactorMessage->text(), said);
        QVERIFY2(!referenceEditorButton(&editor, forward)->isEnabled(), typed);
    }
    retype(QStringLiteral("250"));
    QCOMPARE(stored(), 250.0);
    QVERIFY(!ui->labelFactorMessage->isVisible());
    QVERIFY(referenceEditorButton(&editor, forward)->isEnabled());
    QCOMPARE(referenceBenchFlash(simulator), flash);
}

} // namespace MendoraTest

// Every typed field of the meter utility, with each model served over TCP
// as a person meets it: the fields of every pane and tab and of the dialogs
// and wizards their buttons open are found in the widget trees and given
// the texts validators used to turn into other numbers ("999.1.1.1",
// "1e39", "-3", ...). Each is kept as typed or refused with its reason, and
// the served meter's flash is the same after every refusal.
#include "toolvanemainwindow.h"
#include "toolvanetesting.h"

#include <sondreltesting.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/testing/jobssettled.h>
#include <meter/tcpchannel.h>
#include <sondrel/toolvaneapplication.h>
#include <startup/mainwindowdialogs.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/screenfit.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <testsupport/typedfieldwalk.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/widgets/panewidget.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWizard>

using ToolvaneTesting::meters;
using ToolvaneTesting::settle;

namespace {

// The buttons that open a dialog or a wizard with typed fields, and nothing
// else (no Scan, no transfer).
QStringList const toolvaneFieldsOpeners = { QStringLiteral("pushButtonMatchWizard"),
                                            QStringLiteral("pushButtonMatch"),
                                            QStringLiteral("pushButtonRMatrix"),
                                            QStringLiteral("pushButtonFourColorMatrix"),
                                            QStringLiteral("pushButtonFourColorMatrixWizard"),
                                            QStringLiteral("toolButtonAdd") };

// The connection pane's "+" adds a meter; the spectral match page's only
// holds a menu.
bool toolvaneFieldsOpens(QAbstractButton *button)
{
    if (button->objectName() != QLatin1String("toolButtonAdd"))
        return true;
    for (QWidget *area = button->parentWidget(); area; area = area->parentWidget())
        if (area->objectName() == QLatin1String("Sondrel__MeterSelector"))
            return true;
    return false;
}

// The switches that show the fields of a manual setting.
QStringList const toolvaneFieldsSwitches
    = { QStringLiteral("checkBoxExposureMode"), QStringLiteral("checkBoxRangeMode"),
        QStringLiteral("checkBoxRangeMode1") };

} // namespace

class TestToolvaneFields : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // The boxes the walk runs to their end, each answered as Escape would
    // (a question's No); a box opened beside the window is walked as shown.
    std::unique_ptr<TestSupport::MessageBoxAnswers> m_boxes;

    // Walks a dialog or wizard the button opened, page by page while a
    // name is all that is missing to go on, and closes it.
    static void walkOpened(TestSupport::TypedFieldWalk &walk, QWidget *opened)
    {
        auto *wizard = qobject_cast<QWizard *>(opened);
        // Every page keeps the wizard's size and its buttons' places.
        TestSupport::FormShape const first = TestSupport::formShape(opened);
        for (int page = 0; page < 8; ++page) {
            walk.walk(opened);
            if (!wizard)
                break;
            walk.problems << TestSupport::shapeChanges(
                first, TestSupport::formShape(opened),
                QStringLiteral("%1, page %2").arg(opened->windowTitle()).arg(page + 1));
            if (auto *name
                = wizard->currentPage()->findChild<QLineEdit *>(QStringLiteral("lineEditName"))) {
                if (name->isVisible() && name->isEnabled() && !name->isReadOnly())
                    name->setText(QStringLiteral("N"));
            }
            QAbstractButton *next = wizard->button(QWizard::NextButton);
            if (!next || !next->isVisible() || !next->isEnabled())
                break;
            wizard->next();
        }
        if (auto *dialog = qobject_cast<QDialog *>(opened))
            dialog->reject();
    }

private slots:
    void initTestCase()
    {
        SondrelTesting::initialize();
        m_boxes.reset(
            new TestSupport::MessageBoxAnswers(TestSupport::MessageBoxAnswers::EscapeButton,
                                               TestSupport::MessageBoxAnswers::ShowOpened));
    }

    void cleanupTestCase() { m_boxes.reset(); }

    void init()
    {
        m_home.reset(new QTemporaryDir);
        qputenv("XDG_DATA_HOME", m_home->filePath(QStringLiteral("data")).toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           m_home->filePath(QStringLiteral("config")));
    }

    void everyTypedField_data()
    {
        QTest::addColumn<QString>("model");
        // Fields the walk must find among others, as "window: field", each
        // refusing what it is given.
        QTest::addColumn<QStringList>("found");
        // The spectroradiometer with its colour-matching functions and the
        // spectral match; the colorimeters with the four-colour matrix and
        // the match correction. Every meter on TCP has the network pane.
        QTest::newRow("KV-610") << "KV-610"
                                << QStringList { "Toolvane: lineEditIPv4AddressUser",
                                                 "Toolvane: lineEditCMFName",
                                                 "Toolvane: lineEditAlias",
                                                 "Toolvane: doubleSpinBoxExposure",
                                                 "Toolvane: lineEditOverall",
                                                 "Spectral Match Calibration: lineEditName" };
        QTest::newRow("KV-550") << "KV-550"
                                << QStringList {
                                       "Four Color Calibration Matrix: lineEditReferenceWhiteY",
                                       "Four Color Calibration Matrix: lineEditName",
                                       "Known Calibration Matrix: lineEditMatrix4",
                                       "Calibration Matrix Wizard: lineEditReferenceCIEx",
                                       "Match Calibration Wizard: lineEditReference2",
                                       "Known Match Calibration: lineEdit3"
                                   };
        QTest::newRow("KV-410") << "KV-410"
                                << QStringList { "Known Match Calibration: lineEdit1",
                                                 "Match Calibration Wizard: lineEditReference2",
                                                 "Toolvane: doubleSpinBoxSyncFrequency",
                                                 "Toolvane: spinBoxAverage" };
    }

    void everyTypedField()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, found);
        QTemporaryDir flash;
        TestSupport::ServedMeter served;
        QString const address = served.start(
            QStringLiteral(KVSIMULATOR_SERVE),
            { QStringLiteral("--model"), model, QStringLiteral("--flash-folder"), flash.path() });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));

        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Meter::MeterPtr const meter = meters(window)->addMeter(
            model.toLatin1(), Meter::TcpChannel::create(address), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
        QVERIFY(settle(window));

        TestSupport::TypedFieldWalk walk;
        walk.screensFolder = QStringLiteral(VISTREL_BUILD_DIR "/screenshots");
        walk.screensPrefix = QStringLiteral("toolvane-fields-") + model;
        walk.watchFlash(flash.path(), [&window] { settle(window); });
        // The meter's channel is checked by the meter forms (their own
        // tests); a filter takes any text.
        walk.freeText
            = QStringList { QStringLiteral("comboBoxChannel"), QStringLiteral("lineEditFilter") };
        walk.switches = toolvaneFieldsSwitches;
        walk.choices.insert(QStringLiteral("comboBoxSync"), QStringLiteral("Manual"));
        // The overall factor asks before it writes the meter; the walk's No
        // leaves the meter's factor in the field.
        walk.asking = QStringList { QStringLiteral("lineEditOverall") };
        walk.visit = [&](QWidget *area) {
            QList<QAbstractButton *> buttons;
            for (QAbstractButton *button : area->findChildren<QAbstractButton *>())
                if (toolvaneFieldsOpeners.contains(button->objectName()) && button->isVisible()
                    && button->isEnabled() && toolvaneFieldsOpens(button))
                    buttons << button;
            for (QAbstractButton *button : buttons) {
                QString const opener = button->objectName();
                bool walked = false;
                // A dialog run to its end is walked while it runs; one only
                // shown (a box beside the window among them), once the
                // click is back.
                TestSupport::DialogAnswers dialogs;
                dialogs.takeBoxes(TestSupport::DialogAnswers::Boxes::OpenedOnly);
                dialogs.answerEach([&](QDialog *dialog) {
                    dialog->setAttribute(Qt::WA_ShowModal, true);
                    dialog->show();
                    if (!walked) {
                        walked = true;
                        walkOpened(walk, dialog);
                    }
                    return int(QDialog::Rejected);
                });
                QTest::mouseClick(button, Qt::LeftButton);
                // A page may open its dialog once it has stored the setup
                // the dialog measures with, off the window's thread.
                QVERIFY(SondrelTesting::settled());
                // A dialog or box opened beside the window, as the answers
                // were handed it.
                for (TestSupport::DialogAnswers::Asked const &asked : dialogs.asked())
                    if (!walked && !asked.run && asked.dialog && asked.dialog->isVisible()) {
                        walked = true;
                        walkOpened(walk, asked.dialog);
                    }
                QTRY_VERIFY(!QApplication::activeModalWidget());
                QVERIFY2(walked, qPrintable(opener));
                walk.taken();
            }
        };
        Utils::PaneWidget *panes = window.paneWidget();
        for (int index = 0; index < panes->count(); ++index) {
            panes->setCurrentIndex(index);
            QCoreApplication::processEvents();
            walk.walk(panes->widget(index));
        }
        // Each problem logged whole: a failure's message holds only the first.
        QVERIFY(TestSupport::noFaults(walk.problems));
        for (QString const &field : found)
            QVERIFY2(walk.found(field),
                     qPrintable(field + QStringLiteral(" not among ")
                                + walk.walked.join(QStringLiteral(", "))));
        // Each of them holds its rule.
        QStringList const unrefused = walk.unrefused(found);
        QVERIFY2(unrefused.isEmpty(),
                 qPrintable(QStringLiteral("nothing typed was refused by ")
                            + unrefused.join(QStringLiteral(", "))));
        meter->close();
        QVERIFY(settle(window));
    }
};

VISTREL_TEST(TestToolvaneFields)
#include "tst_toolvanefields.moc"

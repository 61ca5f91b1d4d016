/*
 * Drives the REFERENCES panel the way a user would, by triggering its actions and answering the
 * dialogs and boxes they open, and checks the library, the stored settings and the active
 * workspace. Entry dialogs go through a replaceable answer, the file dialog through its own
 * prepared answer, and message boxes are closed with their default button and recorded. A test
 * must therefore set its answers before it triggers an action, and reads the recorded boxes
 * afterwards. Each test has its own fixture, whose library is shared by all panels the test
 * creates.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/sidebar/referencelistwidget.h>
#include <pexaro/sidebar/referencewidget.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/readings.h>
#include <corvane/libraries/reference.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/workspace/iworkspace.h>
#include <corvane/workspace/workspacemanager.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/specialfiles.h>
#include <testsupport/testregistry.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace Pexaro;

namespace {

// Set by each test that opens an entry dialog and cleared around every test, because the lambdas
// may hold references to a test's locals.
std::function<int(QDialog *)> referencesPanelExecAnswer;
int referencesPanelAnswerExec(QDialog *dialog)
{
    // Without an answer the dialog is rejected, which the panel has to treat as a cancelled entry.
    return referencesPanelExecAnswer ? referencesPanelExecAnswer(dialog) : int(QDialog::Rejected);
}

// Keeps the library's own order, so comparing the result with a list also checks that the order
// survived.
QStringList referencesPanelNames(Application::ReferenceManager *library)
{
    QStringList names;
    for (Application::ReferencePtr const &reference : library->references())
        names << reference->name();
    return names;
}

// Stands in for a real workspace and records what is dispatched to it. It stores no state of its
// own, so its serialization does nothing.
class ReferencesPanelRecordingWorkspace : public Application::IWorkspace
{
public:
    explicit ReferencesPanelRecordingWorkspace(Application::IApplication *application)
        : Application::IWorkspace(application)
    { }
    void addReading(Meter::IReadingPtr reading, QString const &name) override
    {
        // Readings and names are appended together, so equal indexes belong to the same dispatch.
        readings.append(reading);
        names.append(name);
    }
    void serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const override { }
    void deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) override { }
    QList<Meter::IReadingPtr> readings;
    QStringList names;
};

} // namespace

// The REFERENCES panel: adding, dispatching and its two stored view settings.
class TestReferencesPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<PexaroTesting::Fixture> fixture;
    // The panel's dialogs; its boxes, each answered with its default button.
    std::unique_ptr<TestSupport::DialogAnswers> dialogs;
    // Borrowed from dialogs, not owned. It is valid from init() until dialogs is reset.
    TestSupport::MessageBoxAnswers *boxes = nullptr;

    // What the panel told the user in its boxes.
    QStringList told() const
    {
        // The texts are in the order in which the boxes appeared, so at(0) is the first message.
        QStringList texts;
        for (TestSupport::MessageBoxAnswers::Asked const &asked : boxes->asked())
            texts << asked.box.text;
        return texts;
    }

    Application::ReferenceManager *library() const
    {
        return fixture->application()->referenceManager();
    }
    // Looks through all nested children for an action with exactly this text and returns the
    // first. An unknown text gives null, which the tests use unchecked, so a relabelled action
    // must be renamed here too.
    static QAction *action(QWidget &panel, QString const &text)
    {
        for (QAction *a : panel.findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }

private slots:
    void init()
    {
        fixture.reset(new PexaroTesting::Fixture);
        dialogs.reset(new TestSupport::DialogAnswers(TestSupport::MessageBoxAnswers::DefaultButton,
                                                     TestSupport::MessageBoxAnswers::ShowOpened));
        dialogs->answerEach(&referencesPanelAnswerExec);
        boxes = &dialogs->boxes();
        referencesPanelExecAnswer = nullptr;
    }
    void cleanup()
    {
        // The borrowed pointer is dropped before its owner is destroyed.
        boxes = nullptr;
        dialogs.reset();
        referencesPanelExecAnswer = nullptr;
        fixture.reset();
    }

    void settingsComeBackAndBadFormatsReadAsDefault_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("ticked");
        // The invalid QVariant is a marker for "store nothing", so this row checks the default for
        // a missing key.
        QTest::newRow("empty store") << QVariant() << 1 << "CIE xy";
        QTest::newRow("XYZ") << QVariant(0) << 0 << "XYZ";
        QTest::newRow("u'v'") << QVariant(3) << 3 << "CIE u'y'";
        // A number outside the known formats must not be used as one: 7 and -1 both come back as
        // 1, the same as an empty store.
        QTest::newRow("out of range") << QVariant(7) << 1 << "CIE xy";
        QTest::newRow("negative") << QVariant(-1) << 1 << "CIE xy";
    }
    void settingsComeBackAndBadFormatsReadAsDefault()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, format);
        QFETCH(QString, ticked);
        if (stored.isValid())
            QSettings().setValue(QStringLiteral("References/DisplayFormat"), stored);
        {
            // The first panel lives in a block of its own. The settings are read after it is
            // destroyed, so the test holds whether they are written at once or on destruction.
            ReferenceWidget panel(fixture->application());
            QCOMPARE(panel.title(), QStringLiteral("REFERENCES"));
            QCOMPARE(int(panel.referenceList()->displayFormat()), format);
            QVERIFY(action(panel, ticked)->isChecked());
            // No value has been stored for this setting yet, so the built-in references start out
            // shown, and the single trigger below switches them off.
            QVERIFY(panel.referenceList()->showFactoryReferences());
            action(panel, "XYZ")->trigger();
            action(panel, "View Factory References")->trigger();
            QVERIFY(!panel.referenceList()->showFactoryReferences());
        }
        QCOMPARE(QSettings().value(QStringLiteral("References/DisplayFormat")).toInt(), 0);
        QCOMPARE(QSettings().value(QStringLiteral("References/ViewFactoryReferences")).toBool(),
                 false);
        // A second panel on the same settings plays the part of the next start. It must take over
        // both choices without any action being triggered.
        ReferenceWidget again(fixture->application());
        QCOMPARE(again.referenceList()->displayFormat(), XYZ);
        QVERIFY(!again.referenceList()->showFactoryReferences());
    }

    void typedReferencesAreAddedAndSelected()
    {
        ReferenceWidget panel(fixture->application());
        int const before = library()->references().size();
        QString preset;
        // The offered name is captured before it is cleared, because the dialog is gone by the
        // time the test can compare it.
        referencesPanelExecAnswer = [&preset](QDialog *dialog) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditName"));
            preset = name->text();
            // An emptied name is allowed: the reference is then called "Tristimulus", which
            // differs from the offered "Tristimulus Reference".
            name->clear();
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit1"))
                ->setText(QStringLiteral("100"));
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit2"))
                ->setText(QStringLiteral("0.3127"));
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit3"))
                ->setText(QStringLiteral("0.329"));
            return int(QDialog::Accepted);
        };
        action(panel, "Add Tristimulus")->trigger();
        QCOMPARE(preset, QStringLiteral("Tristimulus Reference"));
        QCOMPARE(library()->references().size(), before + 1);
        QCOMPARE(panel.referenceList()->selectedReference()->name(), QStringLiteral("Tristimulus"));

        // The photopic dialog has a single value field. The name is read but left alone this time,
        // so the offered one is accepted.
        referencesPanelExecAnswer = [&preset](QDialog *dialog) {
            preset = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditName"))->text();
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEditY"))
                ->setText(QStringLiteral("12"));
            return int(QDialog::Accepted);
        };
        action(panel, "Add Photopic")->trigger();
        QCOMPARE(preset, QStringLiteral("Photopic Reference"));
        QCOMPARE(library()->references().size(), before + 2);

        // A rejected dialog must leave the library at the two references added so far.
        referencesPanelExecAnswer = [](QDialog *) { return int(QDialog::Rejected); };
        action(panel, "Add Tristimulus")->trigger();
        QCOMPARE(library()->references().size(), before + 2);
        panel.resize(260, 360);
        panel.show();
        QVERIFY(SidebarTesting::saveScreenshot(&panel, QStringLiteral("references-panel")));
    }

    void spectrumFilesBecomeReferences()
    {
        ReferenceWidget panel(fixture->application());
        QString const lamp = fixture->path(QStringLiteral("lamp.csv"));
        {
            // The block closes the file, so its whole content is on disk before the panel reads
            // it.
            QFile file(lamp);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The second line gives the first wavelength, the last one and the step. The loop then
            // writes the matching 81 rows, from 380 with 0.58 up to 780 with 0.98.
            file.write("Lamp\n380,780,5\n");
            for (int nm = 380; nm <= 780; nm += 5)
                file.write(QByteArray::number(nm) + "," + QByteArray::number(0.2 + nm / 1000.0)
                           + "\n");
        }
        int const before = library()->references().size();
        // The file dialog opens without blocking; the user picks lamp.csv.
        TestSupport::FileChooserAnswers files;
        // The choice is prepared before the action is triggered, since the dialog takes it when it
        // opens.
        files.answerNext(lamp);
        action(panel, "Add Spectrum")->trigger();
        QCOMPARE(files.count(), 1);
        QVERIFY(files.last().beside);
        QCOMPARE(files.last().request.filter,
                 QStringLiteral("Comma Separated Values (*.csv *.txt)"));
        // The file is loaded only once the dialog has reported its choice, which may need the
        // event loop, so the size is polled instead of compared once.
        QTRY_COMPARE(library()->references().size(), before + 1);
        Application::ReferencePtr reference = panel.referenceList()->selectedReference();
        QVERIFY(reference);
        QCOMPARE(reference->name(), QStringLiteral("lamp.csv"));
        // The reading is dated by the file's last change, not by the moment of loading.
        QCOMPARE(reference->reading()->timeStamp(), QFileInfo(lamp).lastModified());
        // The file must be kept as a spectral reading and not reduced to colour values.
        QVERIFY(reference->reading().dynamicCast<Colorimeter::ISpectralReading>());

        // Bad files add nothing and say why.
        QString const bad = fixture->path(QStringLiteral("bad.txt"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not,a\nspectrum\x01\x02");
        // Closed by hand because the variable lives to the end of the test, and buffered text
        // might not have reached the file yet.
        file.close();
        // Calls the loader directly, without the file dialog, so the result and the message are
        // there when it returns.
        QVERIFY(!panel.loadSpectrumFromFile(bad));
        QVERIFY(!panel.loadSpectrumFromFile(fixture->path(QStringLiteral("missing.csv"))));
        QCOMPARE(library()->references().size(), before + 1);
        // One box for each failed file, in the order of the two calls above.
        QCOMPARE(told().size(), 2);
        QVERIFY2(told().at(0).contains(QStringLiteral("not a spectral file")),
                 qPrintable(told().at(0)));
        QVERIFY2(told().at(1).contains(QStringLiteral("does not exist")), qPrintable(told().at(1)));
    }

    // A pipe, a folder, a file larger than a spectral file and one its
    // owner may not read are refused at once, and the user is told why.
    void specialSpectrumFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        // The rows come from the helper's own list, so a kind added there is tested here without a
        // change.
        for (QString const &kind : Testing::SpecialFiles::kinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void specialSpectrumFilesAreRefused()
    {
        QFETCH(QString, kind);
        if (kind == QLatin1String("unreadable") && !Testing::SpecialFiles::permissionsApply())
            QSKIP("Running as root, which reads every file whatever its permissions say.");
        Testing::SpecialFiles special;
        // The size limit is taken from the spectrum class itself, so the oversized file follows
        // the limit if that changes.
        QString const path = special.make(kind, QStringLiteral("lamp.csv"),
                                          Spectrane::Spectrum::maximumFileSize());
        ReferenceWidget panel(fixture->application());
        int const before = library()->references().size();
        // Opening a pipe that has no writer can block for good. The rescue is therefore in place
        // before the load, and the checks after it demand that it was not needed and that the
        // refusal took less than a second.
        Testing::FifoRescue rescue(path);
        QVERIFY(!panel.loadSpectrumFromFile(path));
        QVERIFY(!rescue.rescued());
        QVERIFY2(rescue.elapsed() < 1000, qPrintable(QString::number(rescue.elapsed())));
        QCOMPARE(library()->references().size(), before);
        // Exactly one box: a refusal must not be silent, nor be reported twice.
        QCOMPARE(told().size(), 1);
        QVERIFY2(
            told().first().contains(Testing::SpecialFiles::expectedWord(kind), Qt::CaseInsensitive),
            qPrintable(told().first()));
    }

    // The library's state round trip: emptied while the critical box
    // "test" is open, both user references back when it closes.
    void testFunctionRestoresTheLibrary()
    {
        ReferenceWidget panel(fixture->application());
        for (QString const &name : { QStringLiteral("A"), QStringLiteral("B") })
            QVERIFY(library()->addReference(
                Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                    Spectrane::Tristimulus(95.047, 100.0, 108.883), Spectrane::CIE1931_2Degree,
                    QDateTime::currentDateTime())),
                name));
        // The user references the library held while the box was open.
        QStringList namesWhileShown;
        // Called while the box is open, which is the one moment when the emptied library can be
        // seen. After testFunction() returns, the references are already back.
        boxes->onAsked([&](TestSupport::MessageBoxAnswers::Asked const &) {
            namesWhileShown = referencesPanelNames(library());
        });
        panel.testFunction();
        // The callback refers to a local of this test, so it is removed as soon as it has served.
        boxes->onAsked({});
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().box.icon, QMessageBox::Critical);
        QCOMPARE(boxes->last().box.title, QStringLiteral("test"));
        QCOMPARE(boxes->last().box.text, QStringLiteral("test"));
        QVERIFY(namesWhileShown.isEmpty());
        // Both the names and their order must be restored.
        QCOMPARE(referencesPanelNames(library()), QStringList({ "A", "B" }));
    }

    void dispatchSendsTheNormalisedReading()
    {
        ReferenceWidget panel(fixture->application());
        QAction *dispatch = action(panel, "Dispatch measurement");
        // value() gives a null pointer when there are fewer than seven built-in references, and
        // the next line turns that into a clear failure.
        Application::ReferencePtr reference = library()->factoryReferences().value(6);
        QVERIFY(reference);
        panel.referenceList()->setSelectedReference(reference);
        dispatch->trigger(); // no workspace: nothing happens
        ReferencesPanelRecordingWorkspace workspace(fixture->application());
        // From here on the same action has a receiver. Neither the panel nor its selection is
        // touched in between.
        fixture->application()->workspaceManager()->activateWorkspace(&workspace);
        dispatch->trigger();
        // One reading and not two: the trigger without a workspace was dropped, not kept for
        // later.
        QCOMPARE(workspace.readings.size(), 1);
        // The workspace gets the normalised reading, not the one the reference was created from.
        QCOMPARE(workspace.readings.first(), reference->normalReading());
        QCOMPARE(workspace.names.first(), QString());
    }
};

VISTREL_TEST(TestReferencesPanel)
#include "tst_referencespanel.moc"

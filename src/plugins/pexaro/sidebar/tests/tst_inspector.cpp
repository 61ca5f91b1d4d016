/*
 * Checks the workspace's side panel, its tabs and the property that holds the colour-rendering
 * reference. The small tests build a bare WorkspaceInspector or CRIReferenceProperty, the larger
 * ones a ColorimeterWorkspace over a Fixture whose inspector they examine. Helpers make readings
 * and send drag events straight to a widget, so no real mouse is needed. A hidden inspector may
 * have no tabs yet, and asking it for one through its accessors builds them, so tests for unbuilt
 * tabs must search with findChild before they call an accessor.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/core/properties/readingproperty.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/sidebar/crireferenceproperty.h>
#include <pexaro/sidebar/workspacedatalog.h>
#include <pexaro/sidebar/workspaceinspector.h>
#include <pexaro/workspacecomponents.h>

#include <colorimeter/readings.h>
#include <corvane/logging/filedatalogger.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/readingstandardmodel.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/formpicture.h>
#include <testsupport/screenfit.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using namespace Pexaro;

namespace FieldId = Application::DataFieldId;

// Compares two objects by identity whatever their pointer types.
#define QCOMPARE_OBJECT(actual, expected)                                                          \
    QCOMPARE(static_cast<QObject const *>(actual), static_cast<QObject const *>(expected))

namespace {

// A drag that enters and then drops or leaves; true when the entry was
// accepted.
bool dragOver(QWidget *target, QMimeData *data, bool drop, QString *shownWhileOver = nullptr)
{
    QPoint const at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so that an accepted event afterwards can only be the widget's own answer.
    enter.ignore();
    QCoreApplication::sendEvent(target, &enter);
    // The text is read between entry and drop or leave, the only moment at which a hover preview
    // can be seen. For a target that is no ReadingProperty the string is left as it was.
    if (shownWhileOver)
        if (auto *property = qobject_cast<ReadingProperty *>(target))
            *shownWhileOver = property->valueText();
    // As in a real drag, a widget that refused the entry gets no drop. It receives a leave even
    // when the caller asked for a drop.
    if (drop && enter.isAccepted()) {
        QDropEvent dropEvent(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropEvent);
    } else {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(target, &leave);
    }
    return enter.isAccepted();
}

// The caller owns the data. Drag events keep only a plain pointer to it, so it has to live until
// dragOver returns.
std::unique_ptr<QMimeData> readingDrag(Meter::IReadingPtr const &reading)
{
    auto data = std::make_unique<Application::ReadingMimeData>();
    data->setReading(reading);
    return data;
}

// A reading with a spectrum, the kind the reference property accepts. Note the order of the
// arguments: start, end, step, then value.
Meter::IReadingPtr spectral(double start, double end, double step, double value)
{
    return Meter::IReadingPtr(new Colorimeter::SpectralReading(
        Spectrane::Spectrum(start, end, step, value), QDateTime::currentDateTime()));
}

// A reading without a spectrum. The reference property refuses it, while property 2 in the last
// test takes it.
Meter::IReadingPtr tristimulusOnly()
{
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        Spectrane::Tristimulus::fromYxy(100.0, 0.3127, 0.3290), Spectrane::CIE1931_2Degree,
        QDateTime::currentDateTime()));
}

// A bare property with a free choice of id, so a test can use ids twice or ones that have no
// meaning to the workspace.
class TestProperty : public PropertyWidget
{
public:
    explicit TestProperty(int id)
        : PropertyWidget(id, nullptr)
    { }
};

QStringList tabTexts(QTabWidget *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

} // namespace

// The inspector beside the workspace's views and the colour-rendering
// reference in its Properties tab.
class TestInspector : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void newInspectorOffersPropertiesAndDataLog()
    {
        WorkspaceInspector inspector;
        QTabWidget *tabs = inspector.tabWidget();
        QCOMPARE(tabTexts(tabs), QStringList({ "Properties", "Data Log" }));
        QCOMPARE_OBJECT(tabs->currentWidget(), inspector.properties());
        // A new inspector has no information tab, and the accessor answers with null.
        QVERIFY(!inspector.information());
        QCOMPARE_OBJECT(inspector.dataLogger(), tabs->widget(1));
        QVERIFY(qobject_cast<WorkspaceDataLog *>(inspector.dataLogger()));
        QCOMPARE_OBJECT(inspector.widget(), &inspector);

        // Never narrower than its content needs, which is more than 100
        // pixels (the Data Log's check boxes show their texts whole), nor
        // wider than 400 pixels.
        QCOMPARE(inspector.maximumWidth(), 400);
        // A page behind another tab is hidden, so the Data Log must be in front before its labels
        // can be checked for cut texts.
        inspector.activateTab(inspector.dataLogger());
        inspector.resize(40, 300);
        inspector.show();
        // The least width set by the layout takes hold when the window is shown, so the width is
        // read only after that. The 40 pixels asked for must then have grown beyond 100.
        QVERIFY(QTest::qWaitForWindowExposed(&inspector));
        QVERIFY2(inspector.width() > 100, qPrintable(QString::number(inspector.width())));
        QVERIFY(TestSupport::noFaults(TestSupport::cutLabels(&inspector)));
        // 900 is cut to the maximum of 400.
        inspector.resize(900, 300);
        QCOMPARE(inspector.width(), 400);

        // The header shows nothing; an empty tool bar closes the panel.
        for (char const *name : { "labelIcon", "labelName", "labelDescription", "labelExtra" })
            QVERIFY2(inspector.findChild<QLabel *>(QLatin1String(name))->isHidden(), name);
        auto *bar = inspector.findChild<QToolBar *>();
        QVERIFY(bar);
        QCOMPARE(bar->height(), 24);
        QVERIFY(bar->actions().isEmpty());
    }

    void tabsAreActivatedOnlyWhenTheyAreItsOwn()
    {
        WorkspaceInspector inspector;
        QWidget stranger;
        // Null and a widget that is no tab are both passed over. The index must still be 0 after
        // the two calls.
        inspector.activateTab(nullptr);
        inspector.activateTab(&stranger);
        QCOMPARE(inspector.tabWidget()->currentIndex(), 0);
        inspector.activateTab(inspector.dataLogger());
        QCOMPARE_OBJECT(inspector.tabWidget()->currentWidget(), inspector.dataLogger());
        inspector.activateTab(inspector.properties());
        QCOMPARE_OBJECT(inspector.tabWidget()->currentWidget(), inspector.properties());
    }

    void nameAndDescriptionAreKeptApart()
    {
        WorkspaceInspector inspector;
        auto *name = inspector.findChild<QLabel *>(QStringLiteral("labelName"));
        auto *description = inspector.findChild<QLabel *>(QStringLiteral("labelDescription"));
        // The label starts with a text of its own, which stays until the held name really changes.
        QCOMPARE(name->text(), QStringLiteral("Name"));
        // The stored empty name changes nothing.
        inspector.setDisplayName(QString());
        QCOMPARE(name->text(), QStringLiteral("Name"));
        inspector.setDisplayName(QStringLiteral("Workspace 1"));
        QCOMPARE(name->text(), QStringLiteral("Workspace 1"));
        inspector.setDisplayName(QString());
        // This time the held name went from "Workspace 1" to empty, which is a change, so the
        // placeholder appears. Before, empty replaced empty and the label kept its text.
        QCOMPARE(name->text(), QStringLiteral("[Empty]"));
        inspector.setDescription(QStringLiteral("Lab bench"));
        QCOMPARE(inspector.description(), QStringLiteral("Lab bench"));
        QCOMPARE(description->text(), QStringLiteral("Lab bench"));
        // The placeholder belongs to the label only: the held name is still empty, and setting the
        // description did not touch it.
        QCOMPARE(inspector.displayName(), QString());
        inspector.setDescription(QString());
        QCOMPARE(description->text(), QStringLiteral("[Empty]"));
    }

    void propertiesStackFromTheTop()
    {
        WorkspaceInspector inspector;
        WorkspaceProperties *tab = inspector.properties();
        // Two properties share id 4 on purpose, with a different one added between them, to show
        // which is found and where each is placed.
        auto *first = new TestProperty(4);
        auto *second = new TestProperty(4);
        auto *other = new TestProperty(1);
        // A null property is ignored, as the count of three items further down confirms.
        inspector.addProperty(nullptr);
        inspector.addProperty(first);
        tab->addProperty(other);
        tab->addProperty(second);
        // For a repeated id the property added last is found. The first one is not replaced in the
        // column, though, and keeps its place at the top.
        QCOMPARE_OBJECT(tab->property(4), second);
        QCOMPARE_OBJECT(tab->property(1), other);
        QVERIFY(!tab->property(7));
        auto *area = tab->findChild<QScrollArea *>();
        QWidget *content = area->widget();
        QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QLayout *column = content->layout();
        // Properties added through the inspector and through the tab land in one column, in the
        // order of the calls. The layout holds nothing but these three widgets.
        QCOMPARE(column->count(), 3);
        QCOMPARE_OBJECT(column->itemAt(0)->widget(), first);
        QCOMPARE_OBJECT(column->itemAt(1)->widget(), other);
        QCOMPARE_OBJECT(column->itemAt(2)->widget(), second);

        // Removing leaves the widget alive, shown and with the content.
        tab->removeProperty(nullptr);
        tab->removeProperty(other);
        QVERIFY(!tab->property(1));
        QCOMPARE(column->count(), 2);
        // The content is still the parent and so deletes the removed widget with itself, which is
        // why the test doesn't delete it.
        QCOMPARE_OBJECT(other->parentWidget(), content);
        QVERIFY(!other->isHidden());
    }

    void workspaceFillsTheInspector()
    {
        PexaroTesting::Fixture fixture;
        // Declared after the fixture, so it is destroyed first, while the application it was given
        // still exists.
        ColorimeterWorkspace workspace(fixture.application());
        auto *inspector = dynamic_cast<WorkspaceInspector *>(workspace.inspector());
        QVERIFY(inspector);
        QCOMPARE_OBJECT(inspector->dataLogger()->application(), fixture.application());
        QList<int> ids;
        // The cast in the loop is used unchecked, so every item in this column has to be a
        // PropertyWidget.
        QLayout *column = inspector->properties()->findChild<QScrollArea *>()->widget()->layout();
        for (int i = 0; i < column->count(); ++i)
            ids << qobject_cast<PropertyWidget *>(column->itemAt(i)->widget())->id();
        // The ids stand in column order, and 5 is not among them. A property added to the
        // workspace has to be added here at its place.
        QCOMPARE(ids, QList<int>({ 0, 1, 2, 3, 4, 6 }));
        QVERIFY(dynamic_cast<CRIReferenceProperty *>(inspector->properties()->property(4)));

        // Switching data logging on brings the Data Log tab to the front.
        QVERIFY(inspector->isHidden());
        fixture.application()->loggingManager()->setDataLoggingEnabled(true);
        QVERIFY(!inspector->isHidden());
        QCOMPARE_OBJECT(inspector->tabWidget()->currentWidget(), inspector->dataLogger());
        fixture.application()->loggingManager()->setDataLoggingEnabled(false);

        // A reference dropped on the property becomes the workspace's.
        inspector->activateTab(inspector->properties());
        auto *cri = static_cast<ReadingProperty *>(inspector->properties()->property(4));
        Meter::IReadingPtr const reference = spectral(380.0, 780.0, 5.0, 1.0);
        auto data = readingDrag(reference);
        QVERIFY(dragOver(cri, data.get(), true));
        // The property must hold the very reading that was dragged, not another one with equal
        // values.
        QCOMPARE(cri->reading(), reference);
        workspace.resize(1000, 700);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        // isVisible needs every parent to be shown as well, so it holds only now that the
        // workspace is on screen. The checks before this used isHidden, which goes by the
        // inspector's own state.
        QVERIFY(inspector->isVisible());
        QVERIFY(SidebarTesting::saveScreenshot(inspector, QStringLiteral("inspector-properties")));
        inspector->activateTab(inspector->dataLogger());
        QVERIFY(SidebarTesting::saveScreenshot(inspector, QStringLiteral("inspector-datalog")));
    }

    void criReferenceShowsTheSpectrum_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("firstLine");
        // Whole numbers lose their decimals in the text, 380.0 becoming "380", while the next row
        // keeps the half in "360.5" and "0.5".
        QTest::newRow("5 nm") << 380.0 << 780.0 << 5.0 << "380 nm. to 780 nm. every 5 nm.";
        QTest::newRow("half nm") << 360.5 << 830.0 << 0.5 << "360.5 nm. to 830 nm. every 0.5 nm.";
    }
    void criReferenceShowsTheSpectrum()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, step);
        QFETCH(QString, firstLine);
        CRIReferenceProperty property(nullptr);
        QCOMPARE(property.id(), 4);
        QCOMPARE(property.valueText(), QStringLiteral("[Auto create reference]"));
        Meter::IReadingPtr const reading = spectral(start, end, step, 1.0);
        property.setReading(reading);
        // The plain pointer is valid only as long as reading holds the object.
        auto *spectralReading = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
        Spectrane::Tristimulus const value
            = spectralReading->tristimulus(Spectrane::CIE1931_2Degree);
        QPointF const uv = value.CIEuv();
        // Y is written in the default number format, u and v with four decimals. The uneven blanks
        // around the line break and the colons are part of the expected text.
        QString const expected = QStringLiteral("%1<br/>Y:%2 <br/>u: %3 v: %4")
                                     .arg(firstLine)
                                     .arg(value.Y())
                                     .arg(uv.x(), 0, 'f', 4)
                                     .arg(uv.y(), 0, 'f', 4);
        QCOMPARE(property.valueText(), expected);
        // The expected text comes from the same calculation as the shown one, so two zero results
        // would agree. This makes sure there are real coordinates behind it.
        QVERIFY(uv.x() > 0.1 && uv.y() > 0.1);
        // Cleared, the panel says the reference is built automatically.
        property.clearProperty();
        QCOMPARE(property.valueText(), QStringLiteral("[Auto create reference]"));
    }

    void criReferenceTakesSpectraOnly()
    {
        CRIReferenceProperty property(nullptr);
        QSignalSpy changed(&property, &PropertyWidget::changed);

        // A tristimulus-only reading handed over: reported once, still empty.
        property.setReading(tristimulusOnly());
        // Handing over a reading without a spectrum is reported even though the property was empty
        // before and stays so. A null reading on an empty property, set next, is not reported.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!property.reading());
        property.setReading(Meter::IReadingPtr());
        QCOMPARE(changed.count(), 1);

        // Dragging it over is refused and the display stays.
        QString shown;
        auto refused = readingDrag(tristimulusOnly());
        // A drop is asked for, but the refused entry turns it into a leave. The text is taken
        // while the drag is over the widget, so a short-lived preview would be noticed.
        QVERIFY(!dragOver(&property, refused.get(), true, &shown));
        QCOMPARE(shown, QStringLiteral("[Auto create reference]"));
        QVERIFY(!property.reading());
        QMimeData foreign;
        foreign.setText(QStringLiteral("380,1"));
        QVERIFY(!dragOver(&property, &foreign, true));

        // A spectral one shows while it hovers and goes when it leaves.
        Meter::IReadingPtr const reading = spectral(380.0, 780.0, 5.0, 1.0);
        auto hovering = readingDrag(reading);
        // With drop false the entry is accepted and followed by a leave. The same data is used
        // again below for the real drop.
        QVERIFY(dragOver(&property, hovering.get(), false, &shown));
        QVERIFY2(shown.startsWith(QStringLiteral("380 nm. to 780 nm. every 5 nm.")),
                 qPrintable(shown));
        QCOMPARE(property.valueText(), QStringLiteral("[Auto create reference]"));
        // Hovering alone is no change: the count stays at 1 until the drop raises it to 2.
        QCOMPARE(changed.count(), 1);
        QVERIFY(dragOver(&property, hovering.get(), true));
        QCOMPARE(property.reading(), reading);
        QCOMPARE(changed.count(), 2);
        // The same reading again changes nothing; a non-spectral one empties.
        property.setReading(reading);
        QCOMPARE(changed.count(), 2);
        property.setReading(tristimulusOnly());
        // setReading does not turn the reading away as a drag does. It empties the property, and
        // since a reading was held the change is reported, making 3.
        QCOMPARE(changed.count(), 3);
        QVERIFY(!property.reading());
        QCOMPARE(property.valueText(), QStringLiteral("[Auto create reference]"));
    }

    // A start leaves the inspector hidden with its tabs unbuilt. The
    // logging state read at the start (the state files are read once the
    // window is built) is the loggers' when the Data Log tab comes later:
    // the tab shows the file being logged to, and a measurement added
    // reaches the file with the selected fields.
    void dataLogOfTheStartWhenTheInspectorComesLate()
    {
        PexaroTesting::Fixture fixture;
        QString const logFile = fixture.path(QStringLiteral("earlier.csv"));
        QByteArray earlierSession;
        {
            // A manager of its own stands for the earlier session. It ends with this block, so
            // only the saved bytes and the file name are carried over to the workspace.
            Application::LoggingManager earlier;
            auto file = earlier.dataLogger(QStringLiteral("FileDataLogger"))
                            .dynamicCast<Application::FileDataLogger>();
            QVERIFY(file);
            file->setFileName(logFile);
            file->setEnabled(true);
            // These two fields, in this order, decide the two values that the logged row must have
            // at the end.
            earlier.setSelectedDataFieldIds({ FieldId::X, FieldId::Y });
            // The file logger stays enabled, but logging as a whole is saved as off. Restoring
            // therefore opens nothing, and switching it on later is a real change that brings up
            // the tab.
            earlier.setDataLoggingEnabled(false);
            earlierSession = earlier.saveState();
        }
        ColorimeterWorkspace workspace(fixture.application());
        Application::LoggingManager *logging = fixture.application()->loggingManager();
        // Restored after the workspace is built and before its inspector has tabs, which is the
        // order this test is about.
        QVERIFY(logging->restoreState(earlierSession));
        auto *inspector = dynamic_cast<WorkspaceInspector *>(workspace.inspector());
        QVERIFY(inspector);
        QVERIFY(inspector->isHidden());
        // findChild only looks. Calling dataLogger or properties here would build the tabs and
        // defeat the check.
        QVERIFY2(!inspector->findChild<QTabWidget *>(), "the tabs were built at the start");
        QVERIFY2(!workspace.propertyWidget(4), "the property widgets were made at the start");

        logging->setDataLoggingEnabled(true);
        QVERIFY(!inspector->isHidden());
        WorkspaceDataLog *dataLog = inspector->dataLogger();
        QCOMPARE_OBJECT(inspector->tabWidget()->currentWidget(), dataLog);
        // The path was restored before this line edit existed, so the tab must have fetched it
        // from the logger when it was built.
        QCOMPARE(dataLog->findChild<QLineEdit *>(QStringLiteral("lineEditFileLoggingProperties"))
                     ->text(),
                 logFile);
        QVERIFY(dataLog->findChild<QCheckBox *>(QStringLiteral("checkBoxEnableFileLogging"))
                    ->isChecked());
        QVERIFY(
            dataLog->findChild<QCheckBox *>(QStringLiteral("checkBoxEnableLogging"))->isChecked());

        Meter::IReadingPtr const reading(new Colorimeter::TristimulusReading(
            Spectrane::Tristimulus::fromYxy(80.0, 0.3127, 0.3290), Spectrane::CIE1931_2Degree,
            QDateTime::currentDateTime()));
        workspace.addReading(reading, QStringLiteral("M1"));
        // The reading may reach the project only after addReading has returned, so events are
        // processed until the count is 1.
        QTRY_VERIFY(workspace.project()->count() == 1);
        // Switched off before the file is read, so that no further row can be added meanwhile.
        logging->setDataLoggingEnabled(false);
        QFile log(logFile);
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList rows;
        // Lines that begin with "##" and empty lines are not data. What remains must be the one
        // measurement.
        for (QString const &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')))
            if (!line.isEmpty() && !line.startsWith(QLatin1String("##")))
                rows << line;
        QCOMPARE(rows.size(), 1);
        QStringList const values = rows.first().split(QLatin1Char(','));
        QCOMPARE(values.size(), 2);
        // X = x / y Y and Y of the reading (Y 80 at x 0.3127, y 0.3290).
        QVERIFY2(qAbs(values.at(0).toDouble() - 0.3127 / 0.3290 * 80.0) < 1e-6,
                 qPrintable(values.at(0)));
        QVERIFY2(qAbs(values.at(1).toDouble() - 80.0) < 1e-6, qPrintable(values.at(1)));
    }

    // The inspector built when it is first shown holds and shows what it
    // held and showed when a start showed it at once: its tabs, their
    // widgets with the workspace's property values, and its picture.
    void inspectorShownLateShowsWhatItShowedBuiltAtOnce()
    {
        PexaroTesting::Fixture fixture;
        // Both workspaces share these settings, so the visibility is written before each one is
        // built: true for the first, false for the second.
        QSettings *settings = fixture.application()->settings(QSettings::UserScope);
        Meter::IReadingPtr const reference = spectral(380.0, 780.0, 5.0, 1.0);
        Meter::IReadingPtr const sample = tristimulusOnly();
        // Both workspaces get the same values and size. For the late one this happens before its
        // property widgets exist, so the workspace has to keep the values until they are made.
        auto const fill = [&](ColorimeterWorkspace &workspace) {
            workspace.setCRIReference(reference);
            workspace.setLabSample2(sample);
            workspace.resize(1100, 700);
        };
        settings->setValue(QStringLiteral("Inspector/IsVisible"), true);
        ColorimeterWorkspace early(fixture.application());
        auto *earlyInspector = dynamic_cast<WorkspaceInspector *>(early.inspector());
        QVERIFY(earlyInspector && earlyInspector->findChild<QTabWidget *>());
        fill(early);
        settings->setValue(QStringLiteral("Inspector/IsVisible"), false);
        ColorimeterWorkspace late(fixture.application());
        auto *lateInspector = dynamic_cast<WorkspaceInspector *>(late.inspector());
        QVERIFY(lateInspector && !lateInspector->findChild<QTabWidget *>());
        fill(late);
        // Showing the inspector for the first time is what builds its tabs.
        late.toggleInspector();
        QVERIFY(!lateInspector->isHidden());

        QList<QImage> images;
        for (ColorimeterWorkspace *workspace : { &early, &late }) {
            workspace->show();
            QVERIFY(QTest::qWaitForWindowExposed(workspace));
            // Pending layout and paint work is finished before the picture is taken; otherwise the
            // two could differ by timing alone. The early workspace gives image 0, the late one
            // image 1.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            images << workspace->inspector()->widget()->grab().toImage();
        }
        // Size and form are compared before the pixels, because a mismatch of pictures doesn't
        // tell what differs.
        QCOMPARE(lateInspector->size(), earlyInspector->size());
        QCOMPARE(TestSupport::FormPicture::of(lateInspector->tabWidget()),
                 TestSupport::FormPicture::of(earlyInspector->tabWidget()));
        QVERIFY2(images.at(1) == images.at(0), "the inspector built late shows another picture");
        auto *cri = qobject_cast<ReadingProperty *>(lateInspector->properties()->property(4));
        QVERIFY(cri);
        QCOMPARE(cri->reading(), reference);
        // Property 2 shows the sample given to setLabSample2, which has no spectrum, unlike the
        // reference.
        QCOMPARE(
            qobject_cast<ReadingProperty *>(lateInspector->properties()->property(2))->reading(),
            sample);
    }
};

VISTREL_TEST(TestInspector)
#include "tst_inspector.moc"

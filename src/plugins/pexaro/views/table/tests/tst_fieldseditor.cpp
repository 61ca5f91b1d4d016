/*
 * Drives the path from the Data view's customize button to its fields editor, inside a workspace
 * built on the fixture's application. The reading goes in first, then the button is clicked, and
 * the editor is looked up among the view's child objects rather than through an accessor. That
 * lookup also shows when a closed editor has gone and a new one has taken its place.
 */
#include <pexarotesting.h>

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/views/editors/measurementdatafieldswidget.h>
#include <pexaro/views/table/measurementstable.h>
#include <pexaro/views/table/measurementsview.h>

#include <colorimeter/readings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <testsupport/testregistry.h>

#include <QDateTime>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Pexaro;

// The Data view's "Customize..." opens the workspace's Columns editor over
// the view's own fields and grid.
class TestFieldsEditor : public QObject
{
    Q_OBJECT

private slots:
    void customizeOpensTheColumnsEditor()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        // The cast gives null if the workspace returns no view or one of another type; QVERIFY
        // then leaves the test before the pointer is used.
        auto *data = dynamic_cast<MeasurementsView *>(workspace.view(QStringLiteral("Data"), 0));
        QVERIFY(data);
        workspace.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                 Spectrane::Tristimulus(20, 21, 22), Spectrane::CIE1931_2Degree,
                                 QDateTime::currentDateTime())),
                             QString());
        QVERIFY(data->customizeButton()->isEnabled());
        QVERIFY(data->findChildren<MeasurementDataFieldsWidget *>().isEmpty());

        QTest::mouseClick(data->customizeButton(), Qt::LeftButton);
        QList<MeasurementDataFieldsWidget *> const editors
            = data->findChildren<MeasurementDataFieldsWidget *>();
        // This check must precede first(), which needs a non-empty list.
        QCOMPARE(editors.size(), 1);
        MeasurementDataFieldsWidget *editor = editors.first();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->fields(), data->model()->fields());
        QCOMPARE(editor->view(), data->table()->tableView());
        QVERIFY(editor->showColorMatchingFunctionEnabled());

        // Closed, it goes; a second click makes a fresh one.
        editor->window()->close();
        // Destruction may wait for the event loop, so the check is retried while events run. The
        // editor pointer must not be used after this.
        QTRY_VERIFY(data->findChildren<MeasurementDataFieldsWidget *>().isEmpty());
        QTest::mouseClick(data->customizeButton(), Qt::LeftButton);
        QCOMPARE(data->findChildren<MeasurementDataFieldsWidget *>().size(), 1);
    }
};

VISTREL_TEST(TestFieldsEditor)
#include "tst_fieldseditor.moc"

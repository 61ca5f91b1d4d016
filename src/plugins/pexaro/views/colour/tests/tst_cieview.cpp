// The CIE view: columns by space, tool bar, chart and list over the
// workspace's model, clipboard, colour-matching function, saved state, and
// the view inside a real workspace fed by the KV-900.
#include "measurementfixtures.h"
#include "pexarotesting.h"
#include "screenshots.h"

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/views/colour/cieplot.h>
#include <pexaro/views/colour/cieview.h>
#include <pexaro/views/common/measurementslistview.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/common/viewstate.h>

#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/measurementproxymodel.h>
#include <spectrane/colorimetry/cie.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <testsupport/testregistry.h>

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using Pexaro::CIEPlot;
using Pexaro::CIEView;

namespace FieldId = Application::DataFieldId;

namespace {

Spectrane::Tristimulus const CIEViewD65(95.047, 100.0, 108.883);
Spectrane::Tristimulus const CIEViewA(109.850, 100.0, 35.585);

Spectrane::ColorProfile cieViewSrgb()
{
    Spectrane::ColorProfile profile;
    // stateRoundTrip() recognises the restored profile by this name.
    profile.setName(QStringLiteral("sRGB"));
    profile.setRed(Spectrane::CIE::Yxy_to_XYZ(21.26, 0.64, 0.33));
    profile.setGreen(Spectrane::CIE::Yxy_to_XYZ(71.52, 0.30, 0.60));
    profile.setBlue(Spectrane::CIE::Yxy_to_XYZ(7.22, 0.15, 0.06));
    profile.setWhite(CIEViewD65);
    return profile;
}

// The titles of the list's shown columns, left to right.
QStringList shownColumns(CIEView &view)
{
    // Walks the columns in model order. A view without a list model, as while paused, gives an
    // empty list.
    QStringList titles;
    QAbstractItemModel *model = view.listView()->model();
    for (int i = 0; model && i < model->columnCount(); ++i)
        if (!view.listView()->isColumnHidden(i))
            titles << model->headerData(i, Qt::Horizontal).toString();
    return titles;
}

// The model is constructed from the project, so the project has to be declared first; members are
// destroyed in reverse, which removes the model before the project. Cases declare this ahead of
// the view that uses it, so the view goes first of all.
struct Project
{
    QSharedPointer<Application::MeasurementProject> project
        = QSharedPointer<Application::MeasurementProject>::create();
    Application::HierarchicalMeasurementsModel model { project };

    void add(QString const &name, Spectrane::Tristimulus const &value)
    {
        project->addMeasurement(ViewsTesting::tristimulusMeasurement(name, value));
    }
};

// Returns the first action with exactly this text, or null. Callers trigger the result unchecked,
// so the text has to be one that the bar really has.
QAction *toolBarAction(QToolBar *bar, QString const &text)
{
    for (QAction *action : bar->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class TestCIEView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    // The columns a space shows; a new view only reaches "Y" by a change
    // of space.
    void columnsFollowTheSpace_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("button");
        // The view already is in this space, so setCIESpace() changes nothing and the list keeps
        // the columns of a new view. The other rows cause a real change, and "Y" or its 10-degree
        // counterpart appears.
        QTest::newRow("1931 new") << int(Spectrane::CIExy2Degree)
                                  << QStringList { "Name", "x", "y", "CCT" } << "CIE 1931 (x, y)";
        QTest::newRow("1960") << int(Spectrane::CIEuv)
                              << QStringList { "Name", "Y", "u", "v", "CCT" } << "CIE 1960 (u, v)";
        QTest::newRow("1976") << int(Spectrane::CIEupvp)
                              << QStringList { "Name", "Y", "u'", "v'", "CCT" }
                              << "CIE 1976 (u', v')";
        QTest::newRow("1964") << int(Spectrane::CIExy10Degree)
                              << QStringList { "Name", "Y (10°)", "x (10°)", "y (10°)", "CCT" }
                              << "CIE 1964 (x10, y10)";
        // An unknown number leaves no chromaticity columns, and the button keeps the 1931 entry
        // although the chart reports 7.
        QTest::newRow("unknown") << 7 << QStringList { "Name", "Y", "CCT" } << "CIE 1931 (x, y)";
    }

    void columnsFollowTheSpace()
    {
        QFETCH(int, space);
        QFETCH(QStringList, columns);
        QFETCH(QString, button);
        Project p;
        CIEView view(Spectrane::CIExy2Degree, nullptr);
        view.setModel(&p.model);
        // All 26 columns exist in each space. A change of space only shows or hides them, so
        // column indexes stay valid throughout.
        QCOMPARE(view.proxyModel()->columnCount(), 26);
        view.setCIESpace(space);
        QCOMPARE(int(view.plot()->CIESpace()), space);
        QCOMPARE(shownColumns(view), columns);
        QCOMPARE(view.spaceButton()->defaultAction()->text(), button);
    }

    // A view made in CIE 1964 starts with that space's columns, and
    // asking for the current space leaves the user's columns alone.
    void currentSpaceKeepsTheUsersColumns()
    {
        Project p;
        CIEView view(Spectrane::CIExy10Degree, nullptr);
        view.setModel(&p.model);
        QCOMPARE(shownColumns(view),
                 (QStringList { "Name", "Y (10°)", "x (10°)", "y (10°)", "CCT" }));
        // Two edits that the space's own rule would undo: one of its columns hidden and a foreign
        // one shown. Neither asking for the same space nor setting the same model may apply that
        // rule again. The added column stands before "Y (10°)" because the order is that of the
        // model, not of switching on.
        view.field(FieldId::CIEx10)->setVisible(false);
        view.field(FieldId::IlluminanceLux)->setVisible(true);
        view.setCIESpace(Spectrane::CIExy10Degree);
        view.setModel(&p.model);
        QCOMPARE(shownColumns(view),
                 (QStringList { "Name", "Illuminance (lux)", "Y (10°)", "y (10°)", "CCT" }));
    }

    // The tool bar: the list toggle, the space menu through the mapper,
    // the chart toggles and the gamut menu.
    void toolBarDrivesChartAndList()
    {
        CIEView view(Spectrane::CIExy2Degree, nullptr);
        QStringList texts;
        for (QAction *action : view.toolBar()->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        // Compared as a whole, so the order matters too. The empty strings are actions without
        // text, as QToolBar creates for an embedded widget.
        QCOMPARE(texts,
                 (QStringList { "Toggle measurement list", QString(), "|", "Toggle Grid",
                                "Toggle Color CIE", "Toggle Labels", QString() }));

        QStringList spaces;
        for (QAction *action : view.spaceButton()->menu()->actions())
            spaces << (action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(spaces,
                 (QStringList { "CIE 1931 (x, y)", "CIE 1960 (u, v)", "CIE 1976 (u', v')", "|",
                                "CIE 1964 (x10, y10)" }));
        // Entry 2 is the third one, ahead of the separator, so here the position in the menu
        // equals the number of the space, 2.
        view.spaceButton()->menu()->actions().at(2)->trigger();
        QCOMPARE(int(view.plot()->CIESpace()), 2);
        QCOMPARE(view.spaceButton()->defaultAction()->text(), QStringLiteral("CIE 1976 (u', v')"));

        // The state is read first and its opposite expected afterwards, so the check holds
        // whatever the chart starts with.
        bool const grid = view.plot()->isElementVisible(CIEPlot::Grid);
        toolBarAction(view.toolBar(), "Toggle Grid")->trigger();
        QCOMPARE(view.plot()->isElementVisible(CIEPlot::Grid), !grid);
        bool const labels = view.plot()->isElementVisible(CIEPlot::Labels);
        toolBarAction(view.toolBar(), "Toggle Labels")->trigger();
        QCOMPARE(view.plot()->isElementVisible(CIEPlot::Labels), !labels);

        view.plot()->setColorProfile(cieViewSrgb());
        QCOMPARE(view.gamutButton()->defaultAction()->text(), QStringLiteral("Toggle Gamut"));
        // The second entry of the gamut menu removes the profile itself, where the button's
        // default action only toggles its display.
        view.gamutButton()->menu()->actions().at(1)->trigger();
        QVERIFY(view.plot()->colorProfile().isEmpty());

        view.resize(900, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // isVisible() is true only when all parents are shown too, so the view has to be on screen
        // before the panel's toggle can be checked.
        QVERIFY(view.listPanel()->isVisible());
        toolBarAction(view.toolBar(), "Toggle measurement list")->trigger();
        QVERIFY(!view.listPanel()->isVisible());
        toolBarAction(view.toolBar(), "Toggle measurement list")->trigger();
        QVERIFY(view.listPanel()->isVisible());
    }

    // Chart and list show the model; a paused view shows nothing and
    // catches up when resumed.
    void chartAndListFollowTheModel()
    {
        Project p;
        // One measurement exists before the view and one is added afterwards, which covers both
        // ways a row reaches it. The list shows the new row at once; the chart needs the event
        // loop, hence the waiting comparison.
        p.add("D65", CIEViewD65);
        CIEView view(Spectrane::CIExy2Degree, nullptr);
        view.setModel(&p.model);
        QCOMPARE(view.model(), &p.model);
        p.add("A", CIEViewA);
        QCOMPARE(view.listView()->model()->rowCount(), 2);
        QTRY_COMPARE(view.plot()->pointCount(), 2);
        QCOMPARE(view.listView()->model()->index(1, 0).data().toString(), QStringLiteral("A"));
        // Column 15 holds x, and the user role gives it as a number, not as display text. For A it
        // is 109.85 / (109.85 + 100 + 35.585), about 0.4476.
        QVERIFY(qAbs(view.listView()->model()->index(1, 15).data(Qt::UserRole).toDouble() - 0.4476)
                < 1e-3);

        // Pausing takes the model away from the list and empties the chart at once. The
        // measurement added meanwhile is therefore only seen after resume(), which reads all rows
        // again and brings back three, not just the new one.
        view.pause();
        QVERIFY(!view.listView()->model());
        QCOMPARE(view.plot()->pointCount(), 0);
        p.add("D65 again", CIEViewD65);
        view.resume();
        QCOMPARE(view.listView()->model()->rowCount(), 3);
        QTRY_COMPARE(view.plot()->pointCount(), 3);
        // The columns survive the pause. "Y" is still missing because resuming is not a change of
        // space.
        QCOMPARE(shownColumns(view), (QStringList { "Name", "x", "y", "CCT" }));
    }

    // The selected row as text beside the chart's picture; without a
    // selection the picture alone.
    void copyPutsRowsAndChart()
    {
        Project p;
        p.add("D65", CIEViewD65);
        p.add("A", CIEViewA);
        CIEView view(Spectrane::CIExy2Degree, nullptr);
        view.setModel(&p.model);
        view.resize(800, 500);

        // The view has a size but was never shown, so the chart's picture must not depend on a
        // window on screen.
        view.copy();
        QMimeData const *mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime);
        QVERIFY(!mime->hasText());
        QVERIFY(mime->hasImage());

        // The Rows flag extends the selection from the one index to its whole row, which is what
        // the copied text is built from.
        view.listView()->selectionModel()->select(view.listView()->model()->index(1, 0),
                                                  QItemSelectionModel::ClearAndSelect
                                                      | QItemSelectionModel::Rows);
        view.copy();
        // Fetched again because the second copy replaced the clipboard's content, and the earlier
        // pointer belonged to the old one.
        mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime->hasImage());
        // Trimming drops a closing line break, which would otherwise count as a second, empty
        // line.
        QStringList const lines = mime->text().trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().section(QLatin1Char('\t'), 0, 0), QStringLiteral("A"));
    }

    // Property 6 reaches the fields that take a function and only those;
    // other properties change nothing.
    void colourMatchingFunctionReachesItsFields()
    {
        CIEView view(Spectrane::CIExy2Degree, nullptr);
        auto function = Spectrane::ColorMatchingFunctionPtr::create();
        // These 20 fields and the 6 below make up the 26 columns of the list, so each field is
        // checked to be either a taker or not. Those left out are the view column and the values
        // of the 10-degree observer.
        QList<int> const takers = { FieldId::LuminanceNits,
                                    FieldId::LuminanceFootLamberts,
                                    FieldId::IlluminanceLux,
                                    FieldId::IlluminanceFootCandles,
                                    FieldId::LuminousIntensityCandelas,
                                    FieldId::LuminousIntensityMillicandelas,
                                    FieldId::LuminousFluxLumens,
                                    FieldId::LuminousFluxCandelas,
                                    FieldId::X,
                                    FieldId::Y,
                                    FieldId::Z,
                                    FieldId::CIEx,
                                    FieldId::CIEy,
                                    FieldId::CIEu,
                                    FieldId::CIEv,
                                    FieldId::CIEuPrime,
                                    FieldId::CIEvPrime,
                                    FieldId::CCT,
                                    FieldId::ReciprocalCCT,
                                    FieldId::UVDeviation };
        QList<int> const others = { FieldId::ViewColumn, FieldId::X10,    FieldId::Y10,
                                    FieldId::Z10,        FieldId::CIEx10, FieldId::CIEy10 };

        // The same function under another property's id: the id alone must decide, not the type of
        // the value.
        view.workspacePropertyChanged(Pexaro::CRIReferenceId, QVariant::fromValue(function));
        for (int id : takers)
            QVERIFY(!view.field(id)->colorMatchingFunction());

        view.workspacePropertyChanged(Pexaro::ColorMatchingFunctionId,
                                      QVariant::fromValue(function));
        // Compares pointers, so the fields have to share this very function. A default-constructed
        // one is enough, since nothing is computed with it.
        for (int id : takers)
            QVERIFY2(view.field(id)->colorMatchingFunction() == function,
                     qPrintable(QString::number(id)));
        for (int id : others)
            QVERIFY2(!view.field(id)->colorMatchingFunction(), qPrintable(QString::number(id)));

        // A number holds no function, so the conversion gives a null pointer. The fields must drop
        // the function they had and not keep the old one.
        view.workspacePropertyChanged(Pexaro::ColorMatchingFunctionId, QVariant(42));
        for (int id : takers)
            QVERIFY(!view.field(id)->colorMatchingFunction());
    }

    // Space, profile, switches and columns come back; the panel's saved
    // visibility is the user's choice even while the view is not shown.
    void stateRoundTrip()
    {
        CIEView view(Spectrane::CIExy2Degree, nullptr);
        view.setCIESpace(Spectrane::CIEupvp);
        view.plot()->setColorProfile(cieViewSrgb());
        view.plot()->setElementVisible(CIEPlot::Grid, false);
        view.plot()->setElementVisible(CIEPlot::Gamut, true);
        view.plot()->setElementVisible(CIEPlot::Color, true);
        view.plot()->setElementVisible(CIEPlot::Labels, false);
        // Both changes come after the change of space, so they depart from the columns of CIE
        // 1976: one foreign column is shown and u' is hidden. The restored view has to show
        // exactly this mixture.
        view.field(FieldId::LuminanceFootLamberts)->setVisible(true);
        view.field(FieldId::CIEuPrime)->setVisible(false);
        QVERIFY(!view.isVisible());

        QVariantMap map;
        QVERIFY(Pexaro::Internal::ViewState::read(view.saveState(), map));
        // The stored type is checked along with the value, because a plain int would pass the
        // toInt() comparison too.
        QCOMPARE(map.value("IsDataViewVisible").userType(), int(QMetaType::Short));
        QCOMPARE(map.value("IsDataViewVisible").toInt(), 1);
        QCOMPARE(map.value("CIESpace").toInt(), 2);
        QCOMPARE(map.value("Fields").toMap().size(), 26);

        Project p;
        CIEView restored(Spectrane::CIExy2Degree, nullptr);
        restored.setModel(&p.model);
        // Hidden beforehand, so that a restore which ignores the saved 1 would be noticed.
        restored.listPanel()->hide();
        QVERIFY(restored.restoreState(view.saveState()));
        QCOMPARE(int(restored.plot()->CIESpace()), 2);
        QCOMPARE(restored.plot()->colorProfile().name(), QStringLiteral("sRGB"));
        QVERIFY(!restored.plot()->isElementVisible(CIEPlot::Grid));
        QVERIFY(restored.plot()->isElementVisible(CIEPlot::Gamut));
        QVERIFY(restored.plot()->isElementVisible(CIEPlot::Color));
        QVERIFY(!restored.plot()->isElementVisible(CIEPlot::Labels));
        // This view has not been shown, so isVisible() would be false in any case. isHidden()
        // tells whether the panel itself was hidden.
        QVERIFY(!restored.listPanel()->isHidden());
        // Stored columns win over the space rule.
        QCOMPARE(shownColumns(restored),
                 (QStringList { "Name", "Luminance (fL)", "Y", "v'", "CCT" }));
        QCOMPARE(restored.spaceButton()->defaultAction()->text(),
                 QStringLiteral("CIE 1976 (u', v')"));

        // A panel the user closed is saved closed.
        restored.toggleDataView();
        restored.show();
        QVERIFY(QTest::qWaitForWindowExposed(&restored));
        // The two toggles do not cancel each other out: the first came before the view was on
        // screen, this one after, and the panel ends up closed.
        restored.toggleDataView();
        QVERIFY(!restored.listPanel()->isVisible());
        QVERIFY(Pexaro::Internal::ViewState::read(restored.saveState(), map));
        QCOMPARE(map.value("IsDataViewVisible").toInt(), 0);
    }

    // Missing keys switch off; damaged bytes, a stream holding no map and
    // an unknown space change nothing of what they would set.
    void restoreRefusesWhatItCannotUse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("space");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("grid");

        // Holds no profile and leaves out most other keys. The rows below change one thing at a
        // time from this map or from its bytes.
        QVariantMap full;
        full.insert("CIESpace", Pexaro::Internal::ViewState::shortValue(1));
        full.insert("IsDataViewVisible", Pexaro::Internal::ViewState::shortValue(1));
        full.insert("IsGridVisible", QStringLiteral("1"));
        QByteArray const good = Pexaro::Internal::ViewState::write(full);
        QByteArray number;
        {
            // A well-formed stream with an int in it, so it must be refused for its content and
            // not for a read error. The fixed stream version keeps the bytes independent of the Qt
            // version in use.
            QDataStream stream(&number, QIODevice::WriteOnly);
            stream.setVersion(12);
            stream << QVariant(5);
        }
        // A copy, so full keeps its space 1. Inserting under an existing key replaces the value.
        QVariantMap unknown = full;
        unknown.insert("CIESpace", 9);

        QTest::newRow("whole, grid as text") << good << true << 1 << true << true;
        QTest::newRow("no keys") << Pexaro::Internal::ViewState::write({}) << true << 0 << false
                                 << false;
        // Accepted as a whole: only the space is ignored and stays at the 0 the view was made
        // with, while panel and grid are still taken from the map.
        QTest::newRow("unknown space")
            << Pexaro::Internal::ViewState::write(unknown) << true << 0 << true << true;
        // For this and the other refused rows the expected values are simply the state set up in
        // restoreRefusesWhatItCannotUse(): space 0, panel open, grid on.
        QTest::newRow("empty") << QByteArray() << false << 0 << true << true;
        QTest::newRow("cut short") << good.left(good.size() - 3) << false << 0 << true << true;
        QTest::newRow("not a map") << number << false << 0 << true << true;
        QTest::newRow("garbage") << QByteArray(40, '\x7f') << false << 0 << true << true;
    }

    void restoreRefusesWhatItCannotUse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QFETCH(int, space);
        QFETCH(bool, panel);
        QFETCH(bool, grid);
        CIEView view(Spectrane::CIExy2Degree, nullptr);
        view.plot()->setColorProfile(cieViewSrgb());
        // Grid and profile are set before restoring, so both outcomes can be seen: a refused state
        // leaves them alone, an accepted one without their keys switches off the grid and clears
        // the profile.
        view.plot()->setElementVisible(CIEPlot::Grid, true);
        QCOMPARE(view.restoreState(bytes), accepted);
        QCOMPARE(int(view.plot()->CIESpace()), space);
        QCOMPARE(!view.listPanel()->isHidden(), panel);
        QCOMPARE(view.plot()->isElementVisible(CIEPlot::Grid), grid);
        // None of the accepted maps holds a profile, so the profile is empty exactly when the
        // state was accepted. After a refusal the sRGB profile must still be there.
        QCOMPARE(view.plot()->colorProfile().isEmpty(), accepted);
    }

    // In the workspace: the creator table's view, named "CIE", shows the
    // KV-900's captures.
    void showsCapturesInTheWorkspace()
    {
        // Declared before the workspace, which uses the fixture's application and is therefore
        // destroyed first.
        PexaroTesting::Fixture fixture;
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        // The cast gives null both when there is no such view and when it is of another class, and
        // the next check catches either.
        auto *view = dynamic_cast<CIEView *>(workspace.view(QStringLiteral("CIE"), 0));
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("CIE"));
        QVERIFY(fixture.captureFromKV900(workspace, 3));
        QTRY_COMPARE(view->plot()->pointCount(), 3);
        QCOMPARE(view->listView()->model()->rowCount(), 3);

        // Without a parent the view becomes a window of its own, so it can be shown and grabbed
        // without the rest of the workspace.
        view->setParent(nullptr);
        view->resize(1100, 650);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->listView()->setCurrentIndex(view->listView()->model()->index(1, 0));
        QVERIFY(ViewsTesting::saveScreenshot(view->grab().toImage(),
                                             QStringLiteral("colourviews-cie-kv900")));
        // Hands the view back to the workspace, which as its QObject parent deletes it. Left
        // without a parent, nothing here would.
        view->setParent(&workspace);
    }
};

VISTREL_TEST(TestCIEView)
#include "tst_cieview.moc"

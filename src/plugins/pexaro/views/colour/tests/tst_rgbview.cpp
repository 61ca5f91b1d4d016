// The RGB balance view in the measurement workspace: columns by space, the
// balanced measurement following the list and the model, the workspace's
// RGB colour profile kept in step, the saved state, and KV-900 captures
// balanced against sRGB on screen.
#include "colourmeasurements.h"
#include "measurementfixtures.h"
#include "pexarotesting.h"
#include "screenshots.h"

#include <pexaro/colorprofiledrop.h>
#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/core/standardmeasurement.h>
#include <pexaro/views/colour/cieplot.h>
#include <pexaro/views/colour/rgbbalanceeditor.h>
#include <pexaro/views/colour/rgbdatawidget.h>
#include <pexaro/views/colour/rgbscalewidget.h>
#include <pexaro/views/colour/rgbview.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/common/viewdialogs.h>
#include <pexaro/views/common/viewstate.h>
#include <pexaro/workspacecomponents.h>

#include <colorimeter/ireadings.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/measurementproxymodel.h>
#include <spectrane/colorimetry/cie.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemView>
#include <QAction>
#include <QDragEnterEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <optional>

using namespace ViewsTesting;

namespace FieldId = Application::DataFieldId;
using Pexaro::RGBView;

namespace {

RGBView *rgbViewOf(Pexaro::ColorimeterWorkspace &workspace)
{
    return dynamic_cast<RGBView *>(workspace.view(QStringLiteral("RGB"), 0));
}

QStringList rgbViewShownColumns(RGBView const &view)
{
    auto *tree = qobject_cast<QTreeView *>(view.listView());
    QStringList list;
    for (int c = 0; c < view.proxy()->columnCount(); ++c) {
        if (!tree->isColumnHidden(c))
            list << view.proxy()->headerData(c, Qt::Horizontal).toString();
    }
    return list;
}

QStringList rgbViewReadOuts(RGBView const &view)
{
    QStringList list;
    for (QLineEdit *edit : view.barPanel()->form().lineEdit)
        list << edit->text();
    return list;
}

QList<bool> rgbViewLocksShown(RGBView const &view)
{
    QList<bool> list;
    for (QPushButton *button : view.barPanel()->form().lockButton)
        list << !button->isHidden();
    return list;
}

// Drags a profile onto the widget and drops it there; whether the drop was
// taken.
bool dropProfile(QWidget *target, Spectrane::ColorProfile const &profile)
{
    QMimeData mime;
    mime.setData(Pexaro::colorProfileMimeType(), Pexaro::ColorProfileDrop::encode(profile));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QByteArray stateOf(QVariantMap const &map)
{
    return Pexaro::Internal::ViewState::write(map);
}

QVariantMap mapOf(QByteArray const &state)
{
    QVariantMap map;
    Pexaro::Internal::ViewState::read(state, map);
    return map;
}

} // namespace

class TestRGBView : public QObject
{
    Q_OBJECT

    // The texts checked here are written with a point, as the C locale
    // shows them.
    std::optional<TestSupport::ShownLocale> m_locale;

private slots:
    void initTestCase()
    {
        m_locale.emplace(QLocale::c());
        PexaroTesting::initializePlugin();
    }

    void cleanupTestCase() { m_locale.reset(); }

    // The columns follow the space: Y and the pair of the space, CCT and
    // R, G, B; the space button shows the space; the 10-degree space is
    // refused.
    void columnsFollowTheSpace_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<QStringList>("columns");
        QString const kelvin = QStringLiteral("CCT");
        QTest::newRow("1931") << int(Spectrane::CIExy2Degree)
                              << QStringList { "Name", "Y", "x", "y", kelvin, "R", "G", "B" };
        QTest::newRow("1960") << int(Spectrane::CIEuv)
                              << QStringList { "Name", "Y", "u", "v", kelvin, "R", "G", "B" };
        QTest::newRow("1976") << int(Spectrane::CIEupvp)
                              << QStringList { "Name", "Y", "u'", "v'", kelvin, "R", "G", "B" };
        QTest::newRow("10 degree") << int(Spectrane::CIExy10Degree)
                                   << QStringList { "Name", "Y", "x", "y", kelvin, "R", "G", "B" };
    }
    void columnsFollowTheSpace()
    {
        QFETCH(int, space);
        QFETCH(QStringList, columns);
        PexaroTesting::Fixture fixture;
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        RGBView *view = rgbViewOf(workspace);
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("RGB View"));
        QCOMPARE(view->proxy()->columnCount(), 29);
        QCOMPARE(view->field(FieldId::CCT)->format(), QString::fromUtf8("%1 \u00b0K"));
        QCOMPARE(view->field(FieldId::X10)->name(), QString::fromUtf8("X (10\u00b0)"));
        QCOMPARE(view->field(FieldId::LuminanceFootLamberts)->tooltipText(),
                 QStringLiteral("<html><nobr>Luminance (fL)<br/>English Units</html>"));
        if (space == 0)
            view->setCIESpace(Spectrane::CIEuv);
        view->spaceAction(space == 3 ? 0 : space)->trigger();
        view->setCIESpace(space);
        QCOMPARE(rgbViewShownColumns(*view), columns);
        int const shown = space == 3 ? 0 : space;
        QCOMPARE(int(view->CIESpace()), shown);
        QCOMPARE(int(view->chart()->CIESpace()), shown);
        QCOMPARE(int(view->settingsPanel()->CIESpace()), shown);
        QCOMPARE(view->spaceButton()->defaultAction(), view->spaceAction(shown));
        QVERIFY(!view->canExportData());
    }

    // The balanced measurement: the list's current row, a new top-level row
    // (in a later turn, the list's selection untouched), nothing for a row
    // without tristimulus value (empty balance, black marker), nothing on
    // reset.
    void balanceFollowsListAndModel()
    {
        PexaroTesting::Fixture fixture;
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        RGBView *view = rgbViewOf(workspace);
        QVERIFY(view);
        auto project = workspace.project();
        project->addMeasurement(tristimulusMeasurement(QStringLiteral("A"), A, Qt::blue));
        project->addMeasurement(
            QSharedPointer<Pexaro::StandardMeasurement>::create(Meter::IReadingPtr()));
        QTRY_VERIFY(!(view->tristimulus() != A));

        QItemSelectionModel *selection = view->listView()->selectionModel();
        selection->setCurrentIndex(view->proxy()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        QVERIFY(!(view->tristimulus() != A));
        selection->setCurrentIndex(view->proxy()->index(1, 0), QItemSelectionModel::ClearAndSelect);
        QVERIFY(view->tristimulus().isEmpty());
        QCOMPARE(rgbViewReadOuts(*view), QStringList({ "0.00", "0.00", "0.00" }));
        QVERIFY(!view->chart()->isTristimulusMarkerVisible());

        selection->setCurrentIndex(view->proxy()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        project->addMeasurement(tristimulusMeasurement(QStringLiteral("D65"), D65));
        project->addMeasurement(
            tristimulusMeasurement(QStringLiteral("A half"), A.normalize(50.0)));
        QVERIFY(!(view->tristimulus() != A)); // queued
        QTRY_VERIFY(!(view->tristimulus() != A.normalize(50.0)));
        QCOMPARE(view->currentIndex().row(), 3);
        QCOMPARE(selection->currentIndex().row(), 0);

        project->clear();
        QVERIFY(view->tristimulus().isEmpty());
        QVERIFY(!view->currentIndex().isValid());
    }

    // The workspace's profile reaches the editor, the panels, the chart and
    // the R, G, B columns; a profile dropped or edited in the view goes back
    // as a copy unless the workspace holds a similar one.
    void profileInStepWithTheWorkspace()
    {
        PexaroTesting::Fixture fixture;
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        RGBView *view = rgbViewOf(workspace);
        QVERIFY(view);
        workspace.project()->addMeasurement(tristimulusMeasurement(QStringLiteral("A"), A));
        QTRY_VERIFY(!(view->tristimulus() != A));
        QVERIFY(view->proxy()->index(0, 26).data().toString().isEmpty());

        auto const shared = Spectrane::ColorProfilePtr::create(srgb());
        workspace.setRGBColorProfile(shared);
        QVERIFY(!(view->editor()->colorProfile() != srgb()));
        QVERIFY(!(view->settingsPanel()->colorProfile() != srgb()));
        QVERIFY(!(view->barPanel()->colorProfile() != srgb()));
        QVERIFY(!(view->chart()->colorProfile() != srgb()));
        QCOMPARE(workspace.RGBColorProfile(), shared);
        QCOMPARE(
            view->proxy()->fields().at(26)->data(workspace.project()->measurements().at(0), false),
            workspace.field(FieldId::R)->data(workspace.project()->measurements().at(0), false));
        QVERIFY(!view->proxy()->index(0, 26).data().toString().isEmpty());

        // Only the name differs: similar, not written.
        Spectrane::ColorProfile renamed = srgb();
        renamed.setName(QStringLiteral("Renamed"));
        QVERIFY(dropProfile(view->settingsPanel(), renamed));
        QCOMPARE(view->settingsPanel()->colorProfile().name(), QStringLiteral("Renamed"));
        QCOMPARE(workspace.RGBColorProfile(), shared);

        Spectrane::ColorProfile wide = srgb();
        wide.setRed(Spectrane::CIE::Yxy_to_XYZ(26.0, 0.70, 0.29));
        QVERIFY(dropProfile(view->chart(), wide));
        QVERIFY(workspace.RGBColorProfile() != shared);
        QVERIFY(!(*workspace.RGBColorProfile() != wide));
        QVERIFY(!(view->editor()->colorProfile() != wide));
        QVERIFY(!(view->settingsPanel()->colorProfile() != wide));

        // The bar panel's target luminance moves the white point; the
        // workspace follows.
        view->barPanel()->setTargetY(50.0);
        QVERIFY(qAbs(workspace.RGBColorProfile()->white().Y() - 50.0) < 1e-9);
        QVERIFY(qAbs(view->settingsPanel()->colorProfile().white().Y() - 50.0) < 1e-9);
    }

    // The saved state round-trips; absent keys keep what is shown; values
    // out of range are dropped; the profile area is saved as the user chose
    // it, also while the view is hidden.
    void stateRoundTrips()
    {
        PexaroTesting::Fixture fixture;
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        RGBView *view = rgbViewOf(workspace);
        QVERIFY(view);
        QVERIFY(!view->restoreState(QByteArray()));
        QVariantMap const fresh = mapOf(view->saveState());
        QCOMPARE(fresh.value("ColorProfileVisible").userType(), int(QMetaType::Short));
        QCOMPARE(fresh.value("ColorProfileVisible").toInt(), 0);
        QCOMPARE(fresh.value("CIESpace").toInt(), 0);
        QCOMPARE(fresh.value("AutoScale").toInt(), 1);
        QCOMPARE(fresh.value("Scale").toInt(), 100);
        QCOMPARE(fresh.value("ChannelLock").toInt(), 0);
        QCOMPARE(fresh.value("UseTargetY").toInt(), 0);
        QCOMPARE(fresh.value("Fields").toMap().size(), 29);

        view->setCIESpace(Spectrane::CIEupvp);
        view->settingsPanel()->setColorProfileVisible(true);
        view->barPanel()->setAutoScale(false);
        view->barPanel()->setScale(40);
        view->setChannelLock(Spectrane::BlueChannelLock);
        view->editor()->setUseTargetY(true);
        view->field(FieldId::Z)->setVisible(true);
        QByteArray const saved = view->saveState();
        QCOMPARE(mapOf(saved).value("ColorProfileVisible").toInt(), 1); // hidden view
        view->hide();

        Pexaro::ColorimeterWorkspace other(fixture.application());
        RGBView *restored = rgbViewOf(other);
        QVERIFY(restored->restoreState(saved));
        QCOMPARE(int(restored->CIESpace()), 2);
        QVERIFY(restored->settingsPanel()->isColorProfileShown());
        QVERIFY(!restored->barPanel()->autoScale());
        QCOMPARE(restored->barPanel()->scale(), 40);
        QCOMPARE(int(restored->channelLock()), 3);
        QVERIFY(restored->editor()->useTargetY());
        QVERIFY(restored->settingsPanel()->useTargetY());
        QVERIFY(rgbViewShownColumns(*restored).contains("Z"));
        QCOMPARE(restored->saveState(), saved);

        // Scale 3 keeps 40; no space keeps 2; lock 2 shows the green lock
        // only; a space or lock out of range is dropped.
        QVERIFY(
            restored->restoreState(stateOf({ { "Scale", QVariant::fromValue(short(3)) },
                                             { "ChannelLock", QVariant::fromValue(short(2)) } })));
        QCOMPARE(restored->barPanel()->scale(), 40);
        QCOMPARE(int(restored->CIESpace()), 2);
        QCOMPARE(int(restored->channelLock()), 2);
        QCOMPARE(rgbViewLocksShown(*restored), QList<bool>({ false, true, false }));
        QVERIFY(restored->restoreState(stateOf({ { "CIESpace", QVariant::fromValue(short(7)) },
                                                 { "ChannelLock", QVariant::fromValue(short(9)) },
                                                 { "Fields", QStringLiteral("junk") } })));
        QCOMPARE(int(restored->CIESpace()), 2);
        QCOMPARE(int(restored->channelLock()), 2);
        QCOMPARE(int(restored->editor()->CIESpace()), 2);

        QByteArray const before = restored->saveState();
        QVERIFY(!restored->restoreState(saved.left(saved.size() / 2)));
        QVERIFY(!restored->restoreState(QByteArray("\x00\x00\x00\x02junk", 8)));
        QCOMPARE(restored->saveState(), before);
    }

    // A paused view shows nothing and balances nothing; resuming shows the
    // rows again.
    void pauseAndResume()
    {
        PexaroTesting::Fixture fixture;
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        RGBView *view = rgbViewOf(workspace);
        view->pause();
        QCOMPARE(view->proxy()->rowCount(), 0);
        workspace.project()->addMeasurement(tristimulusMeasurement(QStringLiteral("A"), A));
        // The view takes inserted rows queued: deliver them, then check
        // that the paused view shows nothing.
        QCoreApplication::sendPostedEvents();
        QVERIFY(view->tristimulus().isEmpty());
        view->resume();
        QCOMPARE(view->proxy()->rowCount(), 1);
        QCOMPARE(view->model(), static_cast<QAbstractItemModel *>(workspace.model()));
    }

    // The columns editor opens as a pop-up whose top right corner sits at
    // the bottom right of the list panel's tool bar, over the view's own
    // fields and list; without an editor in the program nothing opens.
    void customizeOpensTheFieldsEditor()
    {
        static QList<Application::MeasurementDataFieldPtr> given;
        static QAbstractItemView *givenView = nullptr;
        Pexaro::ViewDialogs const saved = Pexaro::viewDialogs();
        Pexaro::viewDialogs().createFieldsEditor
            = [](QWidget *parent, QList<Application::MeasurementDataFieldPtr> const &fields,
                 QAbstractItemView *list) -> QWidget * {
            given = fields;
            givenView = list;
            auto *editor = new QLabel(QStringLiteral("Columns"), parent);
            editor->setObjectName(QStringLiteral("fieldsEditor"));
            return editor;
        };
        RGBView view(nullptr);
        view.resize(900, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.customizeAction()->trigger();
        Pexaro::viewDialogs().createFieldsEditor = nullptr;
        view.customizeAction()->trigger();
        Pexaro::viewDialogs() = saved;

        QList<QLabel *> const editors = view.findChildren<QLabel *>(QStringLiteral("fieldsEditor"));
        QCOMPARE(editors.size(), 1);
        QCOMPARE(given, view.proxy()->fields());
        QCOMPARE(givenView, view.listView());
        QWidget *popup = editors.first()->parentWidget();
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->size(), editors.first()->sizeHint());
        QWidget *bar = view.listPanel()->toolbar();
        QPoint const corner = bar->mapToGlobal(QPoint(bar->width(), bar->height()));
        // Where the window system's frame around the pop-up allows.
        QVERIFY(popup->windowHandle());
        QMargins const frame = popup->windowHandle()->frameMargins();
        QCOMPARE(popup->pos(),
                 corner - QPoint(popup->width(), 0) + QPoint(frame.left(), frame.top()));
        popup->close();
    }

    // Captures from the KV-900 balanced against sRGB: red locked reads the
    // other channels against red; pictures of the view.
    void capturesBalancedOnScreen()
    {
        PexaroTesting::Fixture fixture;
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        workspace.setRGBColorProfile(Spectrane::ColorProfilePtr::create(srgb()));
        RGBView *view = rgbViewOf(workspace);
        QVERIFY(view);
        workspace.switchView(7);
        workspace.resize(1100, 760);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        QVERIFY(view->isVisible());
        QList<double> const kelvins { 5000.0, 7500.0, 6200.0 };
        QVERIFY(fixture.captureFromKV900(workspace, kelvins.size(), sourceAt(kelvins)));
        Application::IMeasurementPtr const last = workspace.lastMeasurement();
        auto const *reading = dynamic_cast<Colorimeter::ITristimulusReading *>(
            qobject_cast<Application::Measurement *>(last.data())->reading().data());
        QVERIFY(reading);
        Spectrane::Tristimulus const newest = reading->tristimulus(Spectrane::CIE1931_2Degree);
        // The newest capture is balanced once its insertion has gone round.
        QTRY_VERIFY(!(view->tristimulus() != newest));
        QVERIFY(view->currentIndex().isValid());
        QVERIFY(qAbs(newest.CCT() - 6200.0) < 20.0);
        QVERIFY(!view->tristimulus().isEmpty());
        view->settingsPanel()->setColorProfileVisible(true);
        QVERIFY(!view->settingsPanel()->form().measurement[5]->text().isEmpty());
        QVERIFY(!view->settingsPanel()->form().deviation[0]->text().isEmpty());
        double const r = view->barPanel()->deviation(0);
        double const g = view->barPanel()->deviation(1);
        QVERIFY(r != 0.0 || g != 0.0);
        QVERIFY(view->chart()->isTristimulusMarkerVisible());
        QVERIFY(view->chart()->isWhitePointMarkerVisible());
        QVERIFY(saveScreenshot(view->grab().toImage(), QStringLiteral("colourviews-rgb-view")));

        QTest::mouseClick(view->barPanel()->form().lockButton[0], Qt::LeftButton);
        QCOMPARE(int(view->channelLock()), 1);
        QCOMPARE(view->barPanel()->form().lineEdit[0]->text(), QStringLiteral("0.00"));
        double const expected = ((100.0 + g) / (100.0 + r) - 1.0) * 100.0;
        QCOMPARE(view->barPanel()->form().lineEdit[1]->text(), QString::number(expected, 'f', 2));
        QVERIFY(saveScreenshot(view->grab().toImage(), QStringLiteral("colourviews-rgb-locked")));
    }
};

VISTREL_TEST(TestRGBView)
#include "tst_rgbview.moc"

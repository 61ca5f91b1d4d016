#include "exportfiles.h"
#include "rfc4180.h"
#include "temporalseries.h"
#include "temporalviewtesting.h"
#include "viewdialoganswers.h"

#include <pexarotesting.h>

#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/common/viewstate.h>
#include <pexaro/views/temporal/flickerplot.h>
#include <pexaro/views/temporal/flickerview.h>
#include <pexaro/views/temporal/responsetimeeditor.h>
#include <pexaro/views/temporal/responsetimeplot.h>
#include <pexaro/views/temporal/responsetimeview.h>

#include <testsupport/testregistry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace Pexaro;
using ViewsTesting::rawState;
using ViewsTesting::readFile;
using ViewsTesting::TemporalProject;
using ViewsTesting::verifies;
using ViewsTesting::ViewDialogAnswers;

namespace {

// The flicker view or the response-time view, by the name its export gives.
std::unique_ptr<Internal::TemporalView> temporalView(QString const &kind)
{
    if (kind == QLatin1String("Flicker"))
        return std::make_unique<FlickerView>(nullptr);
    return std::make_unique<ResponseTimeView>(nullptr);
}

} // namespace

// What the Flicker and Response Time views do alike: saying that there is
// nothing to export, keeping an earlier file when an export fails, ignoring
// a damaged state whole, and keeping the user's choice of the MEASUREMENTS
// panel.
class TestTemporalView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }
    void init() { m_fixture.reset(new PexaroTesting::Fixture); }
    void cleanup() { m_fixture.reset(); }

    // No measurement, or only one without samples: the view says there is
    // nothing to export before any file dialog, and an earlier file stays.
    void emptyViewHasNothingToExport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("plain");
        for (char const *kind : { "Flicker", "Response Time" }) {
            QTest::addRow("%s, no measurement", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, a measurement without samples", kind)
                << QString::fromLatin1(kind) << true;
        }
    }
    void emptyViewHasNothingToExport()
    {
        QFETCH(QString, kind);
        QFETCH(bool, plain);
        TemporalProject project;
        if (plain)
            project.addPlain(QStringLiteral("plain"));
        std::unique_ptr<Internal::TemporalView> view = temporalView(kind);
        view->setModel(project.model.get());
        ViewDialogAnswers dialogs;
        QString const path = m_fixture->path(QStringLiteral("earlier.csv"));
        QVERIFY(ViewsTesting::writeBytes(path, "earlier export\n"));
        // No answer set up: a chooser that opened would fail the test.
        view->exportData();
        QVERIFY(dialogs.fileDialogStarts().isEmpty());
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().text,
                 QStringLiteral("There is nothing to export: the %1 view shows no "
                                "measurement values.")
                     .arg(kind));
        QCOMPARE(dialogs.messages().first().icon, QMessageBox::Information);
        QCOMPARE(readFile(path), QStringLiteral("earlier export\n"));
    }

    // Each measurement's samples, unfiltered, stand in one column under
    // its name, its values in the list's columns and its sampling
    // interval; the flicker view writes its filter's settings in a header
    // block before them, tab-separated into a .txt file.
    void exportTransposesSamples_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("heads");
        QTest::newRow("Flicker") << QStringLiteral("Flicker") << QStringLiteral("samples.txt")
                                 << QStringList { "Name",
                                                  "Date/Time",
                                                  "Photometric Type",
                                                  "Flicker Frequency (Hz.)",
                                                  "JEITA Flicker (Weighted Level) dB.",
                                                  "FMA Flicker (Modulation) %",
                                                  "Percent Flicker (%)",
                                                  "Flicker Index" };
        QTest::newRow("Response Time")
            << QStringLiteral("Response Time") << QStringLiteral("samples.csv")
            << QStringList { "Name", "Percent Flicker (%)", "Flicker Index" };
    }
    void exportTransposesSamples()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QStringList, heads);
        TemporalProject project;
        project.add(QStringLiteral("long"),
                    ViewsTesting::series({ 1.5, 2.5, 3.5, 4.5 }, 0.001, true));
        project.add(QStringLiteral("=SUM(A1),\"x\""),
                    ViewsTesting::series({ 7.0, 8.0 }, 0.002, false));
        project.addPlain(QStringLiteral("plain"));
        std::unique_ptr<Internal::TemporalView> view = temporalView(kind);
        view->setModel(project.model.get());
        bool const flicker = qobject_cast<FlickerView *>(view.get()) != nullptr;
        if (auto *response = qobject_cast<ResponseTimeView *>(view.get()))
            response->editor()->setCurrentFilter(MovingWindowAverage);
        ViewDialogAnswers dialogs;
        QString const path = m_fixture->path(file);
        dialogs.files.answerNext(path);
        view->exportData();
        QString const text = readFile(path);
        QVERIFY(verifies(text));
        QString body = ViewsTesting::unsignedPart(text);
        if (flicker) {
            int const end = body.indexOf(QLatin1String("-----END HEADER-----\n"));
            QVERIFY(body.startsWith(QLatin1String("-----BEGIN HEADER-----\n")) && end > 0);
            body = body.mid(end + 21);
        }
        QList<QStringList> const lines
            = ViewsTesting::readRfc4180(body, QLatin1Char(flicker ? '\t' : ','));
        // The columns, the intervals, 4 samples.
        QCOMPARE(lines.size(), heads.size() + 1 + 4);
        for (QStringList const &line : lines)
            QCOMPARE(line.size(), 4);
        QCOMPARE(lines.at(0), QStringList({ "Name", "long", "'=SUM(A1),\"x\"", "plain" }));
        for (int column = 0; column < heads.size(); ++column)
            QCOMPARE(lines.at(column).at(0), heads.at(column));
        int const interval = heads.size();
        QCOMPARE(lines.at(interval),
                 QStringList({ "Sampling Interval (secs)", "0.001", "0.002", "0" }));
        QCOMPARE(lines.at(interval + 1), QStringList({ "1", "1.5", "7", "" }));
        QCOMPARE(lines.at(interval + 2), QStringList({ "2", "2.5", "8", "" }));
        QCOMPARE(lines.at(interval + 4), QStringList({ "4", "4.5", "", "" }));
    }

    // A file that cannot be written or signed is reported and nothing is
    // replaced.
    void failedExportsKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("folderInTheWay");
        for (char const *kind : { "Flicker", "Response Time" }) {
            QTest::addRow("%s, folder in the way", kind) << QString::fromLatin1(kind) << true;
            QTest::addRow("%s, signing key missing", kind) << QString::fromLatin1(kind) << false;
        }
    }
    void failedExportsKeepTheOldFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, folderInTheWay);
        TemporalProject project;
        project.add(QStringLiteral("A"), ViewsTesting::sine(0.0, 100.0, 120.0, 64, 40960.0));
        std::unique_ptr<Internal::TemporalView> view = temporalView(kind);
        view->setModel(project.model.get());
        ViewDialogAnswers dialogs;
        QString const path = m_fixture->path(QStringLiteral("kept.csv"));
        if (folderInTheWay) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QVERIFY(ViewsTesting::writeBytes(path, "earlier export\n"));
            QSettings().setValue(QStringLiteral("Signing/PrivateKeyFile"),
                                 m_fixture->path(QStringLiteral("missing.pem")));
        }
        dialogs.files.answerNext(path);
        view->exportData();
        QSettings().remove(QStringLiteral("Signing/PrivateKeyFile"));
        QCOMPARE(dialogs.messages().size(), 1);
        if (folderInTheWay)
            QVERIFY(QFileInfo(path).isDir());
        else
            QCOMPARE(readFile(path), QStringLiteral("earlier export\n"));
    }

    // A state that does not read whole changes nothing: the flicker view
    // stays in the time domain, the response-time editor in its automatic
    // mode, grid and list shown.
    void badStatesAreIgnoredWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        // Each view's rows: its name, the first key of its state and a
        // state that a cut end damages.
        auto addRows = [](char const *kind, QString const &firstKey, QVariantMap const &state) {
            QString const name = QString::fromLatin1(kind);
            QTest::addRow("%s, empty", kind) << name << QByteArray();
            QTest::addRow("%s, garbage", kind) << name << QByteArray("\x00\x00\x00\x08\xff\xff", 6);
            QTest::addRow("%s, not a map", kind) << name << rawState(firstKey);
            QByteArray truncated = Internal::ViewState::write(state);
            truncated.chop(3);
            QTest::addRow("%s, truncated", kind) << name << truncated;
        };
        addRows(
            "Flicker", QStringLiteral("TemporalDomain"),
            { { "TemporalDomain", QVariant::fromValue<short>(1) }, { "IsGridVisible", false } });
        addRows("Response Time", QStringLiteral("Mode"),
                { { "IsGridVisible", false },
                  { "ResponseTimeSettings", QVariantMap { { "Mode", 1 } } } });
    }
    void badStatesAreIgnoredWhole()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        std::unique_ptr<Internal::TemporalView> view = temporalView(kind);
        QVERIFY(!view->restoreState(bytes));
        if (auto *flicker = qobject_cast<FlickerView *>(view.get())) {
            QCOMPARE(flicker->temporalDomain(), TimeDomain);
            QVERIFY(flicker->chart()->isGridVisible());
        } else {
            auto *response = qobject_cast<ResponseTimeView *>(view.get());
            QVERIFY(response);
            QCOMPARE(response->editor()->mode(), Auto);
            QVERIFY(response->chart()->isGridVisible());
        }
        QVERIFY(!view->listPanel()->isHidden());
    }

    // The MEASUREMENTS panel's state is the user's choice, also while the
    // view is not the one on screen; a view restored from it hides the
    // panel.
    void dataViewChoiceIsSavedOffScreen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("Flicker") << QStringLiteral("Flicker");
        QTest::newRow("Response Time") << QStringLiteral("Response Time");
    }
    void dataViewChoiceIsSavedOffScreen()
    {
        QFETCH(QString, kind);
        std::unique_ptr<Internal::TemporalView> view = temporalView(kind);
        QVERIFY(!view->isVisible());
        QVariantMap map;
        QVERIFY(Internal::ViewState::read(view->saveState(), map));
        QCOMPARE(map.value(QStringLiteral("IsDataViewVisible")).toInt(), 1);
        QCOMPARE(map.value(QStringLiteral("IsDataViewVisible")).userType(), int(QMetaType::Short));
        view->toggleDataView();
        QVERIFY(Internal::ViewState::read(view->saveState(), map));
        QCOMPARE(map.value(QStringLiteral("IsDataViewVisible")).toInt(), 0);
        std::unique_ptr<Internal::TemporalView> restored = temporalView(kind);
        QVERIFY(restored->restoreState(view->saveState()));
        QVERIFY(restored->listPanel()->isHidden());
    }

private:
    std::unique_ptr<PexaroTesting::Fixture> m_fixture;
};

VISTREL_TEST(TestTemporalView)
#include "tst_temporalview.moc"

#include "headeraftercaptures.h"

#include "measurementfixtures.h"

#include <pexaro/workspaceviews.h>

#include <corvane/model/measurement.h>

#include <QCoreApplication>
#include <QFont>
#include <QHeaderView>
#include <QSize>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QVector>

#include <memory>

namespace ViewsTesting {

namespace {

// What the user sees of a table's columns once what is due is laid out and
// painted.
struct Laid
{
    int headerHeight = 0;
    QSize hint;
    QVector<int> widths;
};

Laid laidOut(QTableView const *table)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    Laid laid;
    QHeaderView const *header = table->horizontalHeader();
    laid.headerHeight = header->height();
    laid.hint = header->sizeHint();
    for (int column = 0; column < table->model()->columnCount(); ++column)
        laid.widths << table->columnWidth(column);
    return laid;
}

// A shown view over `model`, its header in `font` when one is given.
std::unique_ptr<QWidget> shownView(TableOfMeasurements const &kind,
                                   Application::HierarchicalMeasurementsModel *model,
                                   QFont const *font = nullptr)
{
    std::unique_ptr<QWidget> view(kind.make());
    if (font)
        kind.table(view.get())->horizontalHeader()->setFont(*font);
    auto *shows = dynamic_cast<Pexaro::IWorkspaceView *>(view.get());
    if (!shows)
        return nullptr;
    shows->setModel(model);
    view->resize(900, 240);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    return view;
}

Application::IMeasurementPtr measurementNamed(QString const &name, double value)
{
    auto *measurement = new Application::Measurement;
    measurement->setName(name);
    measurement->setProperty("testValue", value);
    return Application::IMeasurementPtr(measurement);
}

QStringList plain(int from, int count)
{
    QStringList list;
    for (int i = from; i < from + count; ++i)
        list << QStringLiteral("M%1").arg(i);
    return list;
}

} // namespace

void headerAfterCapturesCases()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("tall");
    // The view behind another page of its window while the captures come,
    // shown again at the end.
    QTest::addColumn<bool>("behind");
    QString const tall = QStringLiteral("Lamp\nsecond bench");
    for (bool const behind : { false, true }) {
        auto row = [behind](char const *name) {
            return &QTest::newRow(
                qPrintable(QString::fromLatin1(name) + (behind ? ", behind" : ", in front")));
        };
        *row("tall title among the first hundred")
            << QStringList(QStringList { tall } + plain(2, 239)) << QString() << true << behind;
        // 207 columns: the last hundred are 107 to 206, the tall one 146.
        *row("tall title among the last hundred")
            << QStringList(plain(1, 146) + QStringList { tall } + plain(148, 60)) << QString()
            << true << behind;
        // 257 columns: the last hundred are 157 to 256.
        *row("tall title passed by the captures")
            << QStringList(plain(1, 146) + QStringList { tall } + plain(148, 110)) << QString()
            << false << behind;
        *row("title renamed tall") << plain(1, 240) << "rename" << true << behind;
        *row("tall title removed")
            << QStringList(QStringList { tall } + plain(2, 239)) << "remove" << false << behind;
        *row("header font grown") << plain(1, 240) << "font" << true << behind;
    }
}

void checkHeaderAfterCaptures(TableOfMeasurements const &kind)
{
    QFETCH(QStringList, names);
    QFETCH(QString, then);
    QFETCH(bool, tall);
    QFETCH(bool, behind);
    // The height of a header of one-line titles.
    SmallProject oneLine(plain(1, 3));
    std::unique_ptr<QWidget> reference = shownView(kind, oneLine.model.get());
    QVERIFY(reference);
    int const oneLineHeight = laidOut(kind.table(reference.get())).headerHeight;
    QVERIFY(oneLineHeight > 0);

    // A hundred measurements, then the others captured one by one: from the
    // hundredth on every capture changes which sections are among the last
    // hundred. The header is asked for its size at each capture; the view
    // is painted at every tenth (painting the whole view, charts and lists,
    // cost more than all the rest).
    int const first = 100;
    SmallProject captured(names.mid(0, first));
    std::unique_ptr<QWidget> view = shownView(kind, captured.model.get());
    QVERIFY(view);
    QTableView *table = kind.table(view.get());
    QWidget *const captures = view.get();
    // Behind: the view on a page of a window of its own, which owns it
    // then, another page in front.
    QWidget window;
    auto *pages = new QStackedWidget(&window);
    if (behind) {
        window.resize(view->size());
        (new QVBoxLayout(&window))->addWidget(pages);
        pages->addWidget(view.release());
        pages->addWidget(new QWidget);
        pages->setCurrentWidget(captures);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        laidOut(table);
        pages->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QVERIFY(!table->isVisible());
    }
    int const columnsBefore = table->horizontalHeader()->count();
    for (int i = first; i < names.size(); ++i) {
        captured.project->addMeasurement(measurementNamed(names.at(i), i + 0.123456));
        if (i % 10 == 0)
            QCoreApplication::processEvents();
    }
    QHeaderView *header = table->horizontalHeader();
    QStringList finalNames = names;
    if (then == QLatin1String("rename")) {
        finalNames[3] = QStringLiteral("Lamp\nrenamed");
        captured.measurement(3)->setName(finalNames.at(3));
    } else if (then == QLatin1String("remove")) {
        captured.project->removeMeasurement(captured.measurement(0));
        finalNames.removeFirst();
    } else if (then == QLatin1String("font")) {
        QFont larger = header->font();
        larger.setPointSizeF(larger.pointSizeF() * 2.0);
        header->setFont(larger);
    }
    // As with Qt's header, the height follows at the next change of the
    // columns: the next capture.
    if (!then.isEmpty()) {
        finalNames << QStringLiteral("Next");
        captured.project->addMeasurement(
            measurementNamed(finalNames.last(), finalNames.size() - 1 + 0.123456));
        QCoreApplication::processEvents();
    }
    QCOMPARE(table->model()->columnCount(), finalNames.size());
    if (behind) {
        // Out of sight the header took none of the captures' columns (each
        // moved every column after it): it takes them when shown. (A
        // changed title, a removal or a new font makes it take those that
        // wait then.)
        if (then.isEmpty())
            QCOMPARE(table->horizontalHeader()->count(), columnsBefore);
        pages->setCurrentWidget(captures);
        QCoreApplication::processEvents();
        QVERIFY(table->isVisible());
    }
    QCOMPARE(table->horizontalHeader()->count(), finalNames.size());
    Laid const shown = laidOut(table);

    QHeaderView qtHeader(Qt::Horizontal);
    qtHeader.setFont(header->font());
    qtHeader.setSortIndicatorShown(header->isSortIndicatorShown());
    qtHeader.setModel(table->model());
    QCOMPARE(shown.hint, qtHeader.sizeHint());
    QCOMPARE(shown.headerHeight > oneLineHeight, tall);

    // A view built afresh over the same titles.
    SmallProject again(finalNames);
    QFont const font = header->font();
    std::unique_ptr<QWidget> fresh = shownView(kind, again.model.get(), &font);
    QVERIFY(fresh);
    Laid const afresh = laidOut(kind.table(fresh.get()));
    QCOMPARE(shown.hint, afresh.hint);
    QCOMPARE(shown.headerHeight, afresh.headerHeight);
    QCOMPARE(shown.widths, afresh.widths);
}

} // namespace ViewsTesting

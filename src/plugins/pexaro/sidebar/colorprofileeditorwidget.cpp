#include "colorprofileeditorwidget.h"

#include "../views/colour/cieplot.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

ColorProfileEditorWidget::ColorProfileEditorWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorProfileEditorWidget"));
    setWindowTitle(tr("Form"));
    auto *layout = new QHBoxLayout(this);
    auto *chart = new Pexaro::CIEPlot(this);
    chart->setObjectName(QStringLiteral("cieGamut"));
    chart->setMinimumSize(200, 200);
    layout->addWidget(chart);

    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    auto *selector = new QComboBox(this);
    selector->setObjectName(QStringLiteral("comboBox"));
    selector->setFixedWidth(80);
    grid->addWidget(selector, 0, 0);
    struct Colour
    {
        char const *name;
        char const *text;
    };
    Colour const colours[] = { { "Red", QT_TR_NOOP("Red:") },
                               { "Green", QT_TR_NOOP("Green:") },
                               { "Blue", QT_TR_NOOP("Blue:") },
                               { "White", QT_TR_NOOP("White:") } };
    char const *const coordinates[] = { "X", "Y", "Z" };
    int row = 1;
    for (Colour const &colour : colours) {
        QString const name = QLatin1String(colour.name);
        auto *label = new QLabel(tr(colour.text), this);
        label->setObjectName(QStringLiteral("label%1").arg(name));
        grid->addWidget(label, row, 0);
        for (char const *coordinate : coordinates) {
            QString const key = name + QLatin1String(coordinate);
            auto *coordinateLabel = new QLabel(QStringLiteral("%1:").arg(coordinate), this);
            coordinateLabel->setObjectName(QStringLiteral("label%1").arg(key));
            grid->addWidget(coordinateLabel, row, 1);
            auto *entry = new QLineEdit(this);
            entry->setObjectName(QStringLiteral("lineEdit%1").arg(key));
            entry->setFixedWidth(100);
            grid->addWidget(entry, row, 2);
            auto *slider = new QSlider(Qt::Horizontal, this);
            slider->setObjectName(QStringLiteral("horizontalSlider%1").arg(key));
            slider->setFixedWidth(200);
            grid->addWidget(slider, row, 3);
            ++row;
        }
    }
    layout->addLayout(grid);
}

ColorProfileEditorWidget::~ColorProfileEditorWidget() = default;

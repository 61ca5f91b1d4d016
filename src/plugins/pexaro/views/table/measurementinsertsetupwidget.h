/*
 * Declares a form whose settings are read through plain getters, changed through public slots and
 * reported by one signal each. A signal goes out only when a value really changes, so a listener
 * may set the same value back without starting a loop.
 */
#pragma once

#include "measurementsview.h"

#include "../viewsnamespace.h"

#include <QWidget>

#include <memory>

namespace Ui {
// Declared only, so that users of this header do not need the generated form header.
class MeasurementInsertSetupWidget;
}

namespace PEXARO_VIEWS_NAMESPACE {

// The Data view's insert-settings form: where new measurements go, how many
// of the latest "Replace last" keeps, scrolling to them, the export mark and
// the prefix of automatic names. It only shows and reports the values.
class MeasurementInsertSetupWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeasurementInsertSetupWidget(QWidget *parent = nullptr);
    ~MeasurementInsertSetupWidget() override;

    InsertMode insertMode() const { return m_insertMode; }
    bool autoScroll() const { return m_autoScroll; }
    bool overwrite() const { return m_overwrite; }
    bool markForExport() const { return m_markForExport; }
    int replaceMeasurementCount() const { return m_replaceCount; }
    QString measurementNamePrefix() const { return m_prefix; }

public slots:
    void setReplaceMeasurementCount(int count);
    // The type is spelled with its namespace because moc records parameter types as written, and
    // string-based connects compare that text.
    void setInsertMode(PEXARO_VIEWS_NAMESPACE::InsertMode mode);
    void setAutoScroll(bool enable);
    void setOverwrite(bool enable);
    void setMarkForExport(bool enable);
    void setMeasurementNamePrefix(QString const &prefix);

signals:
    void autoScollChanged(bool enabled);
    void overwriteChanged(bool enabled);
    void markForExportChanged(bool enabled);
    void insertModeChanged(PEXARO_VIEWS_NAMESPACE::InsertMode mode);
    void replaceMeasurementCountChanged(int count);
    void measurementNamePrefixChanged(QString const &prefix);

private slots:
    void autoScrollClicked(bool checked);
    void overwriteClicked(bool checked);
    void markForExportClicked(bool checked);
    void insertModeIndexChanged(int index);
#ifdef PEXARO_VIEWS_SECOND_BUILD
    void replaceViewersChanged(int count);
#else
    void replaceMeasurementsChanged(int count);
#endif

private:
    std::unique_ptr<::Ui::MeasurementInsertSetupWidget> ui;
    // These defaults are in force without a change signal; a listener reads the getters for the
    // starting values.
    InsertMode m_insertMode = InsertAtBeginning;
    bool m_autoScroll = true;
    bool m_overwrite = false;
    bool m_markForExport = true;
    // Stays at 1 or more, since the setter drops anything lower.
    int m_replaceCount = 1;
    // Any text is accepted, an empty one too.
    QString m_prefix = QStringLiteral("M");
};

} // namespace PEXARO_VIEWS_NAMESPACE

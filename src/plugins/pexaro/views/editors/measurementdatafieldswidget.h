#pragma once

#include <pexaro/views/viewsnamespace.h>

#include <corvane/model/measurementdatafield.h>

#include <QIcon>
#include <QList>
#include <QSortFilterProxyModel>
#include <QWidget>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QItemSelection;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;
class QTextEdit;

// Built with the views: in each build's namespace (see viewsnamespace.h).
namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Keeps the rows whose field's name or group contains the filter text.
class MeasurementDataFieldFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit MeasurementDataFieldFilterModel(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, QModelIndex const &sourceParent) const override;
};

} // namespace Internal

// The Columns editor: lists the data fields of a view, filters them by text,
// ticks which are visible and edits the selected field's flags and format.
// Every change goes straight into the field and into the view's rows (a
// table) or columns (a tree).
class MeasurementDataFieldsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeasurementDataFieldsWidget(QWidget *parent = nullptr);
    ~MeasurementDataFieldsWidget() override;

    void setFields(QList<Application::MeasurementDataFieldPtr> const &fields);
    QList<Application::MeasurementDataFieldPtr> fields() const;
    void setView(QAbstractItemView *view);
    QAbstractItemView *view() const;
    void setShowInMenuEnable(bool enable);
    bool showInMenuEnabled() const;
    void setAutoVisibleEnable(bool enable);
    bool autoVisibleEnabled() const;
    void setShowColorMatchingFunctionEnable(bool enable);
    bool showColorMatchingFunctionEnabled() const;
    void showFormatFields(bool show);
    void displayFormatStyles(Application::MeasurementDataFieldType type, bool enabled,
                             Application::MeasurementDataFieldFormat format);
    void updateFields();
    void updateField(Application::MeasurementDataFieldPtr field);
    void setCurrentField(Application::MeasurementDataFieldPtr field);
    Application::MeasurementDataFieldPtr currentField() const { return m_current; }

    QAbstractItemModel *filterModel() const;

public slots:
    void fieldChanged(QStandardItem *item);
    void fieldSelectionChanged(QItemSelection const &selected, QItemSelection const &deselected);
    void fieldClicked(QModelIndex const &index);
    void autoVisibleClicked(bool checked);
    void visibleClicked(bool checked);
    void showInMenuClicked(bool checked);
    void formatChanged(int index);
    void textFilterChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showInView(int position, bool visible);
    QStandardItem *itemOf(Application::MeasurementDataFieldPtr const &field) const;

    QList<Application::MeasurementDataFieldPtr> m_fields;
    Application::MeasurementDataFieldPtr m_current;
    QIcon m_fieldIcon;
    QAbstractItemView *m_view = nullptr;
    QStandardItemModel *m_model;
    Internal::MeasurementDataFieldFilterModel *m_filter;
    int m_lastFormatType = -1;
    bool m_showColorMatchingFunction = false;

    QLineEdit *m_lineEditFilter;
    QListView *m_columnListView;
    QWidget *m_widgetSettings;
    QTextEdit *m_textEditName;
    QLineEdit *m_lineEdit;
    QCheckBox *m_checkBoxVisible;
    QCheckBox *m_checkBoxShowInMenu;
    QCheckBox *m_checkBoxAutoVisible;
    QLabel *m_labelPosition;
    QSpinBox *m_spinBoxPosition;
    QLabel *m_labelFormat;
    QComboBox *m_comboBoxFormat;
    QPushButton *m_pushButton;
};

// A plain widget; nothing builds it.
class DataFieldSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DataFieldSettingsWidget(QWidget *parent = nullptr);
};

} // namespace PEXARO_VIEWS_NAMESPACE

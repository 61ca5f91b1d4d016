#pragma once

#include <corvane/activities/activitystatus.h>

#include <QIcon>
#include <QStandardItemModel>

namespace Application {

// The activity log: one row per status report, oldest first. Column 0 holds
// the report (role Qt::UserRole + 1) and shows its time; column 1 shows the
// kind as an icon with its name as the tool tip; column 2 the message. The
// log keeps at most maximumRowCount() rows: a capture that keeps failing
// reports many times a second, so the oldest rows make way.
class ActivityStatusModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum { StatusRole = Qt::UserRole + 1 };

    explicit ActivityStatusModel(QObject *parent = nullptr);
    ~ActivityStatusModel() override;

    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The log is written only through appendStatus().
    bool setData(QModelIndex const &index, QVariant const &value, int role = Qt::EditRole) override;
    bool setHeaderData(int section, Qt::Orientation orientation, QVariant const &value,
                       int role = Qt::EditRole) override;

    // Appends a row, dropping the oldest rows beyond the limit.
    void appendStatus(Application::ActivityStatus const &status);
    // The report of a row; a default report for a row that has none.
    ActivityStatus status(int row) const;

    int maximumRowCount() const;
    // At least 1; rows beyond a lowered limit are dropped at once, oldest first.
    void setMaximumRowCount(int rows);
    static int defaultMaximumRowCount();

public slots:
    void clearActivity();

private:
    void trim(int room);

    QIcon m_headerIcon;
    QIcon m_typeIcons[6];
    int m_maximumRows;
};

} // namespace Application

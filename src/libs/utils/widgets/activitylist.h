#pragma once

#include <utils/utils_global.h>

#include <QPointer>
#include <QTreeView>

class QAbstractItemModel;

namespace Utils {

// The tree view of an activity log: flat rows without indentation, frame or
// focus, one whole row selected at a time, nothing editable.
class UTILS_EXPORT ActivityList : public QTreeView
{
    Q_OBJECT

public:
    explicit ActivityList(QWidget *parent = nullptr);

    // Keeps the model and shows it, one whole row selected at a time.
    void setModel(QAbstractItemModel *model) override;
    QAbstractItemModel *model() const;

private:
    QPointer<QAbstractItemModel> m_model;
};

} // namespace Utils

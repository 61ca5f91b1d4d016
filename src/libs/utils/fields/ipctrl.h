#pragma once

#include <utils/utils_global.h>

#include <QFrame>

class QLineEdit;

// An editor for a dotted IPv4 address: four octet fields with keyboard
// movement between them as the user types.
class UTILS_EXPORT IPCtrl : public QFrame
{
    Q_OBJECT

public:
    enum { QTUTL_IP_SIZE = 4 };

    explicit IPCtrl(QWidget *parent = nullptr);

    bool eventFilter(QObject *object, QEvent *event) override;

    QLineEdit *octet(int index) const;
    QString address() const;

signals:
    void signalTextChanged(QLineEdit *edit);

public slots:
    void slotTextChanged(QLineEdit *edit);

public:
    void MoveNextLineEdit(int index);
    void MovePrevLineEdit(int index);

private:
    QLineEdit *m_lineEdits[QTUTL_IP_SIZE];
};

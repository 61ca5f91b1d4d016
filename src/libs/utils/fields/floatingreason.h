#pragma once

#include <utils/utils_global.h>

#include <QList>
#include <QObject>
#include <QPointer>

class QEvent;
class QLabel;
class QWidget;

namespace Utils {

// The line that says why a typed field refuses its text, floating over the
// field's window in no layout, so that it never moves or resizes anything
// else there, and lying over no input or button of the window: just under
// the field, above it or beside it where there is room, else in the
// nearest free room of the window, led by the field's name (ReasonPlace);
// as wide as its text up to the window's edge, tall enough for its whole
// text, raised, with its own background, and letting clicks through to
// what lies under it. While it shows, the field is framed in its colour.
// It follows the field when the field or any widget above it moves, is
// resized, shown or hidden (a scroll, a splitter, a tab page), goes out of
// sight with the field, and is said in the field's tool tip too, after the
// form's own words. The line is the caller's; this takes it over.
class UTILS_EXPORT FloatingReason : public QObject
{
    Q_OBJECT

public:
    FloatingReason(QWidget *field, QLabel *line, QObject *parent);
    ~FloatingReason() override;

    // A line drawn as every refusal's reason is (red on the base colour,
    // framed, plain text, wrapped), named "typedFieldReason".
    static QLabel *newLine();

    // Why the text is refused (the line shows it, led by the field's name
    // where it cannot stand by the field).
    void setReason(QString const &reason);
    QString reason() const { return m_reason; }
    // Whether the text is refused and said: the line shows whenever the
    // field is in sight.
    void setSaid(bool said);
    bool isSaid() const { return m_said; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    void place();
    void follow(bool follow);
    void watchWindow();
    bool showToolTip(QEvent *event);

    QPointer<QWidget> m_field;
    QPointer<QLabel> m_line;
    // The frame drawn around the field while its reason shows; made when
    // first needed, so that a form's widgets are its own until then.
    QPointer<QWidget> m_frame;
    // The field's window, heard for its polishing.
    QPointer<QWidget> m_window;
    QString m_reason;
    // The widgets above the field, up to its window, that the line follows.
    QList<QPointer<QWidget>> m_ancestors;
    bool m_said = false;
    bool m_updating = false;
};

} // namespace Utils

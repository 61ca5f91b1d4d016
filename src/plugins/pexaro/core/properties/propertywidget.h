#pragma once

#include <QString>
#include <QWidget>

#include <initializer_list>

class ClickableLabel;
class QBoxLayout;
class QLabel;
class QLayout;
class QPixmap;

namespace Application {
class IApplication;
}

// A workspace property: a setting of the measurement workspace that the
// user gives on a small panel of the inspector's Properties tab, known by
// its id (0 dominant-wavelength white point, 1 RGB colour profile, 2 and 3
// the second L*a*b* and L*u*v* samples, 4 CRI reference, 6 user
// colour-matching function). Subclasses hold the value and call
// setChanged() whenever it was replaced; the workspace then reads it.
class PropertyWidget : public QWidget
{
    Q_OBJECT

public:
    PropertyWidget(int id, Application::IApplication *application, QWidget *parent = nullptr);
    PropertyWidget(int id, QString const &name, QString const &category,
                   Application::IApplication *application, QWidget *parent = nullptr);
    ~PropertyWidget() override;

    int id() const { return m_id; }
    Application::IApplication *application() const { return m_application; }
    QString name() const { return m_name; }
    void setName(QString const &name);
    QString category() const { return m_category; }
    void setCategory(QString const &category);

    // Runs onChanged() and then emits changed().
    void setChanged();

    // Shows the held value; nothing here.
    virtual void displayProperty();
    // True here.
    virtual bool isEmpty() const;

public slots:
    // Shows the value again when `id` is this property's id.
    virtual void updateProperty(int id);
    // Drops the held value; nothing here.
    virtual void clearProperty();

signals:
    void changed();

protected:
    // Runs before changed() is emitted; nothing here.
    virtual void onChanged();
    // Sets up what each panel's designer form holds alike: the panel and
    // the form's box `group` are known by no name, as before they were
    // forms; the clear button shows the stop pixmap, the edit button (where
    // the panel has one; may be null) the pencil, and the information label
    // (a label of code, in the strip) its pixmap; the value in the form's
    // `row` is followed by a spacer of a fixed height, where a designer
    // spacer is of a minimum one.
    void setUpForm(QWidget *group, QBoxLayout *row, ClickableLabel *clear, ClickableLabel *edit,
                   QLabel *information);
    // The clear button's pixmap, for the panel's own clear action too.
    static QPixmap stopPixmap();
    // Puts the form's `content` layout, taken out of the form's `place`,
    // under a strip titled `title` that holds `stripWidgets`, and the strip
    // in `place`: the strip is a widget of code (its title is given when it
    // is made), the panel's box and its parts are the form's.
    void putUnderStrip(QString const &title, QBoxLayout *place, QLayout *content,
                       std::initializer_list<QWidget *> stripWidgets);
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    Application::IApplication *m_application;
    int m_id;
    QString m_name;
    QString m_category;
};

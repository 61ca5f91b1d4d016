#pragma once

#include <corvane/libraries/colorfilter.h>

#include <core/iserializable.h>

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <memory>

namespace Application {

namespace Internal {
class ColorFilterManagerPrivate;
}

// The library of colour filters: a set of folders, each read once into a
// list of filters when it is added, and a file-system watcher that is told
// about the folders marked for automatic update. Its list of folders is kept
// as state bytes. The library does not follow the disk after a folder was
// read: a file deleted later stays listed until its folder is read again.
class ColorFilterManager : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    explicit ColorFilterManager(QObject *parent = nullptr);
    ~ColorFilterManager() override;

    void removeColorFilterDirectory(QString const &directory);
    // Folder paths as they were added, in path order.
    QStringList colorFilterDirectories() const;
    // The filters of all folders, folder by folder in path order.
    ColorFilterList colorFilters() const;
    // Drops every folder and emits reset() only.
    void clear();

    QByteArray saveState() const;
    // False, nothing changed, for empty or damaged bytes.
    bool restoreState(QByteArray const &state);

    void setApplicationPath(QString const &path);
    QString applicationPath() const;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

public slots:
    // Reads the folder's files *.VAR, *.FIX, *.txt and *.TAR (any letter
    // case) in name order; a folder already present or no folder at all
    // changes nothing.
    void addColorFilterDirectory(QString const &directory, bool autoUpdate = true);
    void dispatchColorFilter(Application::ColorFilterPtr colorFilter);
    void addColorFilterDefaultDirectories();
    void directoryChanged(QString const &path);
    void fileChanged(QString const &path);

signals:
    void colorFilterDirectoryAdded(QString const &directory);
    void colorFilterDirectoryRemoved(QString const &directory);
    void colorFiltersAdded(Application::ColorFilterList const &colorFilters);
    void colorFiltersRemoved(Application::ColorFilterList const &colorFilters);
    void reset();
    void colorFilterDispatched(Application::ColorFilterPtr const &colorFilter);

private:
    std::unique_ptr<Internal::ColorFilterManagerPrivate> d;
};

} // namespace Application

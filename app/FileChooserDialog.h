#pragma once
// Qt's file dialog filters by name pattern; our filters decide by looking at
// each entry. FileChooserDialog shows each filter's description in the filter
// box with the pattern "*" and lets a proxy model ask the current filter.

#include "app/Dialogs.h"

#include <QFileDialog>
#include <QSortFilterProxyModel>

#include <functional>

namespace quillery {

// Lists only the entries the current filter accepts; no filter lists everything.
class FileFilterProxy final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setFileFilter(const FileFilter *filter);
    const FileFilter *fileFilter() const { return m_filter; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    const FileFilter *m_filter = nullptr;
};

// The name filter shown for a description: the description itself, matching every name.
QString nameFilterFor(const QString &description);
inline const QString allFilesDescription = QStringLiteral("All Files");

// Where a chooser opens for the path typed in its field.
struct ChooserStart {
    QString folder; // absolute
    QString file;   // an existing file in `folder` to preselect; empty for none
};

enum class EntryKind { Missing, Folder, File };
// What is at an absolute path; the default asks the file system.
using EntryProbe = std::function<EntryKind(const QString &absolutePath)>;

// An existing folder opens itself and an existing file opens its folder. A path
// that does not exist (yet) opens the nearest existing folder above it; an
// empty or relative path, or one with no existing folder above it, opens the
// home folder.
ChooserStart chooserStart(const QString &startPath, const EntryProbe &probe = {});

// A non-native QFileDialog set up from a request.
class FileChooserDialog final : public QFileDialog {
    Q_OBJECT
public:
    explicit FileChooserDialog(const FileChooserRequest &request);

    FileFilterProxy *filterProxy() const { return m_proxy; }
    // The filter whose entry is selected in the filter box; nullptr = all files.
    const FileFilter *currentFileFilter() const;
    // The approved entry and the filter current at approval; call after acceptance.
    std::optional<FileChoice> choice() const;

private:
    void followSelectedFilter();

    std::vector<std::shared_ptr<const FileFilter>> m_filters; // kept alive while shown
    QStringList m_nameFilters;                                // shown in this order
    std::vector<const FileFilter *> m_filterOfName;           // parallel to m_nameFilters
    FileFilterProxy *m_proxy = nullptr;
};

} // namespace quillery

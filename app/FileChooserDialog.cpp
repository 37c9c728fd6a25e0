#include "app/FileChooserDialog.h"

#include "filters/FileFilter.h"

#include <QDir>
#include <QFileSystemModel>

namespace quillery {

void FileFilterProxy::setFileFilter(const FileFilter *filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    invalidateFilter();
}

bool FileFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_filter)
        return true;
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (!files)
        return true;
    return m_filter->accept(files->fileInfo(files->index(sourceRow, 0, sourceParent)));
}

QString nameFilterFor(const QString &description)
{
    // With HideNameFilterDetails the dialog shows the text before the final "(*)",
    // so a description holding parentheses of its own is shown whole.
    return description + QStringLiteral(" (*)");
}

ChooserStart chooserStart(const QString &startPath, const EntryProbe &probe)
{
    const EntryProbe kindOf = probe ? probe : [](const QString &path) {
        const QFileInfo entry(path);
        return !entry.exists() ? EntryKind::Missing : entry.isDir() ? EntryKind::Folder : EntryKind::File;
    };
    // A relative path names no place the user chose (a Windows path typed on
    // Linux, "~/..."): it opens home, not the program's working folder.
    if (startPath.isEmpty() || QDir::isRelativePath(startPath))
        return {QDir::homePath(), {}};
    QString path = QDir::cleanPath(QFileInfo(startPath).absoluteFilePath());
    switch (kindOf(path)) {
    case EntryKind::Folder:
        return {path, {}};
    case EntryKind::File: {
        const QFileInfo file(path);
        return {file.absolutePath(), file.fileName()};
    }
    case EntryKind::Missing:
        break;
    }
    // Up to the root (or drive) at most.
    for (QString above = QFileInfo(path).absolutePath(); above != path;
         path = above, above = QFileInfo(path).absolutePath()) {
        if (kindOf(above) == EntryKind::Folder)
            return {above, {}};
    }
    return {QDir::homePath(), {}};
}

FileChooserDialog::FileChooserDialog(const FileChooserRequest &request)
    : QFileDialog(request.parent)
    , m_filters(request.filters)
{
    // Only the widget-based dialog lets a proxy model decide what is listed.
    setOption(DontUseNativeDialog);
    setOption(HideNameFilterDetails);
    m_proxy = new FileFilterProxy(this);
    setProxyModel(m_proxy);

    const bool save = request.kind == FileChooserRequest::Kind::Save;
    setAcceptMode(save ? AcceptSave : AcceptOpen);
    // Choosing an existing script replaces it without a question.
    setOption(DontConfirmOverwrite);
    if (request.foldersOnly) {
        setFileMode(Directory);
        setOption(ShowDirsOnly);
    } else {
        setFileMode(save ? AnyFile : ExistingFile);
    }
    if (!request.title.isEmpty())
        setWindowTitle(request.title);
    if (!request.approveText.isEmpty())
        setLabelText(Accept, request.approveText);

    if (request.allFilesChoice) {
        m_nameFilters << nameFilterFor(allFilesDescription);
        m_filterOfName.push_back(nullptr);
    }
    for (const auto &filter : m_filters) {
        m_nameFilters << nameFilterFor(filter->getDescription());
        m_filterOfName.push_back(filter.get());
    }
    if (!m_nameFilters.isEmpty()) {
        setNameFilters(m_nameFilters);
        int current = request.currentFilter;
        if (current < 0 || current >= int(m_filters.size()))
            current = request.allFilesChoice ? -1 : 0;
        const int shown = current + (request.allFilesChoice ? 1 : 0);
        if (shown >= 0 && shown < m_nameFilters.size())
            selectNameFilter(m_nameFilters.at(shown));
    }

    // Always set, so the dialog never falls back to the folder an earlier one visited.
    const ChooserStart start = chooserStart(request.startPath);
    setDirectory(start.folder);
    // A save chooser names no file: approving at once would overwrite it. A
    // folder chooser leaves the name box empty, so it can approve the folder.
    if (!start.file.isEmpty() && !save && !request.foldersOnly)
        selectFile(start.file);

    if (request.foldersOnly) {
        // A folder chooser offers no filter; Qt would show "Files of type: Directories".
        for (const char *part : {"fileTypeLabel", "fileTypeCombo"})
            if (auto *widget = findChild<QWidget *>(QLatin1StringView(part)))
                widget->hide();
    }

    // filterSelected reports a user's choice; the one made above is followed here.
    connect(this, &QFileDialog::filterSelected, this, &FileChooserDialog::followSelectedFilter);
    followSelectedFilter();
}

const FileFilter *FileChooserDialog::currentFileFilter() const
{
    // With details hidden, selectedNameFilter() may give the shown description
    // instead of the whole name filter; both lead back to the filter. (Two
    // filters of one description would look alike to the user as well; no
    // chooser here offers such a pair.)
    const QString selected = selectedNameFilter();
    qsizetype index = m_nameFilters.indexOf(selected);
    if (index < 0)
        index = m_nameFilters.indexOf(nameFilterFor(selected));
    return index >= 0 && index < qsizetype(m_filterOfName.size()) ? m_filterOfName[size_t(index)] : nullptr;
}

void FileChooserDialog::followSelectedFilter() { m_proxy->setFileFilter(currentFileFilter()); }

std::optional<FileChoice> FileChooserDialog::choice() const
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return FileChoice{QDir::toNativeSeparators(QFileInfo(files.first()).absoluteFilePath()),
                      currentFileFilter()};
}

} // namespace quillery

/*
 * Decides, by the extension of a file's name, which entries each dialog filter accepts. Each
 * filter's accept lets folders through and otherwise compares the lower-cased extension from
 * getExtension with its own keys. getDescription gives the label shown for the filter.
 */
#include "filters/FileFilter.h"

#include <QLocale>

namespace quillery {

std::optional<QString> Utils::getExtension(const QString &path)
{
    // Only the final component counts: a dot in a folder name is no extension.
    const QString name = QFileInfo(path).fileName();
    // The exact name Render.exe is returned whole, so the exe filter matches only that name. A
    // name such as render.exe takes the ordinary path, gives "exe" and matches nothing.
    if (name == exe)
        return exe;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // No dot (-1), a leading dot (".profile", 0) or a trailing dot ("a.") gives no extension. For
    // "shot.MB", dot is 4 and the result is "mb".
    if (dot <= 0 || dot == name.size() - 1)
        return std::nullopt;
    return QLocale::system().toLower(name.mid(dot + 1));
}

namespace {

template <typename... Keys>
bool acceptByExtension(const QFileInfo &file, const Keys &...keys)
{
    if (file.isDir())
        return true;
    const std::optional<QString> extension = Utils::getExtension(file.filePath());
    // A fold over the keys: true when the extension equals any of them. A file without an
    // extension is never accepted.
    return extension && ((*extension == keys) || ...);
}

} // namespace

bool MayaFilter::accept(const QFileInfo &file) const { return acceptByExtension(file, Utils::mb, Utils::ma); }

QString MayaFilter::getDescription() const { return QStringLiteral("Maya Binary, Maya ASCII"); }

bool ExeFilter::accept(const QFileInfo &file) const { return acceptByExtension(file, Utils::exe); }

QString ExeFilter::getDescription() const { return QStringLiteral("Render Exe"); }

bool BatFilter::accept(const QFileInfo &file) const { return acceptByExtension(file, Utils::bat); }

QString BatFilter::getDescription() const { return QStringLiteral("Batch File (Windows .bat)"); }

bool BatchFilter::accept(const QFileInfo &file) const { return acceptByExtension(file, Utils::batch); }

QString BatchFilter::getDescription() const { return QStringLiteral("Batch File (Mac .sh)"); }

} // namespace quillery

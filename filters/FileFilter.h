#pragma once
// Filters that decide which entries a file dialog lists, and the shared
// extension routine they use. Folders are always listed.

#include <QFileInfo>
#include <QString>
#include <optional>

namespace quillery {

struct Utils {
    static inline const QString bat = QStringLiteral("bat");
    // The shell-script key: "batch" holding "sh" is the design's naming, not a slip.
    static inline const QString batch = QStringLiteral("sh");
    static inline const QString exe = QStringLiteral("Render.exe");
    static inline const QString ma = QStringLiteral("ma");
    static inline const QString mb = QStringLiteral("mb");

    // The lower-cased text after the last '.' of the file's name, when that dot is
    // neither its first nor its last character; the name "Render.exe" itself for
    // exactly that name. No value otherwise.
    static std::optional<QString> getExtension(const QString &path);
};

class FileFilter {
public:
    virtual ~FileFilter() = default;
    virtual bool accept(const QFileInfo &file) const = 0;
    virtual QString getDescription() const = 0;
};

class MayaFilter final : public FileFilter {
public:
    bool accept(const QFileInfo &file) const override;
    QString getDescription() const override;
};

class ExeFilter final : public FileFilter {
public:
    bool accept(const QFileInfo &file) const override;
    QString getDescription() const override;
};

class BatFilter final : public FileFilter {
public:
    bool accept(const QFileInfo &file) const override;
    QString getDescription() const override;
};

class BatchFilter final : public FileFilter {
public:
    bool accept(const QFileInfo &file) const override;
    QString getDescription() const override;
};

} // namespace quillery

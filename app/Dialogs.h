#pragma once
// Every box and file chooser the commands show goes through this seam, so the
// commands can be driven by tests without a person clicking. Opening a web page
// goes here too: it is the other thing a test must never really do.

#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace quillery {

class FileFilter;

struct FileChooserRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QWidget *parent = nullptr; // owner; the chooser is centred on it
    QString title;             // empty: the chooser's own default title
    QString startPath;         // a folder, or a file whose folder is shown; missing: the nearest
                               // existing folder above it; empty or relative: home
    QString approveText;       // empty: the chooser's default approve text
    bool foldersOnly = false;
    // Offered in this order; our filters decide what the chooser lists.
    std::vector<std::shared_ptr<const FileFilter>> filters;
    int currentFilter = -1;     // index into `filters`; -1 = the all-files choice
    bool allFilesChoice = true; // whether "All Files" is offered too
};

struct FileChoice {
    QString path;                       // absolute path of the approved entry
    const FileFilter *filter = nullptr; // the filter current at approval; nullptr = all files
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Modal boxes with one OK button. A null owner centres the box on the screen.
    virtual void warning(QWidget *owner, const QString &title, const QString &text) = 0;
    // A warning whose one line is followed by why it happened, in smaller
    // words. A stand-in that has no room for the detail shows the warning alone.
    virtual void warningWithDetail(QWidget *owner, const QString &title, const QString &text,
                                   const QString &detail)
    {
        Q_UNUSED(detail);
        warning(owner, title, text);
    }
    virtual void information(QWidget *owner, const QString &title, const QString &text) = 0;
    // Modal Yes/No question; true only for Yes.
    virtual bool question(QWidget *owner, const QString &title, const QString &text) = 0;
    // Modal file chooser; no value when the user did not approve.
    virtual std::optional<FileChoice> chooseFile(const FileChooserRequest &request) = 0;
    // Opens the address in the default browser without waiting; false on failure.
    virtual bool openUrl(const QUrl &url) = 0;

    // The two forms the commands share: a failure or a refusal, and the question
    // a destructive command asks first.
    void error(QWidget *owner, const QString &text) { warning(owner, errorTitle(), text); }
    void error(QWidget *owner, const QString &text, const QString &detail)
    {
        warningWithDetail(owner, errorTitle(), text, detail);
    }
    bool confirm(QWidget *owner, const QString &text)
    {
        return question(owner, QStringLiteral("Select an Option"), text);
    }

private:
    static QString errorTitle() { return QStringLiteral("Error"); }
};

} // namespace quillery

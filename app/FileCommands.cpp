// File menu, Edit > Clear and the two create buttons; writing and reading scripts.
#include "app/BatchGUI.h"

#include "app/Dialogs.h"
#include "filters/FileFilter.h"
#include "script/ScriptReader.h"
#include "script/ScriptWriter.h"
#include "table/JobTableModel.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>

#include <memory>

namespace quillery {

namespace {

const QString emptyTableTitle = QStringLiteral("Oops.");

// Both script dialogs offer ".sh" then ".bat", with ".bat" current.
struct ScriptFilters {
    std::shared_ptr<const FileFilter> shell = std::make_shared<BatchFilter>();
    std::shared_ptr<const FileFilter> batch = std::make_shared<BatFilter>();

    void offerIn(FileChooserRequest &request) const
    {
        request.filters = {shell, batch};
        request.currentFilter = 1;
        request.allFilesChoice = true;
    }
};

} // namespace

void BatchGUI::ListenerFileNew()
{
    if (m_dialogs.confirm(nullptr, QStringLiteral("Start a new render script?")))
        clearEverything();
}

namespace {

// The open dialog of both read commands; no value when the user did not approve.
std::optional<QString> chooseScript(BatchGUI &window)
{
    const ScriptFilters filters;
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Open;
    request.parent = &window;
    filters.offerIn(request);
    const std::optional<FileChoice> choice = window.dialogs().chooseFile(request);
    if (!choice)
        return std::nullopt;
    return choice->path;
}

// What reading a script does with what the window holds already.
enum class WindowContent { Replaced, Kept };

// Reads the script into the window; what lines before a failing one set stays.
// Open Script empties the window first (WindowContent::Replaced), but only once
// the file is open: a file that cannot be read leaves everything as it was.
void readScriptInto(BatchGUI &window, const QString &path, WindowContent content)
{
    QFile file;
    const OpenResult opened = openRegularFile(file, path);
    ScriptReadResult result;
    if (opened.ok()) {
        if (content == WindowContent::Replaced)
            window.clearEverything();
        result = readScript(file, formatOfName(path));
    } else {
        result.problem = opened.problem;
    }
    window.applyReadResult(result);
    if (result.ok())
        return;
    qWarning().noquote() << "Error reading" << path << "-" << problemDetail(result);
    // The line and the text that stopped the reading, under the box's one line.
    window.dialogs().warningWithDetail(nullptr, QStringLiteral("Sorry!"),
                                       QStringLiteral("Error reading file!"), problemDetail(result));
}

} // namespace

void BatchGUI::ListenerFileOpen()
{
    if (!m_dialogs.confirm(nullptr, QStringLiteral("Discard current render data?")))
        return;
    // Nothing is discarded until an approved file is open: Cancel, or a file
    // that cannot be read, keeps the table.
    if (const std::optional<QString> path = chooseScript(*this))
        readScriptInto(*this, *path, WindowContent::Replaced);
}

void BatchGUI::ListenerFileAdd() { openScript(); }

void BatchGUI::ListenerFileExit() { exitProcess(0); }

void BatchGUI::ListenerEditClear() { clearFields(); }

namespace {

// Both create commands need at least one row, enabled or not; each names the
// button in its own words.
void createScript(BatchGUI &window, ScriptMode mode, const QString &emptyTableText)
{
    if (window.tableModel->rowCount() > 0)
        window.GenerateScript(mode);
    else
        window.dialogs().warning(&window, emptyTableTitle, emptyTableText);
}

} // namespace

void BatchGUI::ListenerCreate()
{
    createScript(*this, ScriptMode::Full,
                 QStringLiteral("No data available. Remember to click 'Add Render Line'"));
}

void BatchGUI::ListenerCreateTest()
{
    createScript(*this, ScriptMode::Test,
                 QStringLiteral("No data available. Remember to press Add Render Line"));
}

void BatchGUI::clearEverything()
{
    clearFields();
    // One reset instead of removing row 0 n times, which costs n squared.
    tableModel->clear();
    options = {};
    forEachOverrideSubmenu([this](const auto &submenu) { showOverride(submenu.option); });
}

void BatchGUI::clearFields()
{
    for (QLineEdit *field : {jtfScene, jtfRD, jtfCamera, jtfstartFrame, jtfendFrame})
        field->clear();
}

void BatchGUI::GenerateScript(ScriptMode mode)
{
    const ScriptFilters filters;
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Save;
    request.parent = this;
    request.title = QStringLiteral("Create Batch File");
    request.startPath = jtfScene->text();
    filters.offerIn(request);

    const std::optional<FileChoice> choice = m_dialogs.chooseFile(request);
    if (!choice)
        return;

    // The ".sh" filter is recognised by identity: the very object offered above.
    const ScriptTarget target = chooseTarget(choice->path, choice->filter == filters.shell.get());
    const ScriptInput input{tableModel->rowList(), renderOptions(), completionTask(), mode};
    const WriteResult result = writeScript(target, input, QDateTime::currentDateTime());
    // The box keeps its one line; why it failed goes under it and to the
    // standard error stream: the file and the system's reason, or the value
    // or line refused.
    const auto report = [&](const QString &text, const Problem<WriteProblem> &problem) {
        const bool fileProblem =
            problem.kind == WriteProblem::TargetNotCreated || problem.kind == WriteProblem::FileNotWritten;
        const QString detail = fileProblem
            ? QDir::toNativeSeparators(target.path) + QStringLiteral(": ") + problem.detail
            : problem.detail;
        if (!detail.isEmpty())
            qWarning().noquote() << text + u':' << detail;
        m_dialogs.error(this, text, detail);
    };
    if (result.creation)
        report(QStringLiteral("Error Creating File"), *result.creation);
    if (result.ok())
        m_dialogs.information(this, QStringLiteral("Success"), QStringLiteral("Batch script created!"));
    else
        report(QStringLiteral("Error Generating File"), *result.problem);
}

void BatchGUI::openScript()
{
    if (const std::optional<QString> path = chooseScript(*this))
        readScriptInto(*this, *path, WindowContent::Kept);
}

void BatchGUI::applyReadResult(const ScriptReadResult &result)
{
    tableModel->appendRows(result.rows);

    // Each override the script names takes the value read, and its menu shows
    // it. The Resolution menu shows what the next script gets: a script read
    // and written again keeps its size.
    const auto take = [this](auto &option, const auto &read, OverrideOption which) {
        if (!read)
            return;
        option = *read;
        showOverride(which);
    };
    take(options.fType, result.fType, OverrideOption::FType);
    take(options.res, result.res, OverrideOption::Res);
    take(options.vFlag, result.vFlag, OverrideOption::VFlag);
    take(options.nFlag, result.nFlag, OverrideOption::NFlag);

    if (result.fileToOpen)
        jtfTaskOpen->setText(*result.fileToOpen);
    if (result.taskIndex) {
        {
            // The box handler runs exactly once, also when the entry was already selected.
            const QSignalBlocker quiet(jcbTask);
            jcbTask->setCurrentIndex(int(*result.taskIndex));
        }
        ListenerTaskSelect();
    }

    if (const std::optional<ReadCommand> &last = result.lastCommand) {
        jtfRenderExe->setText(last->renderExe);
        jtfScene->setText(last->scene);
        jtfCamera->setText(last->camera);
        jtfRD->setText(last->renderDir);
        jtfstartFrame->setText(last->start);
        jtfendFrame->setText(last->end);
    }
}

} // namespace quillery

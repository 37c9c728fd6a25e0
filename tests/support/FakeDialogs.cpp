/*
 * Logs every dialog call in calls and answers from queues the test fills beforehand. question()
 * pops answers, chooseFile() pops choices, and openUrl() returns openUrlResult. Each call is
 * logged before its queue is consulted, so a call met by an empty queue still appears in the log.
 * callsOf and boxes read the log back for assertions.
 */
#include "support/FakeDialogs.h"

#include "filters/FileFilter.h"

#include <QFileInfo>

namespace quillery {

void FakeDialogs::warning(QWidget *owner, const QString &title, const QString &text)
{
    calls.push_back({Kind::Warning, owner, title, text, {}, {}, {}});
}

void FakeDialogs::warningWithDetail(QWidget *owner, const QString &title, const QString &text,
                                    const QString &detail)
{
    calls.push_back({Kind::Warning, owner, title, text, {}, {}, detail});
}

void FakeDialogs::information(QWidget *owner, const QString &title, const QString &text)
{
    calls.push_back({Kind::Information, owner, title, text, {}, {}, {}});
}

bool FakeDialogs::question(QWidget *owner, const QString &title, const QString &text)
{
    calls.push_back({Kind::Question, owner, title, text, {}, {}, {}});
    // An empty queue answers No.
    if (answers.empty())
        return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

std::optional<FileChoice> FakeDialogs::chooseFile(const FileChooserRequest &request)
{
    calls.push_back({Kind::ChooseFile, request.parent, request.title, {}, request, {}, {}});
    if (choices.empty())
        return std::nullopt;
    const Pick pick = choices.front();
    choices.pop_front();
    // A cancel pick is taken off the queue like an approval.
    if (!pick.approve)
        return std::nullopt;
    FileChoice choice;
    // A relative path is made absolute against the current directory.
    choice.path = QFileInfo(pick.path).absoluteFilePath();
    // An index outside the filters, including -1, leaves choice.filter as default-constructed.
    if (pick.filterIndex >= 0 && pick.filterIndex < int(request.filters.size()))
        choice.filter = request.filters[size_t(pick.filterIndex)].get();
    return choice;
}

bool FakeDialogs::openUrl(const QUrl &url)
{
    calls.push_back({Kind::OpenUrl, nullptr, {}, {}, {}, url, {}});
    return openUrlResult;
}

std::vector<FakeDialogs::Call> FakeDialogs::callsOf(Kind kind) const
{
    std::vector<Call> out;
    for (const Call &call : calls)
        if (call.kind == kind)
            out.push_back(call);
    return out;
}

QStringList FakeDialogs::boxes(const QWidget *owner) const
{
    // The names must stay in Kind's order, since int(call.kind) indexes them.
    static const char *const kinds[] = {"Warning", "Information", "Question", "ChooseFile", "OpenUrl"};
    QStringList shown;
    for (const Call &call : calls) {
        const QString box = QLatin1StringView(kinds[int(call.kind)]) + u'|' + call.title + u'|' + call.text;
        // A call logged with any other owner, including null, gets the "wrong owner: " prefix.
        shown << (call.owner == owner ? box : QStringLiteral("wrong owner: ") + box);
    }
    return shown;
}

} // namespace quillery

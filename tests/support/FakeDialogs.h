#pragma once
// A scripted stand-in for Dialogs, for GUI tests.
//
// Queue what the "user" answers before running a command:
//   dialogs.answers.push_back(true);                       // next question: Yes
//   dialogs.choices.push_back(FakeDialogs::pick(path, 1)); // next chooser: approve path, filters[1] current
//   dialogs.choices.push_back(FakeDialogs::cancel());      // next chooser: cancelled
// An empty queue answers No / cancel. Every call is appended to `calls`
// (kind, owner, title, text; choosers keep the full request; openUrl the URL;
// a warning with detail is a Warning whose `detail` is set).

#include "app/Dialogs.h"

#include <QStringList>

#include <deque>

namespace quillery {

class FakeDialogs final : public Dialogs {
public:
    enum class Kind { Warning, Information, Question, ChooseFile, OpenUrl };

    struct Call {
        Kind kind;
        QWidget *owner = nullptr; // the chooser's parent for ChooseFile
        QString title;
        QString text;
        FileChooserRequest request; // ChooseFile only
        QUrl url;                   // OpenUrl only
        QString detail;             // Warning only: the text under the one line
    };

    // A queued chooser answer: approve `path` with filters[filterIndex] current
    // (-1 = the all-files choice), or cancel.
    struct Pick {
        bool approve = false;
        QString path;
        int filterIndex = -1;
    };
    static Pick pick(const QString &path, int filterIndex) { return {true, path, filterIndex}; }
    static Pick cancel() { return {}; }

    std::deque<bool> answers;  // consumed by question()
    std::deque<Pick> choices;  // consumed by chooseFile()
    bool openUrlResult = true; // what openUrl() reports
    std::vector<Call> calls;

    void warning(QWidget *owner, const QString &title, const QString &text) override;
    void warningWithDetail(QWidget *owner, const QString &title, const QString &text,
                           const QString &detail) override;
    void information(QWidget *owner, const QString &title, const QString &text) override;
    bool question(QWidget *owner, const QString &title, const QString &text) override;
    std::optional<FileChoice> chooseFile(const FileChooserRequest &request) override;
    bool openUrl(const QUrl &url) override;

    // Calls of one kind, in order.
    std::vector<Call> callsOf(Kind kind) const;
    // Every call as "Kind|title|text", in order; one owned by anything but
    // `owner` begins with "wrong owner: ".
    QStringList boxes(const QWidget *owner) const;
    void clearLog() { calls.clear(); }
};

} // namespace quillery

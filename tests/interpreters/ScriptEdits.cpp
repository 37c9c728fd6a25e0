/*
 * Reads a script's bytes into lines and writes them back, and holds a table of random edits that
 * mimic what a user does to a script in a text editor. Each edit takes the script and a
 * QRandomGenerator, picks a line, a place or a command line at random, and returns false when it
 * does not apply. Command lines are the ones holding " -r ". editCommand cuts one into a head,
 * option groups and a tail with CommandParts, lets a lambda change those parts, and writes the
 * line back only when the lambda returns true. scriptEdits hands out the table, whose two flags
 * say whether an edit suits batch scripts, shell scripts or both.
 */
#include "ScriptEdits.h"

#include <utility>

namespace quillery {

// The line end comes from the format, not from the bytes: a batch file whose lines end in a bare
// "\n" is split on "\r\n" and stays one line. The final line end is chopped before splitting so
// that no empty last line appears; for example "a\nb\n" gives lines ["a", "b"] with lastEnds true.
EditableScript EditableScript::fromBytes(const QByteArray &bytes, ScriptFormat format, const QString &name)
{
    EditableScript script;
    script.format = format;
    script.name = name;
    script.lineEnd = format == ScriptFormat::Batch ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = QString::fromUtf8(bytes);
    script.lastEnds = text.endsWith(script.lineEnd);
    if (script.lastEnds)
        text.chop(script.lineEnd.size());
    script.lines = text.split(script.lineEnd);
    return script;
}

// The inverse of fromBytes, but it joins with the current lineEnd, so an edit that changes lineEnd
// converts every line of the script at once.
QByteArray EditableScript::bytes() const
{
    QString text = lines.join(lineEnd);
    if (lastEnds)
        text += lineEnd;
    return text.toUtf8();
}

namespace {

using Rng = QRandomGenerator;

bool isBatch(const EditableScript &s) { return s.format == ScriptFormat::Batch; }

// Callers pass non-empty lists: every list handed in here is either a literal or has had an
// element appended first.
template <typename T>
const T &pickOf(Rng &rng, const QList<T> &list)
{
    return list.at(rng.bounded(int(list.size())));
}

// The lines that run the renderer.
QList<int> commandLines(const EditableScript &s)
{
    QList<int> found;
    for (int i = 0; i < s.lines.size(); ++i) {
        if (s.lines[i].contains(QStringLiteral(" -r ")))
            found << i;
    }
    return found;
}

// A random command line's index, or -1.
int someCommandLine(const EditableScript &s, Rng &rng)
{
    const QList<int> lines = commandLines(s);
    return lines.isEmpty() ? -1 : pickOf(rng, lines);
}

// A place to put a new line: before a command line or after the last line.
int somePlace(const EditableScript &s, Rng &rng)
{
    QList<int> places = commandLines(s);
    places << int(s.lines.size());
    return pickOf(rng, places);
}

bool insertLine(EditableScript &s, Rng &rng, const QString &line)
{
    s.lines.insert(somePlace(s, rng), line);
    return true;
}

// A command line cut at blanks outside double quotes; the words keep their quotes.
QStringList words(const QString &line, bool shell)
{
    QStringList out;
    QString word;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u' ' && !inQuotes) {
            out << word;
            word.clear();
            continue;
        }
        if (c == u'"')
            inQuotes = !inQuotes;
        word += c;
        if (shell && c == u'\\' && i + 1 < line.size())
            word += line[++i];
    }
    out << word;
    return out;
}

// The flags that open an option group, compared case-insensitively, so "-CAM" opens a group too.
bool isFlagWord(const QString &w)
{
    static const QStringList flags{QStringLiteral("-mr:v"), QStringLiteral("-n"),   QStringLiteral("-x"),
                                   QStringLiteral("-y"),    QStringLiteral("-of"),  QStringLiteral("-s"),
                                   QStringLiteral("-e"),    QStringLiteral("-cam"), QStringLiteral("-rd")};
    return flags.contains(w, Qt::CaseInsensitive);
}

// A command line as its parts: the words up to "-r" and its value, the
// options (each a flag and its words), and the scene with what follows it.
struct CommandParts {
    QStringList head;
    // Every group holds at least one word, because a group is only created just before a word is
    // appended to it.
    QList<QStringList> options;
    // The scene word and everything after it, such as "> log.txt".
    QStringList tail;

    // "-r" is found case-sensitively. The scene is the word before the first ">" word, or else the
    // last word, and the cut needs "-r", its value and a scene. For example, [Render, -r, file,
    // -s, 1, a.mb] gives r = 1 and scene = 5, so head is [Render, -r, file], options is [[-s, 1]]
    // and tail is [a.mb]. A word that follows the value and is not a flag opens a group of its
    // own.
    static std::optional<CommandParts> of(const QString &line, bool shell)
    {
        const QStringList w = words(line, shell);
        const qsizetype r = w.indexOf(QStringLiteral("-r"));
        qsizetype scene = w.indexOf(QStringLiteral(">"));
        scene = scene < 0 ? w.size() - 1 : scene - 1;
        if (r < 0 || r + 2 > scene)
            return std::nullopt;
        CommandParts parts;
        parts.head = w.mid(0, r + 2);
        for (qsizetype i = r + 2; i < scene; ++i) {
            if (isFlagWord(w[i]) || parts.options.isEmpty())
                parts.options.append(QStringList{});
            parts.options.last() << w[i];
        }
        parts.tail = w.mid(scene);
        return parts;
    }

    // Joining with single blanks gives back the original line when nothing changed, because the
    // empty words hold any extra blanks.
    QString text() const
    {
        QStringList out = head;
        for (const QStringList &option : options)
            out << option;
        return (out << tail).join(u' ');
    }
};

// Runs `change` on the parts of a random command line.
template <typename Change>
bool editCommand(EditableScript &s, Rng &rng, Change change)
{
    const int i = someCommandLine(s, rng);
    if (i < 0)
        return false;
    std::optional<CommandParts> parts = CommandParts::of(s.lines[i], !isBatch(s));
    if (!parts || !change(*parts))
        return false;
    s.lines[i] = parts->text();
    return true;
}

// The option with this flag, or null.
QStringList *option(CommandParts &parts, const QString &flag)
{
    for (QStringList &o : parts.options) {
        if (o.first().compare(flag, Qt::CaseInsensitive) == 0)
            return &o;
    }
    return nullptr;
}

bool blankLine(EditableScript &s, Rng &rng) { return insertLine(s, rng, QString()); }

// Batch remarks include a line full of characters that cmd would treat as operators outside a
// remark.
bool remark(EditableScript &s, Rng &rng)
{
    const QStringList batch{QStringLiteral("rem render the hero shots"), QStringLiteral(":: night batch"),
                            QStringLiteral("REM & | < > all fine here"), QStringLiteral("@rem quiet")};
    const QStringList shell{QStringLiteral("# render the hero shots"), QStringLiteral("  # indented note"),
                            QStringLiteral("#!/bin/sh")};
    return insertLine(s, rng, pickOf(rng, isBatch(s) ? batch : shell));
}

bool harmlessCommand(EditableScript &s, Rng &rng)
{
    const QStringList batch{QStringLiteral("echo hi"),
                            QStringLiteral("@echo off"),
                            QStringLiteral("echo."),
                            QStringLiteral("title x"),
                            QStringLiteral("cls"),
                            QStringLiteral("@pause >nul"),
                            QStringLiteral("pause"),
                            QStringLiteral("setlocal"),
                            QStringLiteral("endlocal"),
                            QStringLiteral("@echo on"),
                            QStringLiteral("echo done & echo again"),
                            QStringLiteral("ECHO Rendering now")};
    const QStringList shell{QStringLiteral("echo hi"), QStringLiteral("true"), QStringLiteral(": nothing"),
                            QStringLiteral("echo \"$HOME\"")};
    return insertLine(s, rng, pickOf(rng, isBatch(s) ? batch : shell));
}

// This edit applies only when the first line already is a shebang, which is why the table marks it
// as shell only.
bool shebang(EditableScript &s, Rng &rng)
{
    if (s.lines.isEmpty() || !s.lines.first().startsWith(QStringLiteral("#!")))
        return false;
    s.lines.first() =
        pickOf(rng,
               QStringList{QStringLiteral("#!/usr/bin/env bash"), QStringLiteral("#!/bin/bash  "),
                           QStringLiteral("#! /bin/bash"), QStringLiteral("#!/bin/sh")});
    return true;
}

bool deleteShebang(EditableScript &s, Rng &)
{
    if (s.lines.isEmpty() || !s.lines.first().startsWith(QStringLiteral("#!")))
        return false;
    s.lines.removeFirst();
    return true;
}

// The loop always picks a line end different from the current one. The last line keeps its end
// three times in four.
bool lineEnds(EditableScript &s, Rng &rng)
{
    const QStringList ends{QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
    QString end;
    do
        end = pickOf(rng, ends);
    while (end == s.lineEnd);
    s.lineEnd = end;
    s.lastEnds = rng.bounded(4) != 0;
    return true;
}

// The position runs from 0 to the line's length, so the CR can also land at the very end of the
// line.
bool loneCr(EditableScript &s, Rng &rng)
{
    if (s.lines.isEmpty())
        return false;
    QString &line = s.lines[rng.bounded(int(s.lines.size()))];
    line.insert(rng.bounded(int(line.size()) + 1), u'\r');
    return true;
}

// At least one line always remains.
bool deleteLine(EditableScript &s, Rng &rng)
{
    if (s.lines.size() < 2)
        return false;
    s.lines.removeAt(rng.bounded(int(s.lines.size())));
    return true;
}

bool duplicateLine(EditableScript &s, Rng &rng)
{
    if (s.lines.isEmpty())
        return false;
    const int i = rng.bounded(int(s.lines.size()));
    s.lines.insert(i, s.lines[i]);
    return true;
}

// i runs from 0 to size − 2, so the two lines swapped are always neighbours.
bool swapLines(EditableScript &s, Rng &rng)
{
    if (s.lines.size() < 2)
        return false;
    const int i = rng.bounded(int(s.lines.size()) - 1);
    s.lines.swapItemsAt(i, i + 1);
    return true;
}

// head[size − 2] is "-r", because head ends with "-r" and its value. Either the whole flag is
// upper-cased or only the part after "-" and its first letter is, for example "-cam" becomes
// "-CAM" or "-cAM".
bool flagCase(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&rng](CommandParts &p) {
        // Mostly an option's flag, sometimes "-r" itself.
        const bool renderer = p.options.isEmpty() || rng.bounded(4) == 0;
        QString &flag =
            renderer ? p.head[p.head.size() - 2] : p.options[rng.bounded(int(p.options.size()))][0];
        flag = rng.bounded(2) ? flag.toUpper() : flag.left(2) + flag.mid(2).toUpper();
        return true;
    });
}

// A Fisher–Yates shuffle of the groups; it can leave them in their old order.
bool reorderOptions(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&rng](CommandParts &p) {
        if (p.options.size() < 2)
            return false;
        for (qsizetype i = p.options.size() - 1; i > 0; --i)
            p.options.swapItemsAt(i, rng.bounded(int(i) + 1));
        return true;
    });
}

// The moved group's words go right after the program word, ahead of "-r", and keep their order:
// "Render -r file -s 1 a.mb" becomes "Render -s 1 -r file a.mb".
bool optionBeforeR(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&rng](CommandParts &p) {
        if (p.options.isEmpty())
            return false;
        const QStringList moved = p.options.takeAt(rng.bounded(int(p.options.size())));
        for (qsizetype i = 0; i < moved.size(); ++i)
            p.head.insert(1 + i, moved[i]);
        return true;
    });
}

bool quoteKeyword(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&rng](CommandParts &p) {
        if (p.options.isEmpty())
            return false;
        QString &flag = p.options[rng.bounded(int(p.options.size()))][0];
        flag = u'"' + flag + u'"';
        return true;
    });
}

// The new two-word group may go anywhere among the groups, including after the last one.
bool unknownOption(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&rng](CommandParts &p) {
        const QList<QStringList> extra{{QStringLiteral("-proj"), QStringLiteral("\"D:\\p\"")},
                                       {QStringLiteral("-rl"), QStringLiteral("layer1")},
                                       {QStringLiteral("-preRender"), QStringLiteral("\"x.mel\"")},
                                       {QStringLiteral("-im"), QStringLiteral("shot_<f>")}};
        p.options.insert(rng.bounded(int(p.options.size()) + 1), pickOf(rng, extra));
        return true;
    });
}

// The stray word goes either after the value of "-r" or onto the end of a random group.
bool strayWord(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&rng](CommandParts &p) {
        const QStringList strays{QStringLiteral("extra"), QStringLiteral("\"old.mb\""), QStringLiteral("-"),
                                 QStringLiteral("-v")};
        const QString word = pickOf(rng, strays);
        if (p.options.isEmpty() || rng.bounded(2))
            p.head << word;
        else
            p.options[rng.bounded(int(p.options.size()))] << word;
        return true;
    });
}

// Replaces the value after "-r"; head.last() is always that value, because head ends there.
bool rendererType(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&rng](CommandParts &p) {
        p.head.last() = pickOf(rng,
                               QStringList{QStringLiteral("mr"), QStringLiteral("sw"), QStringLiteral("File"),
                                           QStringLiteral("\"file\"")});
        return true;
    });
}

// Adds the group once or twice, so together with one already in the line a flag can appear up to
// three times.
bool duplicateOption(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&rng](CommandParts &p) {
        const QList<QStringList> added{{QStringLiteral("-s"), QStringLiteral("5")},
                                       {QStringLiteral("-e"), QStringLiteral("7")},
                                       {QStringLiteral("-cam"), QStringLiteral("side")},
                                       {QStringLiteral("-n"), QStringLiteral("2")},
                                       {QStringLiteral("-of"), QStringLiteral("tif")}};
        const QStringList o = pickOf(rng, added);
        p.options.insert(rng.bounded(int(p.options.size()) + 1), o);
        if (rng.bounded(2))
            p.options.insert(rng.bounded(int(p.options.size()) + 1), o);
        return true;
    });
}

// Replaces the whole first group that has this flag, extra words included, or appends it at the
// end. The values cover leading zeros, negatives, a changed case and empty quotes.
bool changeValue(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&rng](CommandParts &p) {
        const QList<QStringList> values{{QStringLiteral("-n"), QStringLiteral("3")},
                                        {QStringLiteral("-n"), QStringLiteral("04")},
                                        {QStringLiteral("-n"), QStringLiteral("-1")},
                                        {QStringLiteral("-of"), QStringLiteral("exr")},
                                        {QStringLiteral("-of"), QStringLiteral("PNG")},
                                        {QStringLiteral("-mr:v"), QStringLiteral("5")},
                                        {QStringLiteral("-mr:v"), QStringLiteral("9")},
                                        {QStringLiteral("-x"), QStringLiteral("1280")},
                                        {QStringLiteral("-y"), QStringLiteral("577")},
                                        {QStringLiteral("-cam"), QStringLiteral("\"\"")},
                                        {QStringLiteral("-s"), QStringLiteral("\"\"")},
                                        {QStringLiteral("-cam"), QStringLiteral("\"my cam\"")},
                                        {QStringLiteral("-e"), QStringLiteral("0012")},
                                        {QStringLiteral("-s"), QStringLiteral("-3")}};
        const QStringList v = pickOf(rng, values);
        if (QStringList *o = option(p, v[0])) {
            *o = v;
            return true;
        }
        p.options.append(v);
        return true;
    });
}

bool dropOption(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&rng](CommandParts &p) {
        if (p.options.isEmpty())
            return false;
        p.options.removeAt(rng.bounded(int(p.options.size())));
        return true;
    });
}

// Joins a camera name spread over several words into one quoted word: [-cam, my, cam] becomes
// [-cam, "my cam"].
bool quoteCamera(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [](CommandParts &p) {
        QStringList *cam = option(p, QStringLiteral("-cam"));
        if (!cam || cam->size() < 2)
            return false;
        *cam = QStringList{cam->first(), u'"' + cam->mid(1).join(u' ') + u'"'};
        return true;
    });
}

// Removes every double quote from the program word or from the scene word, but only when that word
// starts with a quote.
bool unquote(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&rng](CommandParts &p) {
        QString &word = rng.bounded(2) ? p.head.first() : p.tail.first();
        if (!word.startsWith(u'"'))
            return false;
        word.remove(u'"');
        return true;
    });
}

// Replaces each case-sensitive "Render" in the program word, so a path that holds it twice changes
// in both places.
bool lowerRenderer(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [](CommandParts &p) {
        if (!p.head.first().contains(QStringLiteral("Render")))
            return false;
        p.head.first().replace(QStringLiteral("Render"), QStringLiteral("render"));
        return true;
    });
}

// This edit works on the raw line rather than through CommandParts, because the tabs it writes are
// not word boundaries there and would not survive the cut. One blank outside quotes is replaced,
// and one time in three two blanks are also added at the end.
bool blanks(EditableScript &s, Rng &rng)
{
    const int i = someCommandLine(s, rng);
    if (i < 0)
        return false;
    QString &line = s.lines[i];
    QList<int> places;
    bool inQuotes = false;
    for (int k = 0; k < line.size(); ++k) {
        if (line[k] == u'"')
            inQuotes = !inQuotes;
        else if (line[k] == u' ' && !inQuotes)
            places << k;
    }
    if (places.isEmpty())
        return false;
    const int at = pickOf(rng, places);
    line.replace(
        at, 1, pickOf(rng, QStringList{QStringLiteral("\t"), QStringLiteral("   "), QStringLiteral(" \t ")}));
    if (rng.bounded(3) == 0)
        line += QStringLiteral("  ");
    return true;
}

// The prefix goes in front of the whole line, program word included.
bool linePrefix(EditableScript &s, Rng &rng)
{
    const int i = someCommandLine(s, rng);
    if (i < 0)
        return false;
    const QStringList batch{QStringLiteral("@"),  QStringLiteral("@@"), QStringLiteral(";"),
                            QStringLiteral(","),  QStringLiteral("="),  QStringLiteral("  "),
                            QStringLiteral("@ "), QStringLiteral("\t")};
    const QStringList shell{QStringLiteral("  "), QStringLiteral("\t"), QStringLiteral("exec ")};
    s.lines[i].prepend(pickOf(rng, isBatch(s) ? batch : shell));
    return true;
}

// The table marks this edit as batch only. It either puts a caret before a flag, splits "-cam"
// with a caret, or adds a caret to the last word of the tail.
bool carets(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&rng](CommandParts &p) {
        switch (rng.bounded(3)) {
        case 0:
            if (p.options.isEmpty())
                return false;
            p.options[rng.bounded(int(p.options.size()))][0].prepend(u'^');
            return true;
        case 1:
            if (QStringList *cam = option(p, QStringLiteral("-cam"))) {
                (*cam)[0] = QStringLiteral("-c^am");
                return true;
            }
            return false;
        default:
            p.tail.last() += u'^';
            return true;
        }
    });
}

// Appends the line-continuation mark of the script's language to a command line.
bool continuation(EditableScript &s, Rng &rng)
{
    const int i = someCommandLine(s, rng);
    if (i < 0)
        return false;
    s.lines[i] += isBatch(s) ? QStringLiteral(" ^") : QStringLiteral(" \\");
    return true;
}

// The variable goes after an opening quote, so a quoted word stays quoted. The tail's first word
// is the scene.
bool variable(EditableScript &s, Rng &rng)
{
    const QStringList batch{QStringLiteral("%USERPROFILE%"), QStringLiteral("%~dp0"), QStringLiteral("%X%"),
                            QStringLiteral("%1"), QStringLiteral("!X!")};
    const QStringList shell{QStringLiteral("$HOME"), QStringLiteral("${X}"),      QStringLiteral("`echo x`"),
                            QStringLiteral("~/x"),   QStringLiteral("$(echo y)"), QStringLiteral("*.none")};
    const QString v = pickOf(rng, isBatch(s) ? batch : shell);
    return editCommand(s, rng, [&rng, &v](CommandParts &p) {
        QString &word = rng.bounded(2) || p.options.isEmpty()
            ? p.tail.first()
            : p.options[rng.bounded(int(p.options.size()))].last();
        const qsizetype at = word.startsWith(u'"') ? 1 : 0;
        word.insert(at, v);
        return true;
    });
}

bool otherCommand(EditableScript &s, Rng &rng)
{
    const QStringList batch{QStringLiteral("cd \"C:\\x\""),
                            QStringLiteral("cd .."),
                            QStringLiteral("set X=1"),
                            QStringLiteral("exit"),
                            QStringLiteral("exit /b"),
                            QStringLiteral("goto :eof"),
                            QStringLiteral("goto end"),
                            QStringLiteral(":end"),
                            QStringLiteral("setlocal EnableDelayedExpansion")};
    const QStringList shell{QStringLiteral("cd /tmp"), QStringLiteral("export X=1"), QStringLiteral("exit"),
                            QStringLiteral("set -e"),  QStringLiteral("X=2"),        QStringLiteral("cd ..")};
    return insertLine(s, rng, pickOf(rng, isBatch(s) ? batch : shell));
}

// The shutdown goes just before the last command line, so at least that render comes after it.
bool shutdownEarly(EditableScript &s, Rng &rng)
{
    const QList<int> lines = commandLines(s);
    if (lines.isEmpty())
        return false;
    s.lines.insert(lines.last(),
                   rng.bounded(2) ? QStringLiteral("shutdown -l") : QStringLiteral("shutdown -s"));
    return true;
}

// For words longer than two characters the text goes at position 1 to size − 1, never before the
// first character or after the last, so opening and closing quotes stay in place. For example, a
// 6-character word takes it at 1 to 5; shorter words get it at the end.
bool nonAscii(EditableScript &s, Rng &rng)
{
    const QString text = pickOf(rng,
                                QStringList{QStringLiteral("\u00e9"), QStringLiteral("\u00fc"),
                                            QStringLiteral("\u20ac"), QStringLiteral("\U0001F3AC")});
    return editCommand(s, rng, [&rng, &text](CommandParts &p) {
        QString &word = rng.bounded(2) || p.options.isEmpty()
            ? p.tail.first()
            : p.options[rng.bounded(int(p.options.size()))].last();
        word.insert(word.size() > 2 ? 1 + rng.bounded(int(word.size()) - 1) : word.size(), text);
        return true;
    });
}

// Toggles the code page line: when the exact "@chcp 65001 >nul" line is present it is removed and
// half the time put back elsewhere, and otherwise one of the two forms is inserted.
bool codePageLine(EditableScript &s, Rng &rng)
{
    const QString chcp = QStringLiteral("@chcp 65001 >nul");
    const qsizetype at = s.lines.indexOf(chcp);
    if (at < 0)
        return insertLine(s, rng, rng.bounded(2) ? chcp : QStringLiteral("chcp 65001"));
    s.lines.removeAt(at);
    if (rng.bounded(2))
        s.lines.insert(somePlace(s, rng), chcp);
    return true;
}

// For batch scripts the scene grows by 8100 to 8299 characters, around cmd's 8191-character limit
// for a command line; shell scripts always get 10000 more. The padding goes inside an opening
// quote.
bool longLine(EditableScript &s, Rng &rng)
{
    return editCommand(s, rng, [&s, &rng](CommandParts &p) {
        const int length = isBatch(s) ? 8100 + rng.bounded(200) : 10000;
        QString &scene = p.tail.first();
        scene.insert(scene.startsWith(u'"') ? 1 : 0, QString(length, u'x'));
        return true;
    });
}

// After " > log.txt", a later cut of this line takes the word before ">" as the scene.
bool redirection(EditableScript &s, Rng &rng)
{
    const int i = someCommandLine(s, rng);
    if (i < 0)
        return false;
    s.lines[i] += pickOf(rng,
                         QStringList{QStringLiteral(" > log.txt"), QStringLiteral(" 2>&1"),
                                     QStringLiteral(" >>log.txt 2>&1"), QStringLiteral(" 2>nul"),
                                     QStringLiteral(" | more")});
    return true;
}

// Each entry gives the edit's name, whether it suits batch and shell scripts, and its function.
// Shebang edits are shell only; carets and the code page line are batch only.
constexpr ScriptEdit edits[] = {
    {"blank line", true, true, blankLine},
    {"remark", true, true, remark},
    {"harmless command", true, true, harmlessCommand},
    {"shebang changed", false, true, shebang},
    {"shebang deleted", false, true, deleteShebang},
    {"line ends converted", true, true, lineEnds},
    {"lone CR", true, true, loneCr},
    {"line deleted", true, true, deleteLine},
    {"line duplicated", true, true, duplicateLine},
    {"lines swapped", true, true, swapLines},
    {"flag case", true, true, flagCase},
    {"options reordered", true, true, reorderOptions},
    {"option before -r", true, true, optionBeforeR},
    {"keyword quoted", true, true, quoteKeyword},
    {"unknown option", true, true, unknownOption},
    {"stray word", true, true, strayWord},
    {"renderer type", true, true, rendererType},
    {"option duplicated", true, true, duplicateOption},
    {"value changed", true, true, changeValue},
    {"option dropped", true, true, dropOption},
    {"camera quoted", true, true, quoteCamera},
    {"unquoted", true, true, unquote},
    {"renderer lower-cased", true, true, lowerRenderer},
    {"blanks and tabs", true, true, blanks},
    {"line prefix", true, true, linePrefix},
    {"carets", true, false, carets},
    {"continuation", true, true, continuation},
    {"variable", true, true, variable},
    {"other command", true, true, otherCommand},
    {"shutdown early", true, true, shutdownEarly},
    {"non-ASCII", true, true, nonAscii},
    {"code page line", true, false, codePageLine},
    {"long line", true, true, longLine},
    {"redirection", true, true, redirection},
};

} // namespace

// The span refers to a static array, so it stays valid for the life of the program.
std::span<const ScriptEdit> scriptEdits() { return edits; }

} // namespace quillery

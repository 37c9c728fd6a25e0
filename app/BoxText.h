#pragma once
// What a message box shows of a text that came from outside the program: a
// line read from a script, a value from the table, the system's reason. Such
// a text may be any length and may hold characters that do not show or that
// turn the words around it; the box shows a short, honest excerpt instead.

#include <QString>

namespace quillery {

// Longest excerpt boxText() returns, in UTF-16 units.
inline constexpr qsizetype boxTextLimit = 240;

// `text` as plain text for a message box. Controls, line and paragraph
// separators, format characters (bidirectional marks and overrides, zero-width
// characters) and lone surrogates are shown by their code, "<U+202E>". A text
// longer than `limit` keeps its beginning and its end with "…" between them,
// cut between visible characters, so the result is never longer than `limit`.
QString boxText(const QString &text, qsizetype limit = boxTextLimit);

} // namespace quillery

#pragma once
// How the core reports a failure: what kind of thing went wrong, and a detail
// (the file, line or value and why) for the standard error stream. The words
// the user reads are chosen in app/. A result carries `problem`, empty when
// the work was done.

#include <QString>

namespace quillery {

template <typename Kind>
struct Problem {
    Kind kind;
    QString detail;
    bool operator==(const Problem &) const = default;
};

// The detail of a result's problem; empty when it has none.
template <typename Result>
QString problemDetail(const Result &result)
{
    return result.problem ? result.problem->detail : QString();
}

} // namespace quillery

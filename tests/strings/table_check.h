// Checks of a string table that catch what a reader of the table would miss: an id the
// code declares but the table lacks, an id twice, an empty text, and a French text
// whose printf placeholders differ from the English ones (a "%s" where English has "%u"
// is a crash waiting in a message box).
#pragma once
#include <string>
#include <vector>

#include "strings/text_table.h"

namespace strings_test {

// The kinds of argument a printf format takes, in order: the conversion with its
// length modifier, with the conversions that take the same argument folded together
// ("d" for d, i and c; "u" for u, o, x and X; "f" for the floating ones; "s", "p",
// "n"), and "d" for each "*" width or precision. "%%" takes none. An incomplete or
// unknown conversion gives "bad".
std::vector<std::string> placeholderKinds(const char* format);

// One line per problem of the table; `declared` are the ids the code uses.
std::vector<std::string> tableProblems(const texts::TextTable& table, const std::vector<int>& declared);

// The ids a header declares as enumerators named with `prefix` ("kText" matches
// "kTextDone = 170,").
std::vector<int> declaredIds(const std::string& header, const std::string& prefix);

}  // namespace strings_test

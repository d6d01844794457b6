// The user's regional number settings: the decimal and the thousands separator, taken once
// from the user's numeric locale without touching the process's own C locale.
#pragma once
#include <string>

namespace Palvento::platform {

struct regional_separators {
  char decimal;
  char thousands;
};

// The separators in force: read from the environment on first use, or those set last.
regional_separators number_separators();

// Where the separators in force come from, for reports: e.g. "LC_NUMERIC it_IT.UTF-8, from
// LANG", "LC_NUMERIC C, no locale variable set", or "set by the program".
std::string number_separators_origin();

// Puts the given separators in force (tests run the readers under either setting; a tool takes
// them from its command line); `origin` says where they come from in reports.
void set_number_separators(char decimal, char thousands, const std::string& origin = "set by the program");

// The locale variable that decides the separators in force ("LC_ALL", "LC_NUMERIC", "LANG"),
// or "" when none is set or the program set them.
std::string number_separators_variable();

// Reads the separators of the user's numeric locale (LC_ALL, LC_NUMERIC, LANG) afresh;
// '.' and ',' when the locale is unknown.
regional_separators separators_from_environment();

// The two separators from a locale's radix and grouping texts. Only a single printable byte
// can serve: a text of several bytes (a UTF-8 character), an empty one or a blank falls back
// to '.' for the decimal and to the other of '.' and ',' for the thousands separator.
regional_separators separators_from_texts(const char* radix, const char* grouping);

}  // namespace Palvento::platform

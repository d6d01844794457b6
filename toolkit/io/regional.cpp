// Regional number settings from the user's LC_NUMERIC locale, read through a locale object of
// our own so that the process's C locale (and every strtod in it) stays as it is.
#include <palvento/io/regional.h>

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

namespace Palvento::platform {

namespace {

bool loaded = false;
regional_separators current{'.', ','};
std::string origin = "LC_NUMERIC C";
std::string deciding;

// The first of the variables the C library consults for LC_NUMERIC that is set, or "".
std::string deciding_variable() {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return name;
  }
  return "";
}

// The variable that decides the numeric locale, in the order the C library consults them.
std::string environment_origin() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string origin = std::string("LC_NUMERIC ") + value + ", from " + variable;
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (numeric == static_cast<locale_t>(0)) return origin + ", a locale not installed here: C used";
    freelocale(numeric);
    return origin;
  }
  return "LC_NUMERIC C, no locale variable set";
}

// A separator must be one byte that is neither blank nor control: a blank thousands separator
// would make every blank-padded value unreadable.
bool usable(const char* text) {
  return text && text[0] != '\0' && text[1] == '\0' && static_cast<unsigned char>(text[0]) > ' ' &&
         text[0] != '\x7f';
}

}  // namespace

regional_separators separators_from_texts(const char* radix, const char* grouping) {
  regional_separators s;
  s.decimal = usable(radix) ? radix[0] : '.';
  s.thousands = usable(grouping) ? grouping[0] : (s.decimal == ',' ? '.' : ',');
  return s;
}

regional_separators separators_from_environment() {
  // An empty name makes newlocale consult LC_ALL, LC_NUMERIC and LANG in that order.
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return separators_from_texts(nullptr, nullptr);
  regional_separators s =
      separators_from_texts(nl_langinfo_l(RADIXCHAR, numeric), nl_langinfo_l(THOUSEP, numeric));
  freelocale(numeric);
  return s;
}

regional_separators number_separators() {
  if (!loaded) {
    current = separators_from_environment();
    origin = environment_origin();
    deciding = deciding_variable();
    loaded = true;
  }
  return current;
}

void set_number_separators(char decimal, char thousands, const std::string& from) {
  current = {decimal, thousands};
  origin = from;
  deciding.clear();
  loaded = true;
}

std::string number_separators_variable() {
  number_separators();
  return deciding;
}

std::string number_separators_origin() {
  number_separators();
  return origin;
}

}  // namespace Palvento::platform

// Regional number settings from the user's LC_NUMERIC locale, read through a locale object of
// our own so that the process's C locale (and every strtod in it) stays as it is.
#include "platform/regional.h"

#include <langinfo.h>
#include <locale.h>

namespace Palvento::platform {

namespace {

bool loaded = false;
regional_separators current{'.', ','};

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
    loaded = true;
  }
  return current;
}

void set_number_separators(char decimal, char thousands) {
  current = {decimal, thousands};
  loaded = true;
}

}  // namespace Palvento::platform

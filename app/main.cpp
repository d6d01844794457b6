// Entry of the showcase.
#include "Palvento.h"

int main() { return Palvento::run_program("showcase", [] { return 0; }); }

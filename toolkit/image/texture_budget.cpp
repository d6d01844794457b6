// The program-wide total of decoded texture bytes and the charge a texture loader opens.
#include <palvento/image/texture_budget.h>

#include <palvento/core/fatal.h>

namespace Palvento {

namespace {

uint64_t decoded_total = 0;
// The charge of the decode under way; decodes run on the thread that loads textures.
thread_local texture_charge* open_charge = nullptr;

}  // namespace

uint64_t texture_bytes_decoded() { return decoded_total; }

texture_charge::texture_charge() : outer(open_charge) { open_charge = this; }

texture_charge::~texture_charge() {
  if (!kept) decoded_total -= charged;
  open_charge = outer;
}

void texture_charge::require_within_limit(const std::string& owner, const std::string& file) const {
  if (!over) return;
  throw FatalError(owner + ", image \"" + file + "\": the program's textures would hold " + std::to_string(asked) +
                   " decoded bytes, more than " + std::to_string(MAX_TEXTURE_BYTES) + ", the limit");
}

bool charge_texture_bytes(uint64_t bytes) {
  texture_charge* c = open_charge;
  // A decoder may check the same header twice; one image is charged once.
  if (!c || c->charged || c->over) return !(c && c->over);
  const uint64_t total = decoded_total + bytes;
  if (total > MAX_TEXTURE_BYTES) {
    c->over = true;
    c->asked = total;
    return false;
  }
  decoded_total = total;
  c->charged = bytes;
  return true;
}

}  // namespace Palvento

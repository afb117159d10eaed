// The outline cache. See outline_cache.h.
#include "openvg/outline_cache.h"

#include "openvg/key_hash.h"

namespace platform::vg {

std::size_t OutlineCache::slot_of(const OutlineKey& key) {
  const std::uint64_t h = KeyHash().mix(key.path).mix(key.version).mix({key.sx, key.shy, key.shx, key.sy}).value();
  return static_cast<std::size_t>(h) & (kSlots - 1);
}

const std::vector<OutlinePoint>* OutlineCache::find(const OutlineKey& key) const {
  if (slots_.empty()) return nullptr;
  const Entry& e = slots_[slot_of(key)];
  return e.used && e.key == key ? &e.points : nullptr;
}

std::vector<OutlinePoint>& OutlineCache::insert(const OutlineKey& key) {
  if (slots_.empty()) slots_.resize(kSlots);
  Entry& e = slots_[slot_of(key)];
  e.key = key;
  e.used = true;
  e.points.clear();
  return e.points;
}

void OutlineCache::forget(const OutlineKey& key) {
  if (slots_.empty()) return;
  Entry& e = slots_[slot_of(key)];
  if (!(e.used && e.key == key)) return;
  e.used = false;
  std::vector<OutlinePoint>().swap(e.points);
}

}  // namespace platform::vg

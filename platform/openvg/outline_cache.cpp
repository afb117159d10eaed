// The outline cache. See outline_cache.h.
#include "openvg/outline_cache.h"

#include <bit>

namespace platform::vg {

std::size_t OutlineCache::slot_of(const OutlineKey& key) {
  // FNV-1a over the key's fields.
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&](std::uint32_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mix(key.path);
  mix(key.version);
  for (float f : {key.sx, key.shy, key.shx, key.sy}) mix(std::bit_cast<std::uint32_t>(f));
  return static_cast<std::size_t>(h ^ (h >> 29)) & (kSlots - 1);
}

const std::vector<OutlinePoint>* OutlineCache::find(const OutlineKey& key) const {
  const Entry& e = slots_[slot_of(key)];
  return e.used && e.key == key ? &e.points : nullptr;
}

std::vector<OutlinePoint>& OutlineCache::insert(const OutlineKey& key) {
  Entry& e = slots_[slot_of(key)];
  e.key = key;
  e.used = true;
  e.points.clear();
  return e.points;
}

void OutlineCache::forget(const OutlineKey& key) {
  Entry& e = slots_[slot_of(key)];
  if (!(e.used && e.key == key)) return;
  e.used = false;
  std::vector<OutlinePoint>().swap(e.points);
}

}  // namespace platform::vg

// The handle table: entering, finding and erasing objects under their handles.
//
// Handles come from one process-wide counter; a value still live in this
// table is skipped when the counter wraps. VG_INVALID_HANDLE (0) and any value
// never entered find nothing; erasing such a value does nothing. A leaf of the
// table is freed when its last object goes, unless handles are still being
// given out from it.
#include "openvg/handles.h"

#include <atomic>
#include <new>

namespace platform::vg {
namespace {

std::atomic<std::uint32_t> g_next_handle{1};

VGHandle next_handle_value() {
  return g_next_handle.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

bool HandleTable::leaf_still_filling(VGHandle handle) {
  return leaf_of(g_next_handle.load(std::memory_order_relaxed)) == leaf_of(handle);
}

void retain(Object* object) { ++object->references; }

void release(Object* object) {
  if (--object->references > 0) return;
  if (object->alive_counter) --*object->alive_counter;
  delete object;
}

HandleTable::HandleTable() = default;

HandleTable::~HandleTable() { clear(); }

VGHandle HandleTable::insert(Object* object) {
  VGHandle handle = next_handle_value();
  // Only after the counter wraps can a value still be live here.
  while (occupied(handle)) handle = next_handle_value();

  std::unique_ptr<Middle>& middle = top_[top_index(handle)];
  Leaf* leaf = nullptr;
  try {
    if (!middle) middle = std::make_unique<Middle>();
    std::unique_ptr<Leaf>& slot = middle->leaves[middle_index(handle)];
    if (!slot) {
      slot = std::make_unique<Leaf>();
      ++middle->leaf_count;
      drop_if_empty(handle - static_cast<VGHandle>(kSlots));  // the leaf that was filling before this one
    }
    leaf = slot.get();
  } catch (const std::bad_alloc&) {
    if (middle && middle->leaf_count == 0) middle.reset();
    return VG_INVALID_HANDLE;
  }
  leaf->slots[slot_index(handle)] = object;
  ++leaf->live;
  recent_[handle & (kRecent - 1)] = {recent_key(handle, object->kind), object};
  ++counts_[static_cast<int>(object->kind)];
  object->handle = handle;
  retain(object);
  return handle;
}

Object* HandleTable::find_in_table(VGHandle handle) const {
  const Middle* middle = top_[top_index(handle)].get();
  if (!middle) return nullptr;
  const Leaf* leaf = middle->leaves[middle_index(handle)].get();
  Object* object = leaf ? leaf->slots[slot_index(handle)] : nullptr;
  if (object) recent_[handle & (kRecent - 1)] = {recent_key(handle, object->kind), object};
  return object;
}

void HandleTable::drop_if_empty(VGHandle handle) {
  std::unique_ptr<Middle>& middle = top_[top_index(handle)];
  if (!middle) return;
  std::unique_ptr<Leaf>& leaf = middle->leaves[middle_index(handle)];
  if (!leaf || leaf->live != 0) return;
  leaf.reset();
  if (--middle->leaf_count == 0) middle.reset();
}

void HandleTable::erase(VGHandle handle) {
  std::unique_ptr<Middle>& middle = top_[top_index(handle)];
  if (!middle) return;
  std::unique_ptr<Leaf>& leaf = middle->leaves[middle_index(handle)];
  if (!leaf) return;
  Object*& slot = leaf->slots[slot_index(handle)];
  if (!slot) return;
  Object* object = slot;
  slot = nullptr;
  Recent& recent = recent_[handle & (kRecent - 1)];
  if (static_cast<VGHandle>(recent.key) == handle) recent = {};
  --counts_[static_cast<int>(object->kind)];
  // Give empty nodes back, so memory follows the live objects rather than
  // the number of handles ever made.
  if (--leaf->live == 0 && !leaf_still_filling(handle)) {
    leaf.reset();
    if (--middle->leaf_count == 0) middle.reset();
  }
  release(object);
}

void HandleTable::clear() {
  recent_.fill({});
  for (std::unique_ptr<Middle>& middle : top_) {
    if (!middle) continue;
    for (std::unique_ptr<Leaf>& leaf : middle->leaves) {
      if (!leaf) continue;
      for (Object*& slot : leaf->slots) {
        if (!slot) continue;
        Object* object = slot;
        slot = nullptr;
        --counts_[static_cast<int>(object->kind)];
        release(object);
      }
    }
    middle.reset();
  }
}

}  // namespace platform::vg

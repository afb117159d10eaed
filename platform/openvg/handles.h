// OpenVG objects, their counted references, and the typed handle table that
// names them.
//
// Call order: register_object() (context.h) enters a new object under a fresh
// handle; find() / find_as<T>() look it up on every call that takes the
// handle; erase() on vgDestroy*, after which the handle finds nothing and the
// object lives on only while something still references it.
#pragma once

#include <VG/openvg.h>

#include <array>
#include <cstdint>
#include <memory>

namespace platform::vg {

enum class Kind : std::uint8_t { Path, Paint, Image, MaskLayer, Font };
constexpr int kKindCount = 5;

// Base of every OpenVG object. Lifetime is counted: the handle table holds a
// reference while the handle is valid, and the context holds more while the
// object is set (paints) or used by another object (a pattern image, a
// glyph's path). The object dies when the last reference goes.
struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const Kind kind;
  int references = 0;
  VGHandle handle = VG_INVALID_HANDLE;  // the handle it was created under
  int* alive_counter = nullptr;         // the owning context's count of this kind
};

void retain(Object* object);
void release(Object* object);

// An owning, counted pointer to an object (contexts are single-threaded, so
// the count is plain).
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* object) : object_(object) { if (object_) retain(object_); }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() { if (object_) release(object_); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() { *this = Ref(); }

 private:
  T* object_ = nullptr;
};

// Maps handle values to live objects of one context. Handle values come from
// one process-wide counter and are not reused until it wraps after 2^32
// creations (then values still live in this table are skipped), so a stale
// handle, or one of another context, finds nothing. Lookup is a three-level
// radix walk: a few loads, no hashing, on the hot draw path.
class HandleTable {
 public:
  HandleTable();
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // Enters `object` under a new handle and takes a reference to it.
  // Returns VG_INVALID_HANDLE when memory for the table runs out.
  VGHandle insert(Object* object);

  Object* find(VGHandle handle) const {
    // Most lookups hit the small cache of recent handles: one load instead
    // of the three-level walk.
    const Recent& recent = recent_[handle & (kRecent - 1)];
    if (static_cast<VGHandle>(recent.key) == handle && recent.key != 0) return recent.object;
    return find_in_table(handle);
  }

  // The object under `handle` when it is among the recently looked-up ones
  // and of type T, else nullptr (it may still be live: ask find_as). One
  // comparison checks both.
  template <class T>
  T* find_recent_as(VGHandle handle) const {
    const Recent& recent = recent_[handle & (kRecent - 1)];
    return recent.key == recent_key(handle, T::kKind) ? static_cast<T*>(recent.object) : nullptr;
  }

  // The object under `handle` when it is live and of type T, else nullptr.
  template <class T>
  T* find_as(VGHandle handle) const {
    Object* object = find(handle);
    return object && object->kind == T::kKind ? static_cast<T*>(object) : nullptr;
  }

  // Makes `handle` invalid and drops the table's reference.
  void erase(VGHandle handle);
  // Erases every handle (context destruction).
  void clear();

  int count(Kind kind) const { return counts_[static_cast<int>(kind)]; }

 private:
  // A handle's 32 bits index the three levels: 12 bits the top, 10 the
  // middle, 10 the slot within a leaf.
  static constexpr int kSlotBits = 10;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr std::size_t kTops = std::size_t{1} << (32 - 2 * kSlotBits);
  static std::size_t top_index(VGHandle handle) { return handle >> (2 * kSlotBits); }
  static std::size_t middle_index(VGHandle handle) { return (handle >> kSlotBits) & (kSlots - 1); }
  static std::size_t slot_index(VGHandle handle) { return handle & (kSlots - 1); }
  // Equal for handles that share a leaf.
  static VGHandle leaf_of(VGHandle handle) { return handle >> kSlotBits; }
  // True while new handles still land in the leaf of `handle`; such a leaf is
  // kept even when empty, or a create/destroy pair would allocate it each time.
  static bool leaf_still_filling(VGHandle handle);

  struct Leaf {
    std::array<Object*, kSlots> slots{};
    int live = 0;
  };
  struct Middle {
    std::array<std::unique_ptr<Leaf>, kSlots> leaves;
    int leaf_count = 0;
  };

  Object* find_in_table(VGHandle handle) const;
  void drop_if_empty(VGHandle handle);

  // A recently found object under its handle and kind, packed in one key:
  // handle | (kind + 1) << 32, never 0 for a filled slot. VG_INVALID_HANDLE
  // is never entered.
  struct Recent {
    std::uint64_t key = 0;
    Object* object = nullptr;
  };
  static std::uint64_t recent_key(VGHandle handle, Kind kind) {
    return handle | (static_cast<std::uint64_t>(kind) + 1) << 32;
  }
  static constexpr std::size_t kRecent = 1024;
  mutable std::array<Recent, kRecent> recent_{};
  bool occupied(VGHandle handle) const { return handle == VG_INVALID_HANDLE || find(handle) != nullptr; }

  std::array<std::unique_ptr<Middle>, kTops> top_;
  std::array<int, kKindCount> counts_{};
};

}  // namespace platform::vg

// A map that forgets: at most so many entries and so many bytes, the least recently used
// going first. The memo of pictures, the text caches and the bitmap pool are each one of these.
// Internal to platform/gdiplus.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

namespace Gdiplus::detail {

struct LruBounds {
  std::size_t entries;
  std::size_t bytes;
};

// Keys may repeat (a pool holds several surfaces of one size); Find and Take meet the most
// recently used of them first. Every iterator stays valid as entries move to the front, so
// the index into the list is never rebuilt.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
class BoundedLru {
 public:
  explicit BoundedLru(LruBounds bounds) : bounds_(bounds) {}

  // The value kept for the key, now the most recently used; null when there is none. The key
  // asked for may be of another type that compares with keys and hashes as they do, so that
  // a look-up need not copy what it looks for.
  template <typename Probe = Key>
  Value* Find(const Probe& key) {
    const auto found = Index(key);
    if (found == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, found->second);
    return &entries_.front().value;
  }

  // Keeps the value as the most recently used, and forgets the least recently used others
  // while the bounds are passed. The new entry itself always stays, whatever its size.
  Value& Add(Key key, Value value, std::size_t bytes = 0) {
    const std::size_t hash = Hash{}(key);
    entries_.push_front({std::move(key), std::move(value), bytes, hash});
    index_.emplace(hash, entries_.begin());
    bytes_ += bytes;
    Trim();
    return entries_.front().value;
  }

  void SetBounds(LruBounds bounds) {
    bounds_ = bounds;
    Trim();
  }

  // Takes the value out; empty when there is none.
  std::optional<Value> Take(const Key& key) {
    const auto found = Index(key);
    if (found == index_.end()) return std::nullopt;
    std::optional<Value> value(std::move(found->second->value));
    Erase(found->second);
    return value;
  }

  void Clear() {
    index_.clear();
    entries_.clear();
    bytes_ = 0;
  }

  std::size_t Size() const { return entries_.size(); }
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Entry {
    Key key;
    Value value;
    std::size_t bytes;
    std::size_t hash;
  };
  using Entries = std::list<Entry>;
  // By hash alone, so that keys need not be copied (a font description is owned by its key).
  using IndexMap = std::unordered_multimap<std::size_t, typename Entries::iterator>;

  // The index entry of the most recently used value under the key.
  template <typename Probe>
  typename IndexMap::iterator Index(const Probe& key) {
    auto [first, last] = index_.equal_range(Hash{}(key));
    auto best = index_.end();
    for (; first != last; ++first) {
      if (!(first->second->key == key)) continue;
      if (best == index_.end() || Before(first->second, best->second)) best = first;
    }
    return best;
  }

  // Whether `a` comes before `b` in the list; only asked for repeated keys, which only the
  // pool has, and its list is short.
  bool Before(typename Entries::iterator a, typename Entries::iterator b) const {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it == a) return true;
      if (it == b) return false;
    }
    return false;
  }

  void Trim() {
    while (entries_.size() > 1 && (entries_.size() > bounds_.entries || bytes_ > bounds_.bytes)) {
      Erase(std::prev(entries_.end()));
    }
  }

  void Erase(typename Entries::iterator entry) {
    auto [first, last] = index_.equal_range(entry->hash);
    while (first->second != entry) ++first;
    index_.erase(first);
    bytes_ -= entry->bytes;
    entries_.erase(entry);
  }

  LruBounds bounds_;
  Entries entries_;  // the most recently used first
  IndexMap index_;
  std::size_t bytes_ = 0;
};

}  // namespace Gdiplus::detail

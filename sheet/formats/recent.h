// The last few values made from their keys, kept for work that many exercises of a sheet share
// (the axis cross of a view, the angles around a line's direction): a key is looked for among
// at most kKept by `same`, and a value not found is made in place of the oldest. Lookups compare
// keys, so keep a few: sketches of one sheet mostly share one or two views.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace aufgaben {

template <typename Key, typename Value, std::size_t kKept>
class Recent {
 public:
  template <typename Same, typename Make>
  const Value& get(const Key& key, const Same& same, const Make& make) {
    for (const std::optional<std::pair<Key, Value>>& kept : kept_) {
      if (kept && same(kept->first, key)) return kept->second;
    }
    std::optional<std::pair<Key, Value>>& slot = kept_[next_];
    next_ = (next_ + 1) % kKept;
    slot.emplace(key, make());
    return slot->second;
  }

 private:
  std::array<std::optional<std::pair<Key, Value>>, kKept> kept_;
  std::size_t next_ = 0;
};

}  // namespace aufgaben

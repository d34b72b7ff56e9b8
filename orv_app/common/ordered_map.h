#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

// A small map from text keys to values that keeps insertion order. The effect
// tables and details maps are short (a few dozen keys at most) and their order
// is shown to the user and written to files, so a vector with a linear lookup
// is both the simplest and the fastest fit.
template <typename Value>
class OrderedMap {
public:
    using Entry = std::pair<std::string, Value>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries)
    {
        for (const Entry& entry : entries) {
            insert_or_assign(entry.first, entry.second);
        }
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    bool contains(std::string_view key) const { return find(key) != end(); }

    const Value* get(std::string_view key) const
    {
        const auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }

    Value* get(std::string_view key)
    {
        const auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }

    // Replaces the value of an existing key in place (keeping its position) or
    // appends a new key at the end.
    Value& insert_or_assign(std::string_view key, Value value)
    {
        if (Value* existing = get(key)) {
            *existing = std::move(value);
            return *existing;
        }
        entries_.emplace_back(std::string(key), std::move(value));
        return entries_.back().second;
    }

    bool erase(std::string_view key)
    {
        const auto it = find(key);
        if (it == end()) {
            return false;
        }
        entries_.erase(it);
        return true;
    }

    void clear() { entries_.clear(); }

    const_iterator find(std::string_view key) const
    {
        return std::find_if(begin(), end(), [key](const Entry& entry) { return entry.first == key; });
    }

    iterator find(std::string_view key)
    {
        return std::find_if(begin(), end(), [key](const Entry& entry) { return entry.first == key; });
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    std::vector<std::string> keys() const
    {
        std::vector<std::string> result;
        result.reserve(entries_.size());
        for (const Entry& entry : entries_) {
            result.push_back(entry.first);
        }
        return result;
    }

    friend bool operator==(const OrderedMap& left, const OrderedMap& right) = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace orv

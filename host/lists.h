// The foundation's 1-based lists: KivRawCollPV (pointers) and KivRawCollint.
//
// Positions count from 1. Out-of-range positions never touch memory outside
// the list: operator[] answers a scratch slot holding null (or 0), and the
// insert and remove operations change nothing.
#pragma once

#include <algorithm>
#include <vector>

template <typename T>
class KivRawList {
public:
    explicit KivRawList(int initial = 0) {
        if (initial > 0) items_.reserve(static_cast<std::size_t>(initial));
    }

    // Appends; gives the new count.
    int Append(T value) {
        items_.push_back(value);
        return Size();
    }
    // Inserts so that the value stands at position (1 to count + 1); gives
    // the new count, or 0 for a position outside that range.
    int InsertAt(int position, T value) {
        if (position < 1 || position > Size() + 1) return 0;
        items_.insert(items_.begin() + (position - 1), value);
        return Size();
    }
    // Removes count values from position on (cut at the end); gives the new count.
    int RemovePosition(int position, unsigned int count) {
        if (position >= 1 && position <= Size() && count > 0) {
            auto first = items_.begin() + (position - 1);
            auto span = std::min<std::size_t>(count, static_cast<std::size_t>(items_.end() - first));
            items_.erase(first, first + static_cast<std::ptrdiff_t>(span));
        }
        return Size();
    }
    void RemovePosition(int position) { RemovePosition(position, 1u); }
    // Removes the first occurrence of the value; gives the new count.
    int RemoveValue(T value) {
        auto it = std::find(items_.begin(), items_.end(), value);
        if (it != items_.end()) items_.erase(it);
        return Size();
    }
    void RemoveAll() { items_.clear(); }

    int Size() const { return static_cast<int>(items_.size()); }

    T& operator[](int position) {
        if (position < 1 || position > Size()) {
            scratch_ = T{};
            return scratch_;
        }
        return items_[static_cast<std::size_t>(position - 1)];
    }
    T operator[](int position) const {
        if (position < 1 || position > Size()) return T{};
        return items_[static_cast<std::size_t>(position - 1)];
    }

    bool operator==(const KivRawList& other) const { return items_ == other.items_; }
    bool operator!=(const KivRawList& other) const { return items_ != other.items_; }

    // Stable sort; compare answers negative when the first goes first.
    template <typename Compare>
    void QuickSort(Compare compare) {
        std::stable_sort(items_.begin(), items_.end(),
                         [&](const T& a, const T& b) { return compare(a, b) < 0; });
    }

    void Reserve(int count) {
        if (count > 0) items_.reserve(static_cast<std::size_t>(count));
    }

private:
    std::vector<T> items_;
    T scratch_{};
};

class KivRawCollPV : public KivRawList<void*> {
public:
    using KivRawList<void*>::KivRawList;
    virtual ~KivRawCollPV() = default;
    KivRawCollPV(const KivRawCollPV&) = default;
    KivRawCollPV& operator=(const KivRawCollPV&) = default;
    void QuickSort(int (*compare)(void*, void*)) {
        if (compare) KivRawList<void*>::QuickSort(compare);
    }
};

class KivRawCollint : public KivRawList<int> {
public:
    using KivRawList<int>::KivRawList;
    virtual ~KivRawCollint() = default;
    KivRawCollint(const KivRawCollint&) = default;
    KivRawCollint& operator=(const KivRawCollint&) = default;
    void QuickSort(int (*compare)(int, int)) {
        if (compare) KivRawList<int>::QuickSort(compare);
    }
};

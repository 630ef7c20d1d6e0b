// Huge pages for storage written at once: where the system backs memory
// with 2 MiB pages on request, a large table or text takes one page fault
// per 2 MiB instead of one per 4 KiB when it is first written.
#pragma once

#include <cstddef>
#include <vector>

inline constexpr std::size_t kKivHugePageBytes = std::size_t{2} << 20;

// Asks for huge pages over every whole, aligned 2 MiB page that lies in
// [data, data + size). A hint: nothing happens where the system does not
// offer them, nor for a range holding no whole huge page.
void KivAdviseHugePages(void* data, std::size_t size);

// Room for `count` elements in `list` (a vector or a string), kept as
// std::reserve keeps it; storage that has to be taken anew is advised
// before the elements are written.
template <typename Container>
void KivReserveAdvised(Container& list, std::size_t count) {
    if (count <= list.capacity()) return;
    list.reserve(count);
    KivAdviseHugePages(list.data(), count * sizeof(typename Container::value_type));
}

// `count` copies of `value` in `list`, in storage reserved as above.
template <typename T>
void KivAssignAdvised(std::vector<T>& list, std::size_t count, const T& value) {
    list.clear();  // nothing to keep for the reserve to copy
    KivReserveAdvised(list, count);
    list.assign(count, value);
}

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

// `count` copies of `value` in `list`; storage that has to be taken anew
// is advised before it is written.
template <typename T>
void KivAssignAdvised(std::vector<T>& list, std::size_t count, const T& value) {
    if (count > list.capacity()) {
        std::vector<T>().swap(list);
        list.reserve(count);
        KivAdviseHugePages(list.data(), count * sizeof(T));
    }
    list.assign(count, value);
}

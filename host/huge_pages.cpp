/*
 * Rounds a range inward to huge-page boundaries and passes what remains to madvise, ignoring
 * failure.
 */
#include "host/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

void KivAdviseHugePages(void* data, std::size_t size) {
#if defined(MADV_HUGEPAGE)
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kKivHugePageBytes - 1) & ~(kKivHugePageBytes - 1);
    const std::uintptr_t last = (start + size) & ~(kKivHugePageBytes - 1);
    // For 512 KiB at 1 MiB, first is 2 MiB and last 0; the unsigned difference would wrap.
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

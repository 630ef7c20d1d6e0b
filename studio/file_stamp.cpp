/*
 * Tells an absent file from an empty one: no content gives the default stamp, empty content has
 * exists set and size 0.
 */
#include "studio/file_stamp.h"

namespace kivdb_studio {

std::uint64_t ContentHash(const std::string& content) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : content) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

FileStamp StampOf(const std::optional<std::string>& content) {
    if (!content) return {};
    return {true, ContentHash(*content), content->size()};
}

}  // namespace kivdb_studio

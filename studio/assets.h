// The page's files, compiled into the binary and served by fixed names only.
#pragma once

#include <cstddef>
#include <string_view>

namespace kivdb_studio {

struct Asset {
    const char* path;          // "/studio.js"
    const char* content_type;  // for the Content-Type header
    const char* data;
    std::size_t size;
};

// The asset served under that exact request path, or null.
const Asset* FindAsset(std::string_view path);

}  // namespace kivdb_studio

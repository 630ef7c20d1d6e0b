// The commands point at blocks through the block index of the canonical
// form, by its short names.
#pragma once

#include "format/block_index.h"

namespace kivdb_tool {

using kivdb_format::Block;
using kivdb_format::BlockIndex;
using kivdb_format::IndexBlocks;

}  // namespace kivdb_tool

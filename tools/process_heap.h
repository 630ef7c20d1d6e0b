// The command's heap: large pages for the storage a run takes, where the
// system offers them.
#pragma once

namespace kivdb_tool {

// Lets the heap grow in large steps that the system may back with 2 MiB
// pages, so that a large description costs a page fault per 2 MiB rather
// than per 4 KiB. Only a hint: nothing changes where it is not offered.
// Called once, first thing in main.
void PrepareProcessHeap();

}  // namespace kivdb_tool

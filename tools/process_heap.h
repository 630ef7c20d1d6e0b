// The command's heap: storage a run gives back is used again by the same run.
#pragma once

namespace kivdb_tool {

// Lets the heap grow in large steps and keeps what is freed in it, so that
// a large description costs fewer fresh pages (each a page fault). Only a
// hint: nothing changes where it is not offered. Called once, first thing
// in main.
void PrepareProcessHeap();

// Gives the pages the heap and the node pool hold free back to the system,
// for a command that has finished reading and goes on holding only its
// tree (the text and the reader's tables are not needed again), or less.
// Only a hint, like the above.
void ReturnFreedHeap();

// From here on, blocks of a MiB or more are mapped apart and go back to the
// system when freed: for a command whose large blocks (a text read, the
// reader's tables) live for one step and whose next step takes its memory
// from elsewhere (the node pool). Only a hint, like the above.
void MapLargeBlocksApart();

}  // namespace kivdb_tool

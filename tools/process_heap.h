// The command's heap: storage a run gives back is used again by the same run.
#pragma once

namespace kivdb_tool {

// Lets the heap grow in large steps and keeps what is freed in it, so that
// a large description costs fewer fresh pages (each a page fault). Only a
// hint: nothing changes where it is not offered. Called once, first thing
// in main.
void PrepareProcessHeap();

// Gives the pages the heap holds free back to the system, for a command
// that has finished reading and goes on holding only its tree: the text
// and the reader's tables are not needed again. Only a hint, like the above.
void ReturnFreedHeap();

}  // namespace kivdb_tool

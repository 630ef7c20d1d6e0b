// The key statements the reader takes for each kind, so that tools can offer
// them with the reader's own table.
#pragma once

// The index-th key (from 0, in the reader's table order, each key once) that
// a block of that kind may hold; null past the last.
const char* KivDBStatementKeyAt(int kind, int index);

// Which of a node's layout attributes the description writer keeps for its
// kind: an editor offers only what a save can hold.
#pragma once

// The node's place in its parent's grid (row, column, spans, justification).
bool KivDBWritesPlacement(int kind);
// Its WIDTH and HEIGHT.
bool KivDBWritesSize(int kind);
// Its grid's resizable rows and columns (ROWRES, COLRES).
bool KivDBWritesGridFlags(int kind);

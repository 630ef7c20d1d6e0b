// Which of a node's layout attributes the description writer keeps for its
// kind: an editor offers only what a save can hold.
#pragma once

#include <cstdint>

// The node's place in its parent's grid (row, column, spans, justification).
bool KivDBWritesPlacement(int kind);
// Its WIDTH and HEIGHT.
bool KivDBWritesSize(int kind);
// Its grid's resizable rows and columns (ROWRES, COLRES).
bool KivDBWritesGridFlags(int kind);

// The value settings the writer keeps, each written by one step of a kind's
// builder (a step may be guarded by a style; the kind has it all the same).
enum class KivDBWrittenValue {
    DefaultButton,      // DEFAULT
    CheckState,         // checked or not
    VisibleTextWidth,   // TW
    VisibleTextHeight,  // TH
    VisibleLineCount,   // VLC
    MaxCharacterWidth,  // MCW
    Columns,            // CC, VCC: a multi-column list's column counts
    Magnitude,          // UNIT, MAGN, PREC: a value shown as a double
    SpinnerRange,       // MIN, MAX, STEP as reals, FORM
    SliderRange,        // MIN, MAX, STEP, DEC
    ScrollBarRange,     // MIN, MAX as integers, BOX
    ProgressRange,      // MIN, MAX, STEP as integers
    CustomCode,         // CODE
};
bool KivDBWritesValue(int kind, KivDBWrittenValue value);
// Whether it writes it for a node of that style (its step's guard passes).
bool KivDBWritesValue(int kind, KivDBWrittenValue value, std::uint64_t style);

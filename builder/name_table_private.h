// The widget generator's table of built widgets by node name.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "host/hash_table.h"
#include "host/lookup_cursor.h"
#include "host/strings.h"

class KivDialog;

// The XOR of the name's bytes read as little-endian 32-bit words, the last
// word padded with zero bytes; 0 for the empty name.
std::uint32_t KivDBNameHash(const KivString& name);

// Registration grows the capacity in steps of 50 (50, 100, 150, ...); the
// hash table underneath is handed over in constant time at each step and
// grows by itself, so registration stays linear and lookup constant time.
// A name registered twice is found with its newest widget. Entries only
// point at widgets; the widgets are never touched.
//
// The placement hash collides often on numbered names (1 000 000 names of
// a generated form share about 218 000 values, up to 19 on one), so each
// table position also has a stronger check value, held apart from the
// entries: a lookup compares a name only where the check agrees, and most
// mismatches are told without touching an entry.
//
// Widgets are mostly looked up in the order they were registered (a dialog
// fetches its members as its description lists them), so a lookup first
// tries the entry after the one found last: in that order a table of any
// size is read front to back instead of at random. The guess is taken only
// while no name has been registered twice, so the newest widget of a name
// still wins.
class KivDBNameTable {
public:
    KivDBNameTable();
    ~KivDBNameTable();
    KivDBNameTable(const KivDBNameTable&) = delete;
    KivDBNameTable& operator=(const KivDBNameTable&) = delete;

    void Register(const KivString& name, KivDialog* widget);
    // The newest widget registered under the name, or null.
    KivDialog* Find(const KivString& name) const;
    int GetCapacity() const { return capacity_; }
    int GetCount() const;

private:
    struct Entry {
        KivString name;
        KivDialog* widget;
    };
    struct Table;
    static std::uint32_t EntryHash(const void* entry);
    static int EntryCompare(const void* a, const void* b);

    static std::uint32_t CheckOf(const KivString& name);
    // The walk of the name's bucket, without the guess; the table is made.
    KivDialog* Walk(const KivString& name, std::uint32_t check) const;
    // Whether a name of this check value may have been registered already
    // (false: certainly not); marks it as registered.
    bool SeenBefore(std::uint32_t check);

    std::unique_ptr<Table> table_;  // null until the first registration
    std::vector<std::uint32_t> checks_;  // by table position (insertion order)
    int capacity_ = 0;
    std::deque<Entry> entries_;  // stable addresses for the table's pointers
    bool repeated_ = false;  // a name was registered twice: no guessing
    // One bit per low bits of the registered check values, at least eight
    // bits per name, so that telling a new name from a repeated one seldom
    // needs the walk (a registration would otherwise cost a lookup).
    std::vector<std::uint64_t> seen_;
    KivLookupCursor guess_;  // the position after the last one found
};

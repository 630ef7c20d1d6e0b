// The catalog keys the reader looks up for a node of each kind, so that
// tools can hold catalogs against a description with the reader's own list.
#pragma once

struct KivDBCatalogKey {
    bool resource;     // resource catalog (icons); else message catalog
    const char* word;  // key word after the node's key prefix
};

// How many key words a kind looks up (0 for kinds that look up none), and
// each of them in lookup order; an index outside 0..count-1 gives a key
// with a null word. The column titles of a multi-column list are not in
// the list: see KivDBReadsColumnTitles.
int KivDBCatalogKeyCount(int kind);
KivDBCatalogKey KivDBCatalogKeyAt(int kind, int index);
// True for the kind that also looks up "ColumnTitle" 1 to its column count.
bool KivDBReadsColumnTitles(int kind);

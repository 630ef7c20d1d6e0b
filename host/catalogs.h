// Message catalogs (N.KivMsg) and resource catalogs (N.KivRsc).
//
// A catalog of name N is the file N.KivMsg (messages) or N.KivRsc
// (resources), found in the first directory of a ";"-separated list that
// holds it; a null list means the value of KivMsgCatalogPath. Lines are
// `key = "value";`; a value may hold double quotes and line feeds (it ends at
// the last `"` before the `;` that ends its line), `\n` in a value stands
// for a line feed, `//` lines are comments, leading blanks are allowed.
// A key the catalog does not hold answers the empty text.
#pragma once

#include <memory>
#include <string_view>

#include "host/strings.h"

class KivCatalogData;  // a parsed catalog file, shared between loads

class KivMsg {
public:
    KivMsg() = default;
    explicit KivMsg(const KivUnicodeString& text) : text_(text) {}
    // The message text; parameters are not substituted.
    KivUnicodeString BuildMessage(void* parameters = nullptr) const;

private:
    KivUnicodeString text_;
};

class KivMsgCatalog {
public:
    // Nonzero when the catalog file was found and read.
    int LoadMsgCatalog(const char* name, const char* directories = nullptr, void* reserved = nullptr);
    // The message of a key; the empty message when the key is absent or
    // nothing is loaded.
    KivMsg GetCatalogMsg(const char* key, void* reserved = nullptr) const;
    // The same lookup without copying: a view of the text, valid while the
    // catalog stays loaded; false (and the view untouched) when absent.
    bool FindText(std::string_view key, std::string_view& text) const;
    // The same for a key that ends in `word` (after its last '.'), where
    // the caller has the word at hand: the lookup need not look for it.
    bool FindText(std::string_view key, std::string_view word, std::string_view& text) const;
    // Loads catalog `catalog` along KivMsgCatalogPath and gives the text of
    // `key` (the call that generated creation code makes).
    static KivUnicodeString BuildMessage(const char* catalog, const char* key);

private:
    std::shared_ptr<const KivCatalogData> data_;
};

class KivRscCatalog {
public:
    int LoadRscCatalog(const char* name, const char* directories = nullptr);
    // Writes the entry of a key into value and gives 1; leaves value
    // untouched and gives 0 when there is none.
    int GetCatalogRsc(const char* key, KivString& value, void* reserved = nullptr, int flags = 0) const;
    // As KivMsgCatalog::FindText.
    bool FindText(std::string_view key, std::string_view& text) const;
    bool FindText(std::string_view key, std::string_view word, std::string_view& text) const;

private:
    std::shared_ptr<const KivCatalogData> data_;
};

// The settings the studio shows and edits, one table: for each property its
// key, the kinds that have it, whether it is a catalog text (one value per
// language) and how it is read from and written to a node through the
// model's getters and setters.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class KivDBDialog;

namespace kivdb_studio {

struct Property {
    const char* key;
    bool text;  // lives in a catalog: a value per language
    bool (*has)(int kind);
    nlohmann::json (*get)(const KivDBDialog& node);
    // Empty on success, else why the value was refused (nothing changed).
    std::string (*set)(KivDBDialog& node, const nlohmann::json& value);
    // For settings the writer writes only with some style: null when it
    // writes them now, else the style they need. Null for the others.
    const char* (*needs)(const KivDBDialog& node) = nullptr;
};

// Whether the node has the property now (its kind, and the style it needs).
bool HasProperty(const Property& property, const KivDBDialog& node);

// Every property, in the order the panel shows them.
const std::vector<Property>& Properties();
// The property of that key, or null.
const Property* FindProperty(const std::string& key);

// A narrow text as JSON: bytes that are not UTF-8 are shown replaced.
nlohmann::json TextValue(std::string_view bytes);

}  // namespace kivdb_studio

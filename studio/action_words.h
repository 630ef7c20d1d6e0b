// What a user action did, in a designer's words ("move OpenLast to row 2,
// column 0"), for the page to say what an undo or a redo takes back or
// makes again.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace kivdb_studio {

// The words of an action's operations (operations.h), joined by ", "; an
// action of many operations names the first three and counts the rest.
std::string ActionWords(const nlohmann::json& operations);

}  // namespace kivdb_studio

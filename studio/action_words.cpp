#include "studio/action_words.h"

#include <map>

using nlohmann::json;

namespace kivdb_studio {

namespace {

constexpr std::size_t kNamed = 3;

// A field as text: a name as it is, a number in digits, anything else empty.
std::string Field(const json& operation, const char* key) {
    auto found = operation.find(key);
    if (found == operation.end()) return {};
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number_integer()) return std::to_string(found->get<long long>());
    return {};
}

// "a column", "3 columns".
std::string Count(const json& operation, const char* one, const char* many) {
    std::string count = Field(operation, "count");
    return count.empty() || count == "1" ? std::string("a ") + one : count + " " + many;
}

// A single cell goes without saying: the page sends the spans with every move.
std::string Spans(const json& operation) {
    std::string columns = Field(operation, "column_span"), rows = Field(operation, "row_span");
    if (columns.empty()) columns = "1";
    if (rows.empty()) rows = "1";
    if (columns == "1" && rows == "1") return {};
    return ", spanning " + columns + " by " + rows;
}

std::string Cell(const json& operation) {
    std::string row = Field(operation, "row"), column = Field(operation, "column");
    if (row.empty() && column.empty()) return {};
    return " at row " + row + ", column " + column;
}

using Words = std::string (*)(const json&);

const std::map<std::string, Words>& Table() {
    static const std::map<std::string, Words> table = {
        {"add", [](const json& o) { return "add " + Field(o, "name") + " to " + Field(o, "parent") + Cell(o); }},
        {"remove", [](const json& o) { return "delete " + Field(o, "node"); }},
        {"rename", [](const json& o) { return "rename " + Field(o, "node") + " to " + Field(o, "name"); }},
        {"set", [](const json& o) { return "set the " + Field(o, "key") + " of " + Field(o, "node"); }},
        {"insert_columns",
         [](const json& o) { return "insert " + Count(o, "column", "columns") + " in " + Field(o, "container"); }},
        {"insert_rows", [](const json& o) { return "insert " + Count(o, "row", "rows") + " in " + Field(o, "container"); }},
        {"clean", [](const json& o) { return "clean the grid of " + Field(o, "container"); }},
        {"adopt", [](const json& o) { return "re-parent " + Field(o, "node") + " to " + Field(o, "parent") + Cell(o); }},
        {"place",
         [](const json& o) {
             return "move " + Field(o, "node") + " to row " + Field(o, "row") + ", column " + Field(o, "column") + Spans(o);
         }},
    };
    return table;
}

}  // namespace

std::string ActionWords(const json& operations) {
    std::string words;
    std::size_t named = 0;
    for (const json& operation : operations) {
        if (named == kNamed) {
            words += " and " + std::to_string(operations.size() - kNamed) + " more";
            break;
        }
        std::string op = operation.is_object() ? Field(operation, "op") : std::string();
        auto found = Table().find(op);
        words += (named ? ", " : "") + (found == Table().end() ? op : found->second(operation));
        ++named;
    }
    return words;
}

}  // namespace kivdb_studio

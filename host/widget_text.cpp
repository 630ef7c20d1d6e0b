// How recorded calls and widget hierarchies read as text.
#include <charconv>
#include <cstdio>
#include <vector>

#include "host/tree_indent.h"
#include "host/widgets.h"

namespace kivdlg_detail {

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// to_chars is locale-independent and gives the shortest text that reads back
// to the same value.
template <typename T>
static std::string Chars(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Number(long long value) { return Chars(value); }
std::string Number(unsigned long long value) { return Chars(value); }
std::string Number(float value) { return Chars(value); }
std::string Number(double value) { return Chars(value); }

}  // namespace kivdlg_detail

std::string KivDlgCall::Text() const {
    std::string text = method + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i) text += ", ";
        text += arguments[i];
    }
    return text + ")";
}

std::string KivDialog::DumpLine() const {
    char style[32];
    std::snprintf(style, sizeof style, " 0x%llx", static_cast<unsigned long long>(GetStyle()));
    std::string line = IsA();
    line += ' ';
    line += kivdlg_detail::Quoted(GetName().View());
    line += style;
    std::string calls = GetCallsText();
    if (!calls.empty()) line.append(": ").append(calls);
    return line;
}

void KivDialog::DumpLines(const std::function<void(const std::string&)>& take) const {
    std::string line;
    std::vector<std::pair<const KivDialog*, int>> pending{{this, 0}};
    while (!pending.empty()) {
        auto [widget, depth] = pending.back();
        pending.pop_back();
        line.clear();
        KivAppendTreeIndent(line, depth);
        line += widget->DumpLine();
        line += '\n';
        take(line);
        for (int i = widget->GetChildCount(); i >= 1; --i) pending.push_back({widget->GetChild(i), depth + 1});
    }
}

std::string KivDialog::Dump() const {
    std::string text;
    DumpLines([&text](const std::string& line) { text += line; });
    return text;
}

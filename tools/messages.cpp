#include "tools/messages.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace kivdb_tool {

namespace {

struct Settings {
    ColorMode color = ColorMode::kAuto;
    bool quiet = false;
};

Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}

struct SeverityWord {
    Severity severity;
    const char* word;
    Paint paint;
};

constexpr SeverityWord kSeverities[] = {
    {Severity::kError, "error", Paint::kError},
    {Severity::kWarning, "warning", Paint::kWarning},
    {Severity::kNote, "note", Paint::kNote},
};

const SeverityWord& WordOf(Severity severity) {
    for (const SeverityWord& entry : kSeverities)
        if (entry.severity == severity) return entry;
    return kSeverities[0];
}

const char* EscapeOf(Paint paint) {
    switch (paint) {
        case Paint::kBold: return "\033[1m";
        case Paint::kError: return "\033[1;31m";
        case Paint::kWarning: return "\033[1;35m";
        case Paint::kNote: return "\033[1;36m";
        case Paint::kRemoved: return "\033[31m";
        case Paint::kAdded: return "\033[32m";
        case Paint::kHunk: return "\033[36m";
    }
    return "";
}

std::string Formatted(Severity severity, const std::string& where, const std::string& message) {
    const SeverityWord& word = WordOf(severity);
    return Painted(stderr, Paint::kBold, where + ":") + " " + Painted(stderr, word.paint, std::string(word.word) + ":") +
           " " + message + "\n";
}

}  // namespace

void SetColorMode(ColorMode mode) { CurrentSettings().color = mode; }
void SetQuiet(bool quiet) { CurrentSettings().quiet = quiet; }
bool Quiet() { return CurrentSettings().quiet; }

bool UsesColor(std::FILE* stream) {
    switch (CurrentSettings().color) {
        case ColorMode::kAlways: return true;
        case ColorMode::kNever: return false;
        case ColorMode::kAuto: break;
    }
    const char* no_color = std::getenv("NO_COLOR");
    if (no_color && *no_color) return false;
    const char* term = std::getenv("TERM");
    if (term && std::string_view(term) == "dumb") return false;
    return isatty(fileno(stream)) == 1;
}

std::string Painted(std::FILE* stream, Paint paint, const std::string& text) {
    if (!UsesColor(stream)) return text;
    return EscapeOf(paint) + text + "\033[0m";
}

std::string MessageLine(Severity severity, const std::string& where, const std::string& message) {
    if (Quiet() && severity != Severity::kError) return {};
    return Formatted(severity, where, message);
}

void PrintMessage(Severity severity, const std::string& where, const std::string& message) {
    std::string line = MessageLine(severity, where, message);
    if (!line.empty()) std::fputs(line.c_str(), stderr);
}

void PrintMessageLines(const std::string& lines) {
    std::string_view rest = lines;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The first ": SEVERITY: " ends the place.
        const SeverityWord* found = nullptr;
        std::size_t at = std::string_view::npos;
        for (const SeverityWord& entry : kSeverities) {
            std::size_t here = line.find(": " + std::string(entry.word) + ": ");
            if (here < at) {
                at = here;
                found = &entry;
            }
        }
        if (!found) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
            continue;
        }
        std::size_t message = at + 4 + std::string_view(found->word).size();
        PrintMessage(found->severity, std::string(line.substr(0, at)), std::string(line.substr(message)));
    }
}

}  // namespace kivdb_tool

// The reader's messages: one table, one formatter.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "reader/parser_private.h"

namespace {
struct MessageText {
    KivDBMessage id;
    bool with_line;
    const char* format;
};

constexpr MessageText kMessages[] = {
    {KivDBMessage::OpenBrace, true, "open brace expected"},
    {KivDBMessage::ClosingBrace, true, "closing brace expected"},
    {KivDBMessage::SemiColumn, true, "semi-column expected"},
    {KivDBMessage::Equal, true, "equal expected"},
    {KivDBMessage::Coma, true, "coma expected"},
    {KivDBMessage::NotDialogType, true, "%s not a valid Dialog type"},
    {KivDBMessage::ObjectNameExpected, true, "Dialog object name expected"},
    {KivDBMessage::CorrectKeyword, true, "correct keyword expected"},
    {KivDBMessage::WordTooLong, true, "word longer than 255 characters"},
    {KivDBMessage::NumberTooLong, true, "number longer than 255 characters"},
    {KivDBMessage::TextTooLong, true, "quoted text longer than 255 characters"},
    {KivDBMessage::OutOfRange, true, "integer value out of range"},
    {KivDBMessage::DefinedTwice, true, "%s already defined at line %d"},
    {KivDBMessage::OwnAncestor, true, "%s is its own ancestor"},
    {KivDBMessage::TextNotClosed, true, "quoted text not closed before the end of the text"},
    {KivDBMessage::CodeNotClosed, true, "code block not closed before the end of the text"},
    {KivDBMessage::NoMemory, true, "not enough memory"},
    {KivDBMessage::UnableToAccess, false, "Unable to access to : %s"},
    {KivDBMessage::ErrorReading, false, "Error while reading file : %s"},
};

const MessageText* Find(KivDBMessage id) {
    for (const MessageText& t : kMessages)
        if (t.id == id) return &t;
    return nullptr;
}
}  // namespace

std::string KivDBMessageText(KivDBMessage id, ...) {
    const MessageText* m = Find(id);
    if (!m) return {};
    char text[512];
    std::va_list args;
    va_start(args, id);
    std::vsnprintf(text, sizeof text, m->format, args);
    va_end(args);
    return text;
}

// Replaces the error text; always answers 0 so that a failure reads
// `return KivDBRecord(...)`.
int KivDBRecord(KivDBParserState& s, KivDBMessage id, int line, ...) {
    const MessageText* m = Find(id);
    if (!m) return 0;
    s.error_at = s.pos;
    int used = 0;
    if (m->with_line) used = std::snprintf(s.error, sizeof s.error, "Line %d : ", line);
    if (used < 0 || used >= static_cast<int>(sizeof s.error)) return 0;
    s.error_line = m->with_line ? line : -1;
    s.error_words = static_cast<std::size_t>(used);
    std::va_list args;
    va_start(args, line);
    std::vsnprintf(s.error + used, sizeof s.error - static_cast<std::size_t>(used), m->format, args);
    va_end(args);
    if (s.listener) s.listener->Recorded(s, id);
    return 0;
}

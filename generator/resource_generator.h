// The resource generator: writes a tree of description nodes as creation
// code, member declarations, destruction code, message-catalog text,
// resource-catalog text or the description file itself.
//
// Each entry point empties the generator's text, writes the whole output and
// returns it. The text stays owned by the generator and valid until its next
// entry point is called, or until it is assigned to or destroyed: a caller
// who wants two outputs copies the first (or uses two generators) before
// asking for the second, whose text overwrites it in place. It is null
// until the generator has ever produced text (and after an allocation
// failure, which leaves the text empty). The tree is only read.
//
// Numbers never depend on the process locale, which the generator leaves
// alone. Walks use the heap, not the call stack, so any depth is safe.
#pragma once

#include <cstdint>

#include "generator/text_buffer.h"
#include "host/strings.h"

class KivDBDialog;

class KivDBResourceGenerator {
public:
    enum class Mode { None, Code, NLS, RSC, SaveFormat };

    KivDBResourceGenerator() = default;
    KivDBResourceGenerator(const KivDBResourceGenerator& other) = default;
    KivDBResourceGenerator& operator=(const KivDBResourceGenerator& other) = default;
    virtual ~KivDBResourceGenerator() = default;

    const char* GenerateCode(KivDBDialog* root);
    const char* GenerateHeader(KivDBDialog* root);
    const char* GenerateDestructor(KivDBDialog* root);
    const char* GenerateNLSResource(KivDBDialog* root);
    const char* GenerateRSCResource(KivDBDialog* root);
    const char* GenerateSaveFormat(KivDBDialog* root);

    // Storage for a text of about that many bytes, for a caller that knows
    // the next output's size roughly (a description's save is about as long
    // as the description): the text then grows in place up to there, and
    // no moment holds it twice. Pages not written cost no memory. The
    // capacity stays as the text makes it; without the storage (it cannot be
    // had) the text grows as it goes.
    void ReserveText(std::uint64_t length);

    // The text buffer as it stands: capacity 256 at construction, doubled
    // whenever the text would not fit.
    std::int64_t GetCapacity() const { return text_.Capacity(); }
    std::uint64_t GetLength() const { return text_.Length(); }
    // The mode of the last walk that had one.
    Mode GetMode() const { return mode_; }

private:
    template <class Walk>
    const char* Run(KivDBDialog* root, Walk walk);

    KivDBTextBuffer text_;
    Mode mode_ = Mode::None;
    KivString dialog_name_;  // root of the last GenerateCode or GenerateHeader
};

// What the walks, the kind dispatch and the emitters share inside the
// generator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "generator/resource_generator.h"
#include "generator/text_buffer.h"
#include "host/strings.h"

class KivDBContainer;
class KivDBComponent;

// The emitters that the kind builders call. One enumerator per emitter; the
// rule table in kind_builders.cpp says in which modes each one writes.
enum class KivDBEmitter {
    New,
    End,
    Title,
    Mnemonic,
    Accelerator,
    Help,
    ShortHelp,
    LongHelp,
    IconNames,
    BtnTitles,
    BtnLabels,
    BtnDefault,
    RectDimensions,
    Text,
    VisibleTextHeight,
    VisibleTextWidth,
    VisibleLineCount,
    MaxCharacterWidth,
    ProgressRange,
    ScrollBarRange,
    SliderRange,
    SpinnerRange,
    Magnitude,
    MultiColumnTitles,
    MultiColumnVisibility,
    MultiColumnTextWidth,
    CheckState,
    ComponentLayout,
    ContainerLayout,
    CustomCode,
    Count
};

using KivDBMode = KivDBResourceGenerator::Mode;

// The node being emitted, with its container or component face (null when
// the node is not of that class).
struct KivDBNodeView {
    KivDBDialog* node;
    KivDBContainer* container;
    KivDBComponent* component;
};

// The texts made last for a few keys: a dialog uses few styles and few
// justifications, and making their texts costs more than finding them.
template <class Key, int N>
class KivDBKeptTexts {
public:
    // The text kept for the key, or null.
    const std::string* Find(const Key& key) const {
        for (int i = 0; i < count_; ++i)
            if (slots_[i].key == key) return &slots_[i].text;
        return nullptr;
    }
    // The slot of the key's text, in place of the oldest when all are taken
    // (texts found before may then change).
    std::string& Keep(const Key& key) {
        Slot& slot = count_ < N ? slots_[count_++] : slots_[next_++ % N];
        slot.key = key;
        return slot.text;
    }

private:
    struct Slot {
        Key key{};
        std::string text;
    };
    Slot slots_[N];
    int count_ = 0;
    int next_ = 0;
};

// Whether the nodes of the class met last have a face (a base class).
struct KivDBFaceMemo {
    const std::type_info* type = nullptr;
    bool has = false;
};

// Everything an emitter writes with: the text, the mode, the dialog name and
// the node's catalog key prefix, formed only when a line needs it.
class KivDBEmit {
public:
    KivDBEmit(KivDBTextBuffer& out, KivDBMode mode, const KivString& dialog_name)
        : out_(out), mode_(mode), dialog_name_(dialog_name) {}

    KivDBMode mode() const { return mode_; }
    bool code() const { return mode_ == KivDBMode::Code; }
    bool save() const { return mode_ == KivDBMode::SaveFormat; }
    std::string_view dialog_name() const { return dialog_name_.View(); }

    // One line of a format known when the program is compiled.
    template <KivDBFormatText F, class... A>
    void Line(const A&... args) {
        out_.Write<F>(args...);
    }

    // "_name -> " for a node with a parent, empty for the root.
    std::string_view CallPrefix(const KivDBDialog* node);
    // The catalog key prefix: the names below the root down to the node,
    // each followed by ".".
    void SetResourceNode(const KivDBDialog* node) { resource_node_ = node; resource_ready_ = false; }
    std::string_view ResourceName();
    // The node's container or component face, or null; the language is asked
    // once per class met in a row (a walk meets few classes, and a
    // dynamic_cast per node costs more than many of the node's lines).
    KivDBContainer* ContainerFace(KivDBDialog* node);
    KivDBComponent* ComponentFace(KivDBDialog* node);
    // The style text of a head or a creation line, in the kind's writing
    // order; a description also names the bits only the reader knows. The
    // texts of the last few styles are kept (each view holds until the next
    // call).
    std::string_view StyleText(int kind, std::uint64_t style);
    // CastJustification of a node's grid justification, kept likewise.
    std::string_view Justification(unsigned bits);
    // A node whose widget the creation code cannot make: nothing is written
    // for it or its subtree, which the pre-order walk gives right after it.
    void SetUnmade(const KivDBDialog* node) { unmade_ = node; }
    bool IsUnmade(const KivDBDialog* node) const { return node == unmade_; }
    bool InUnmadeSubtree(const KivDBDialog* node);

private:
    struct Style {
        int kind;
        std::uint64_t bits;
        bool operator==(const Style&) const = default;
    };
    KivDBKeptTexts<Style, 8> styles_;
    KivDBKeptTexts<unsigned, 4> sides_;
    KivDBFaceMemo container_face_;
    KivDBFaceMemo component_face_;
    KivDBTextBuffer& out_;
    KivDBMode mode_;
    const KivString& dialog_name_;
    std::string call_prefix_;
    const KivDBDialog* call_prefix_node_ = nullptr;
    const KivDBDialog* resource_node_ = nullptr;
    bool resource_ready_ = false;
    std::string resource_name_;
    const KivDBDialog* unmade_ = nullptr;
};

using KivDBEmitterFn = void (*)(KivDBEmit& emit, const KivDBNodeView& view);

// Runs the node's kind builder: its head, its emitters in order, its end.
void KivDBBuildItem(KivDBEmit& emit, KivDBDialog* node);
// True for the kind codes that have a builder.
bool KivDBHasBuilder(int kind);

// The emitters, by file.
void KivDBGenerateNew(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateEnd(KivDBEmit& emit, const KivDBNodeView& view);

void KivDBGenerateTitle(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateMnemonic(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateAccelerator(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateHelp(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateShortHelp(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateLongHelp(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateIconNames(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateBtnTitles(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateBtnLabels(KivDBEmit& emit, const KivDBNodeView& view);

void KivDBGenerateBtnDefault(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateRectDimensions(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateText(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateVisibleTextHeight(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateVisibleTextWidth(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateVisibleLineCount(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateMaxCharacterWidth(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateProgressRange(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateScrollBarRange(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateSliderRange(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateSpinnerRange(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateMagnitude(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateCheckState(KivDBEmit& emit, const KivDBNodeView& view);

void KivDBGenerateMultiColumnTitles(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateMultiColumnVisibility(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBGenerateMultiColumnTextWidth(KivDBEmit& emit, const KivDBNodeView& view);

void KivDBManageComponentLayout(KivDBEmit& emit, const KivDBNodeView& view);
void KivDBManageContainerLayout(KivDBEmit& emit, const KivDBNodeView& view);

void KivDBGenerateCustomCode(KivDBEmit& emit, const KivDBNodeView& view);
// Replaces the placeholders of the custom code; 1 when a placeholder was
// opened and never closed (the result then holds the text before it).
int KivDBProcessCustomCode(const KivDBDialog* node, const KivUnicodeString& code, std::string& result);

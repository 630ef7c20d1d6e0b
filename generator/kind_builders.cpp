// The per-kind builders and the mode rules: which emitters each kind runs,
// in which order, and in which modes each emitter writes.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "generator/generator_private.h"
#include "generator/written_attributes.h"
#include "host/toolkit_styles.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "model/kinds.h"

namespace {

using E = KivDBEmitter;

enum ModeBit : unsigned { kCode = 1, kSave = 2, kNLS = 4, kRSC = 8 };

unsigned BitOf(KivDBMode mode) {
    switch (mode) {
    case KivDBMode::Code: return kCode;
    case KivDBMode::SaveFormat: return kSave;
    case KivDBMode::NLS: return kNLS;
    case KivDBMode::RSC: return kRSC;
    case KivDBMode::None: break;
    }
    return 0;
}

// Which node class an emitter reads through.
enum class Needs { Node, Container, Component };

struct EmitterRule {
    KivDBEmitterFn emit;
    unsigned modes;
    Needs needs;
};

// Indexed by KivDBEmitter.
constexpr EmitterRule kRules[] = {
    {KivDBGenerateNew, kCode | kSave, Needs::Node},                            // New
    {KivDBGenerateEnd, kSave, Needs::Node},                                    // End
    {KivDBGenerateTitle, kNLS, Needs::Node},                                   // Title
    {KivDBGenerateMnemonic, kNLS, Needs::Node},                                // Mnemonic
    {KivDBGenerateAccelerator, kNLS, Needs::Node},                             // Accelerator
    {KivDBGenerateHelp, kNLS, Needs::Node},                                    // Help
    {KivDBGenerateShortHelp, kNLS, Needs::Node},                               // ShortHelp
    {KivDBGenerateLongHelp, kNLS, Needs::Node},                                // LongHelp
    {KivDBGenerateIconNames, kRSC, Needs::Node},                               // IconNames
    {KivDBGenerateBtnTitles, kNLS, Needs::Container},                          // BtnTitles
    {KivDBGenerateBtnLabels, kNLS, Needs::Container},                          // BtnLabels
    {KivDBGenerateBtnDefault, kCode | kSave, Needs::Container},                // BtnDefault
    {KivDBGenerateRectDimensions, kCode | kSave, Needs::Node},                 // RectDimensions
    {KivDBGenerateText, kCode, Needs::Container},                              // Text
    {KivDBGenerateVisibleTextHeight, kCode | kSave, Needs::Component},         // VisibleTextHeight
    {KivDBGenerateVisibleTextWidth, kCode | kSave, Needs::Component},          // VisibleTextWidth
    {KivDBGenerateVisibleLineCount, kCode | kSave, Needs::Component},          // VisibleLineCount
    {KivDBGenerateMaxCharacterWidth, kCode | kSave, Needs::Component},         // MaxCharacterWidth
    {KivDBGenerateProgressRange, kCode | kSave, Needs::Component},             // ProgressRange
    {KivDBGenerateScrollBarRange, kCode | kSave, Needs::Component},            // ScrollBarRange
    {KivDBGenerateSliderRange, kCode | kSave, Needs::Component},               // SliderRange
    {KivDBGenerateSpinnerRange, kCode | kSave, Needs::Component},              // SpinnerRange
    {KivDBGenerateMagnitude, kCode | kSave, Needs::Component},                 // Magnitude
    {KivDBGenerateMultiColumnTitles, kCode | kSave | kNLS, Needs::Component},  // MultiColumnTitles
    {KivDBGenerateMultiColumnVisibility, kCode | kSave, Needs::Component},     // MultiColumnVisibility
    {KivDBGenerateMultiColumnTextWidth, kCode | kSave, Needs::Component},      // MultiColumnTextWidth
    {KivDBGenerateCheckState, kCode | kSave, Needs::Component},                // CheckState
    {KivDBManageComponentLayout, kCode | kSave, Needs::Node},                  // ComponentLayout
    {KivDBManageContainerLayout, kCode | kSave, Needs::Node},                  // ContainerLayout
    {KivDBGenerateCustomCode, kCode | kSave, Needs::Component},                // CustomCode
};
static_assert(std::size(kRules) == static_cast<std::size_t>(E::Count), "one rule per emitter");

// A step runs always, or only when the style has (lacks) a bit.
enum class Guard { Always, StyleHas, StyleLacks };

struct Step {
    constexpr Step() : emitter(E::New) {}
    constexpr Step(E e) : emitter(e) {}
    constexpr Step(E e, Guard g, std::uint64_t b) : emitter(e), guard(g), bit(b) {}
    E emitter;
    Guard guard = Guard::Always;
    std::uint64_t bit = 0;
};

constexpr int kMaxKinds = 5;
constexpr int kMaxSteps = 10;

struct KindBuilder {
    int kinds[kMaxKinds];  // 0 ends the list
    Step steps[kMaxSteps];
    int step_count;
};

template <std::size_t K, std::size_t S>
constexpr KindBuilder Builder(const int (&kinds)[K], const Step (&steps)[S]) {
    static_assert(K <= kMaxKinds && S <= kMaxSteps);
    KindBuilder b{{}, {}, static_cast<int>(S)};
    for (std::size_t i = 0; i < K; ++i) b.kinds[i] = kinds[i];
    for (std::size_t i = 0; i < S; ++i) b.steps[i] = steps[i];
    return b;
}

template <std::size_t K>
constexpr KindBuilder Builder(const int (&kinds)[K]) {
    KindBuilder b = Builder(kinds, {E::New});
    b.step_count = 0;
    return b;
}

// Every builder runs New, its steps, then End. Checked toggles (102, 103,
// 132, 133) also write their state, so that reopening and the creation code
// keep it.
constexpr KindBuilder kBuilders[] = {
    Builder({1}, {E::Title, E::IconNames, E::RectDimensions, E::ContainerLayout}),
    Builder({2}, {E::Title, E::RectDimensions, E::BtnTitles, E::BtnDefault, E::ContainerLayout}),
    Builder({3}, {E::Title, E::RectDimensions, E::Text}),
    Builder({4}, {E::Title, E::RectDimensions, E::BtnTitles, E::BtnLabels}),
    Builder({11}, {E::RectDimensions, E::ComponentLayout}),
    Builder({12, 13, 16, 19, 121}, {E::ComponentLayout}),
    Builder({14, 15}, {E::Title, E::ContainerLayout}),
    Builder({21, 22, 31, 33, 134}),
    Builder({32}, {E::Title, E::Mnemonic, E::Help, E::ShortHelp}),
    Builder({101}, {E::Title, E::IconNames, E::Help, E::ShortHelp, E::LongHelp, E::ComponentLayout}),
    Builder({102, 103},
            {E::Title, E::IconNames, E::Help, E::ShortHelp, E::LongHelp, E::CheckState, E::ComponentLayout}),
    Builder({104}, {E::Help, E::ShortHelp, E::LongHelp, E::VisibleTextHeight, E::VisibleTextWidth,
                    E::ComponentLayout}),
    Builder({105}, {E::Help, E::ShortHelp, E::LongHelp, E::VisibleLineCount, E::VisibleTextWidth,
                    E::MultiColumnTitles, E::MultiColumnVisibility, E::MultiColumnTextWidth, E::ComponentLayout}),
    Builder({106}, {E::Help, E::ShortHelp, E::LongHelp, {E::VisibleTextHeight, Guard::StyleLacks, KivDlgCmbDropDown},
                    {E::VisibleTextWidth, Guard::StyleLacks, KivDlgCmbDropDown}, {E::Magnitude, Guard::StyleHas, KivDlgCmbDouble},
                    E::ComponentLayout}),
    Builder({107}, {E::Help, E::ShortHelp, E::LongHelp, E::VisibleTextHeight, E::VisibleTextWidth,
                    E::MaxCharacterWidth, {E::Magnitude, Guard::StyleHas, KivDlgEdtDouble}, E::ComponentLayout}),
    Builder({108}, {E::Help, E::ShortHelp, E::LongHelp, E::SpinnerRange, {E::Magnitude, Guard::StyleHas, KivDlgSpnDouble},
                    E::VisibleTextWidth, E::ComponentLayout}),
    Builder({109}, {E::Help, E::ShortHelp, E::LongHelp, E::SliderRange, E::ComponentLayout}),
    Builder({110}, {E::ScrollBarRange, E::ComponentLayout}),
    Builder({111, 112}, {E::Help, E::ShortHelp, E::LongHelp, E::CustomCode, E::ComponentLayout}),
    Builder({122}, {E::Title, E::IconNames, E::ComponentLayout}),
    Builder({123}, {E::Help, E::ShortHelp, E::LongHelp, E::ProgressRange, E::ComponentLayout}),
    Builder({131}, {E::Title, E::Mnemonic, E::Accelerator, E::Help, E::IconNames, E::ComponentLayout}),
    Builder({132, 133},
            {E::Title, E::Mnemonic, E::Accelerator, E::Help, E::IconNames, E::CheckState, E::ComponentLayout}),
};

constexpr int kLastKind = 134;

// Kind code -> position in kBuilders, or -1.
constexpr std::array<signed char, kLastKind + 1> BuilderIndex() {
    std::array<signed char, kLastKind + 1> index{};
    for (auto& i : index) i = -1;
    for (std::size_t b = 0; b < std::size(kBuilders); ++b)
        for (int kind : kBuilders[b].kinds)
            if (kind != 0) index[static_cast<std::size_t>(kind)] = static_cast<signed char>(b);
    return index;
}
constexpr auto kBuilderIndex = BuilderIndex();

const KindBuilder* FindBuilder(int kind) {
    if (kind < 0 || kind > kLastKind || kBuilderIndex[static_cast<std::size_t>(kind)] < 0) return nullptr;
    return &kBuilders[kBuilderIndex[static_cast<std::size_t>(kind)]];
}

bool Passes(const Step& step, std::uint64_t style) {
    switch (step.guard) {
    case Guard::Always: return true;
    case Guard::StyleHas: return (style & step.bit) != 0;
    case Guard::StyleLacks: return (style & step.bit) == 0;
    }
    return false;
}

// What a builder writes in one mode: its steps whose emitter writes there,
// End among them where it writes, worked out when the program is compiled,
// so that a node visits only the emitters that write.
struct Planned {
    Step step;
    KivDBEmitterFn emit = nullptr;
    Needs needs = Needs::Node;
};
struct Plan {
    KivDBEmitterFn head = nullptr;  // New, where it writes in this mode
    Planned steps[kMaxSteps + 1] = {};
    int count = 0;
};

constexpr unsigned kModeBits[] = {kCode, kSave, kNLS, kRSC};
constexpr std::size_t kModeCount = std::size(kModeBits);

constexpr auto MakePlans() {
    std::array<std::array<Plan, std::size(kBuilders)>, kModeCount> plans{};
    for (std::size_t m = 0; m < kModeCount; ++m) {
        for (std::size_t b = 0; b < std::size(kBuilders); ++b) {
            Plan& plan = plans[m][b];
            auto add = [&](const Step& step) {
                const EmitterRule& rule = kRules[static_cast<int>(step.emitter)];
                if ((rule.modes & kModeBits[m]) != 0) plan.steps[plan.count++] = Planned{step, rule.emit, rule.needs};
            };
            const EmitterRule& head = kRules[static_cast<int>(E::New)];
            if ((head.modes & kModeBits[m]) != 0) plan.head = head.emit;
            for (int i = 0; i < kBuilders[b].step_count; ++i) add(kBuilders[b].steps[i]);
            add(Step(E::End));
        }
    }
    return plans;
}
constexpr auto kPlans = MakePlans();

int ModeIndex(KivDBMode mode) {
    const unsigned bit = BitOf(mode);
    for (std::size_t m = 0; m < kModeCount; ++m)
        if (kModeBits[m] == bit) return static_cast<int>(m);
    return -1;
}

void Run(KivDBEmit& emit, const KivDBNodeView& view, KivDBEmitterFn fn, Needs needs) {
    if (needs == Needs::Container && view.container == nullptr) return;
    if (needs == Needs::Component && view.component == nullptr) return;
    fn(emit, view);
}

}  // namespace

void KivDBBuildItem(KivDBEmit& emit, KivDBDialog* node) {
    const int kind = node->GetKind();
    const int mode = ModeIndex(emit.mode());
    if (kind < 0 || kind > kLastKind || kBuilderIndex[static_cast<std::size_t>(kind)] < 0 || mode < 0) return;
    if (emit.InUnmadeSubtree(node)) return;
    const Plan& plan = kPlans[static_cast<std::size_t>(mode)][kBuilderIndex[static_cast<std::size_t>(kind)]];
    // Only the face that the kind's emitters read is looked for.
    const bool container = IsDLGContainer(kind) != 0;
    const KivDBNodeView view{node, container ? emit.ContainerFace(node) : nullptr,
                             container ? nullptr : emit.ComponentFace(node)};
    const std::uint64_t style = node->GetStyle();
    if (plan.head) {
        plan.head(emit, view);
        if (emit.IsUnmade(node)) return;
    }
    for (int i = 0; i < plan.count; ++i) {
        const Planned& planned = plan.steps[i];
        if (Passes(planned.step, style)) Run(emit, view, planned.emit, planned.needs);
    }
}

namespace {

template <class Face>
Face* FaceOf(KivDBDialog* node, KivDBFaceMemo& memo) {
    const std::type_info* type = &typeid(*node);
    if (type != memo.type) {
        memo.has = dynamic_cast<Face*>(node) != nullptr;
        memo.type = type;
    }
    return memo.has ? static_cast<Face*>(node) : nullptr;
}

}  // namespace

KivDBContainer* KivDBEmit::ContainerFace(KivDBDialog* node) { return FaceOf<KivDBContainer>(node, container_face_); }
KivDBComponent* KivDBEmit::ComponentFace(KivDBDialog* node) { return FaceOf<KivDBComponent>(node, component_face_); }

bool KivDBHasBuilder(int kind) { return FindBuilder(kind) != nullptr; }

namespace {

// Whether the kind's builder has a step of any of these emitters.
bool Runs(int kind, std::initializer_list<E> emitters) {
    const KindBuilder* builder = FindBuilder(kind);
    if (builder == nullptr) return false;
    for (int i = 0; i < builder->step_count; ++i)
        for (E emitter : emitters)
            if (builder->steps[i].emitter == emitter) return true;
    return false;
}

}  // namespace

// A container's layout writes its own placement first.
bool KivDBWritesPlacement(int kind) { return Runs(kind, {E::ComponentLayout, E::ContainerLayout}); }
bool KivDBWritesSize(int kind) { return Runs(kind, {E::RectDimensions}); }
bool KivDBWritesGridFlags(int kind) { return Runs(kind, {E::ContainerLayout}); }

namespace {

// Indexed by KivDBWrittenValue.
constexpr E kWrittenBy[] = {E::BtnDefault,       E::CheckState,        E::VisibleTextWidth,  E::VisibleTextHeight,
                            E::VisibleLineCount, E::MaxCharacterWidth, E::MultiColumnTitles, E::Magnitude,
                            E::SpinnerRange,     E::SliderRange,       E::ScrollBarRange,    E::ProgressRange,
                            E::CustomCode};
static_assert(std::size(kWrittenBy) == static_cast<std::size_t>(KivDBWrittenValue::CustomCode) + 1,
              "one emitter per written value");

// The kind's step that writes the value, or null.
const Step* StepWriting(int kind, KivDBWrittenValue value) {
    const KindBuilder* builder = FindBuilder(kind);
    for (int i = 0; builder && i < builder->step_count; ++i)
        if (builder->steps[i].emitter == kWrittenBy[static_cast<std::size_t>(value)]) return &builder->steps[i];
    return nullptr;
}

}  // namespace

bool KivDBWritesValue(int kind, KivDBWrittenValue value) { return StepWriting(kind, value) != nullptr; }

bool KivDBWritesValue(int kind, KivDBWrittenValue value, std::uint64_t style) {
    const Step* step = StepWriting(kind, value);
    return step && Passes(*step, style);
}

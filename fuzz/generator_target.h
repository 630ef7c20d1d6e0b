// The generator in every mode on trees built from fuzzed operations on the
// model: any kind under any parent, any style, placement, number and text
// (format directives, quotes, braces and line feeds included); then the
// widget builder on the same tree.
#pragma once

#include <vector>

#include "builder/dialog_generator.h"
#include "fuzz/layout_target.h"
#include "generator/resource_generator.h"
#include "host/application.h"
#include "host/widgets.h"
#include "model/callback.h"

namespace kivfuzz {

inline KivDBDialog* MakeNode(int kind) {
    KivDBDialog* node = IsDLGContainer(kind) ? static_cast<KivDBDialog*>(new KivDBContainer())
                                             : static_cast<KivDBDialog*>(new KivDBComponent());
    node->SetKind(kind);
    return node;
}

// Texts with the characters that an emitter might mistake for syntax.
inline std::string FuzzText(FuzzInput& in) {
    switch (in.Byte() % 6) {
    case 0: return "";
    case 1: return "%s%n%d%%";
    case 2: return "a\"b{c}d\n//e;";
    case 3: return std::string(in.Range(200, 300), 'W');
    default: return in.Text();
    }
}

inline bool IsBelow(const KivDBDialog* node, const KivDBDialog* ancestor) {
    for (; node != nullptr; node = node->GetParent())
        if (node == ancestor) return true;
    return false;
}

inline void FuzzContainerSetting(FuzzInput& in, KivDBContainer& node) {
    const KivUnicodeString text(FuzzText(in));
    switch (in.Byte() % 10) {
    case 0: node.SetOKTitle(text); node.SetCANCELTitle(text); break;
    case 1: node.SetAPPLYTitle(text); node.SetHELPTitle(text); node.SetBFilter(text); break;
    case 2: node.SetFilterLabel(text); node.SetDirectoriesLabel(text); break;
    case 3: node.SetFilesLabel(text); node.SetSelectionLabel(text); node.SetText(text); break;
    case 4: node.SetDefaultButton(in.Byte() % 2 ? in.AnyInt() : 0x400 << in.Range(0, 12)); break;
    case 5: node.SetActiveTabPage(in.Range(-1, 4)); break;
    case 6: {
        const int columns = in.Range(-2, 60);
        node.SetLayout(columns, in.Range(-2, 60));
        break;
    }
    default: {
        std::vector<int> columns, rows;
        ReadFlags(node, columns, rows);
        for (int& flag : columns) flag = in.Byte() % 3;
        for (int& flag : rows) flag = in.Byte() % 3;
        node.SetResizeability(columns.data(), rows.data());
    }
    }
}

inline void FuzzComponentSetting(FuzzInput& in, KivDBComponent& node) {
    switch (in.Byte() % 14) {
    case 0: node.SetTextHeight(in.AnyInt()); node.SetTextWidth(in.AnyInt()); break;
    case 1: node.SetMaxCharWidth(in.AnyInt()); node.SetVisibleLineCount(in.AnyInt()); break;
    case 2: node.SetColumnCount(in.Range(-2, 60)); node.SetVisibleColumnCount(in.AnyInt()); break;
    case 3: {
        const int count = node.GetColumnCount() > 0 ? node.GetColumnCount() : 0;
        std::vector<KivUnicodeString> titles(count);
        for (auto& title : titles) title = KivUnicodeString(FuzzText(in));
        node.SetColumnTitles(titles.data());
        std::vector<int> flags(count), widths(count);
        for (int& flag : flags) flag = in.Byte() % 3;
        for (int& width : widths) width = in.AnyInt();
        node.SetColumnVisibility(flags.data());
        node.SetColumnTextWidths(widths.data());
        break;
    }
    case 4: node.SetFloatRangeMin(in.AnyFloat()); node.SetFloatRangeMax(in.AnyFloat()); break;
    case 5: node.SetFloatRangeStepCount(in.AnyFloat()); break;
    case 6: node.SetIntRangeMin(in.AnyInt()); node.SetIntRangeMax(in.AnyInt()); break;
    case 7: node.SetIntRangeStep(in.AnyInt()); node.SetIntRangeStepCount(in.AnyInt()); break;
    case 8: node.SetBoxSize(in.AnyInt()); node.SetDecimalPoint(in.AnyInt()); break;
    case 9: node.SetValueFormat(KivString(FuzzText(in))); break;
    case 10: {
        static constexpr const char* kNames[] = {"Length", "Angle", "Millimeter", "Degree", "", "NoSuch"};
        node.SetValMagnitude(in.Byte() % 2 ? KivString(kNames[in.Range(0, 5)]) : KivString(FuzzText(in)));
        node.SetValUnit(in.Byte() % 2 ? KivString(kNames[in.Range(0, 5)]) : KivString(FuzzText(in)));
        node.SetValPrecision(in.AnyInt());
        break;
    }
    case 11: node.SetCustomCode(KivUnicodeString(FuzzText(in))); break;
    case 12: node.SetState(in.U32()); break;
    default: node.SetValPrecision(in.Range(-3, 20)); break;
    }
}

inline void FuzzSetting(FuzzInput& in, KivDBDialog& node, std::vector<KivDBCallback*>& callbacks) {
    switch (in.Byte() % 10) {
    case 0: node.SetName(KivString(FuzzText(in))); break;
    case 1: node.SetStyle(in.Byte() % 2 ? in.U64() : std::uint64_t{1} << in.Range(0, 63)); break;
    case 2: {
        const short row = in.AnyShort(), column = in.AnyShort();
        const short column_span = in.AnyShort(), row_span = in.AnyShort();
        node.SetItemLayout(row, column, column_span, row_span, in.Byte() % 2 ? in.U32() : in.Range(0, 127));
        break;
    }
    case 3: node.SetWidth(in.AnyInt()); node.SetHeight(in.AnyInt()); break;
    case 4: {
        const KivUnicodeString text(FuzzText(in));
        node.SetTitle(text); node.SetMnemonic(text); node.SetAccelerator(text);
        node.SetHelp(text); node.SetShortHelp(text); node.SetLongHelp(text);
        break;
    }
    case 5: {
        const KivString name(FuzzText(in));
        node.SetIconName(name); node.SetIconSelName(name);
        node.SetIconFocusName(name); node.SetIconDisabledName(name);
        node.SetIconType(in.Range(-1, 7));
        break;
    }
    case 6: {
        auto* callback = new KivDBCallback();
        callback->SetNotification(KivString(FuzzText(in)));
        callback->SetCppMethod(KivString(FuzzText(in)));
        callbacks.push_back(callback);
        node.AddCallback(callback);
        break;
    }
    case 7: node.SetParentName(KivString(FuzzText(in))); break;
    default:
        if (auto* container = dynamic_cast<KivDBContainer*>(&node)) FuzzContainerSetting(in, *container);
        if (auto* component = dynamic_cast<KivDBComponent*>(&node)) FuzzComponentSetting(in, *component);
    }
}

inline void GenerateEverything(KivDBDialog* root) {
    KivDBResourceGenerator generator;
    const std::string before = CurrentLocale();
    for (int round = 0; round < 2; ++round) {
        const char* code = generator.GenerateCode(root);
        const std::string first = code ? code : "";
        const char* again = generator.GenerateCode(root);
        Check(first == (again ? again : ""), "two code generations of one tree differ");
        (void)generator.GenerateHeader(root);
        (void)generator.GenerateDestructor(root);
        (void)generator.GenerateNLSResource(root);
        (void)generator.GenerateRSCResource(root);
        (void)generator.GenerateSaveFormat(root);
    }
    Check(CurrentLocale() == before, "generation changed the process locale to", CurrentLocale().c_str());
    // A copy holds its own text.
    const KivDBResourceGenerator copy(generator);
    (void)copy;
}

// The tree's other consumer: the widget builder, under a dialog widget and
// as the settings of that dialog itself.
inline void BuildEverything(KivDBDialog* root) {
    KivInteractiveApplication* application = KivApplication::MainApplication();
    auto* host = new KivDlgDialog(application, KivString("Host"), 0);
    KivDBDialogGenerator widgets;
    KivDialog* built = widgets.BuildDialog(root, host);
    (void)widgets.BuildDialogChildren(root, host);
    for (int i = 1; i <= root->GetChildCount(); ++i) {
        const KivDBDialog* child = root->GetChild(i);
        if (child) (void)widgets.GetDialog(child->GetName());
    }
    // Top-level kinds deeper in the tree are windows of the application too.
    (void)built;
    application->CloseAllWindows();
}

inline int FuzzGenerator(const std::uint8_t* data, std::size_t size) {
    UseNonClassicLocale();
    FuzzInput in(data, size);
    std::vector<KivDBCallback*> callbacks;
    std::vector<KivDBDialog*> nodes{MakeNode(in.Byte() % 2 ? 2 : PickKind(in))};
    nodes[0]->SetName(KivString("Root"));

    for (int step = 0; step < 200 && !in.Empty(); ++step) {
        KivDBDialog* node = nodes[in.Range(0, static_cast<int>(nodes.size()) - 1)];
        switch (in.Byte() % 4) {
        case 0:
            if (nodes.size() < 64) {
                KivDBDialog* child = MakeNode(PickKind(in));
                child->SetName(KivString(in.Byte() % 4 ? "N" + std::to_string(nodes.size()) : FuzzText(in)));
                node->AddChild(child);
                child->SetParent(node);
                nodes.push_back(child);
            }
            break;
        case 1: {
            // Moves a node below another one outside its own subtree.
            KivDBDialog* parent = nodes[in.Range(0, static_cast<int>(nodes.size()) - 1)];
            KivDBDialog* old_parent = node->GetParent();
            if (old_parent != nullptr && !IsBelow(parent, node)) {
                old_parent->RemoveChild(node);
                parent->AddChild(node);
                node->SetParent(parent);
            }
            break;
        }
        default: FuzzSetting(in, *node, callbacks);
        }
    }
    GenerateEverything(nodes[0]);
    // Any subtree is a tree too.
    GenerateEverything(nodes[nodes.size() / 2]);
    BuildEverything(nodes[0]);
    nodes[0]->Release();
    for (KivDBCallback* callback : callbacks) callback->Release();
    return 0;
}

}  // namespace kivfuzz

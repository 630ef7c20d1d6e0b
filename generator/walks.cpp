// The entry points and the walks: every output visits the tree in
// pre-order, children in index order, with a stack on the heap.
#include <exception>
#include <new>
#include <vector>

#include "generator/generator_private.h"
#include "model/dialog_node.h"
#include "model/kinds.h"

namespace {

// Visits the node, then its subtrees in index order; null children are
// skipped.
template <class Visit>
void WalkPreOrder(KivDBDialog* root, Visit visit) {
    // On trees larger than the cache each visit would wait for its node;
    // asking for the node a few visits ahead lets the waits overlap.
    constexpr std::size_t kAhead = 8;
    std::vector<KivDBDialog*> pending{root};
    while (!pending.empty()) {
        if (pending.size() > kAhead) KivDBDialog::Prefetch(pending[pending.size() - 1 - kAhead]);
        KivDBDialog* node = pending.back();
        pending.pop_back();
        visit(node);
        for (int i = node->GetChildCount(); i >= 1; --i)
            if (KivDBDialog* child = node->GetChild(i)) pending.push_back(child);
    }
}

void WalkWithMode(KivDBTextBuffer& text, KivDBMode mode, const KivString& dialog_name, KivDBDialog* root) {
    KivDBEmit emit(text, mode, dialog_name);
    WalkPreOrder(root, [&](KivDBDialog* node) {
        emit.SetResourceNode(node);
        KivDBBuildItem(emit, node);
    });
}

}  // namespace

// Empties the text, runs the walk and answers the text; an allocation
// failure leaves no text rather than a partial one.
template <class Walk>
const char* KivDBResourceGenerator::Run(KivDBDialog* root, Walk walk) {
    text_.Clear();
    if (root == nullptr) return text_.Text();
    try {
        walk();
    } catch (const std::exception&) {
        text_.Reset();
    }
    return text_.Text();
}

void KivDBResourceGenerator::ReserveText(std::uint64_t length) {
    try {
        text_.ReserveRoom(length);
    } catch (const std::bad_alloc&) {
    }
}

const char* KivDBResourceGenerator::GenerateCode(KivDBDialog* root) {
    return Run(root, [&] {
        dialog_name_ = root->GetName();
        WalkWithMode(text_, mode_ = Mode::Code, dialog_name_, root);
    });
}

const char* KivDBResourceGenerator::GenerateSaveFormat(KivDBDialog* root) {
    return Run(root, [&] { WalkWithMode(text_, mode_ = Mode::SaveFormat, dialog_name_, root); });
}

const char* KivDBResourceGenerator::GenerateNLSResource(KivDBDialog* root) {
    return Run(root, [&] { WalkWithMode(text_, mode_ = Mode::NLS, dialog_name_, root); });
}

const char* KivDBResourceGenerator::GenerateRSCResource(KivDBDialog* root) {
    return Run(root, [&] { WalkWithMode(text_, mode_ = Mode::RSC, dialog_name_, root); });
}

// One pointer member per node below the root; literal editors are
// declared with guard lines.
const char* KivDBResourceGenerator::GenerateHeader(KivDBDialog* root) {
    return Run(root, [&] {
        dialog_name_ = root->GetName();
        WalkPreOrder(root, [&](KivDBDialog* node) {
            if (node->GetParent() == nullptr) return;
            const int kind = node->GetKind();
            const KivKindMaker maker = KindOrNone(kind).maker;
            KivString class_name("KivDialog");
            if (maker == KivKindMaker::ParameterEditor) {
                text_.Write<"#ifndef %s_ParameterEditorInclude\n">(dialog_name_.View());
                text_.Write<"#define %s_ParameterEditorInclude\n">(dialog_name_.View());
                text_.Append("#endif\n");
            } else if (maker == KivKindMaker::Toolkit) {
                class_name = GetDLGString(kind);
            }
            text_.Write<" %s*      _%s;\n">(class_name.View(), node->GetName().View());
        });
    });
}

const char* KivDBResourceGenerator::GenerateDestructor(KivDBDialog* root) {
    return Run(root, [&] {
        WalkPreOrder(root, [&](KivDBDialog* node) {
            if (node->GetParent() != nullptr) text_.Write<" _%s = NULL;\n">(node->GetName().View());
        });
    });
}

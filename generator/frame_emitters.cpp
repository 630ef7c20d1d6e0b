// The head and the end of each node, and the two prefixes the lines are
// formed with: the call prefix of code lines and the catalog key prefix.
#include <vector>

#include "generator/generator_private.h"
#include "model/conversions.h"
#include "model/dialog_node.h"
#include "model/kinds.h"

// A node's code lines are written one after the other: its prefix is
// formed once.
std::string_view KivDBEmit::CallPrefix(const KivDBDialog* node) {
    if (node == call_prefix_node_) return call_prefix_;
    call_prefix_.clear();
    if (node->GetParent() != nullptr) call_prefix_.append("_").append(node->GetName().View()).append(" -> ");
    call_prefix_node_ = node;
    return call_prefix_;
}

// Formed on demand, once per node: most nodes write no catalog line, and a
// prefix costs as much as the depth of the node.
std::string_view KivDBEmit::ResourceName() {
    if (resource_ready_) return resource_name_;
    resource_name_.clear();
    std::vector<const KivDBDialog*> path;
    for (const KivDBDialog* n = resource_node_; n != nullptr && n->GetParent() != nullptr; n = n->GetParent())
        path.push_back(n);
    for (auto it = path.rbegin(); it != path.rend(); ++it) resource_name_.append((*it)->GetName().View()).append(".");
    resource_ready_ = true;
    return resource_name_;
}

namespace {

void AppendName(std::string& text, std::string_view name) {
    if (!text.empty()) text.push_back('|');
    text.append(name);
}

// Bits set through names the writing lists lack ("KivDlgCmbUpSort",
// "KivDlgShow", ...): a saved description names them too, so that reopening
// it gives the style back. Each bit is named once.
void AppendReadOnlyNames(std::string& text, const KivStyleName* names, int count, std::uint64_t style,
                         std::uint64_t& named) {
    for (int i = 0; i < count; ++i) {
        const std::uint64_t bits = names[i].value;
        if ((style & bits) == 0 || (named & bits) != 0 || names[i].View() == std::string_view("KivDlgGridLayout"))
            continue;
        AppendName(text, names[i].View());
        named |= bits;
    }
}

// The style's names in the kind's writing order, joined by "|" (the
// same text as CastStyle), then "KivDlgGridLayout" for the grid kinds;
// a description also names the bits that only the reader knows.
void MakeStyleText(std::string& text, int kind, std::uint64_t style, bool description) {
    text.clear();
    std::uint64_t named = AppendStyleNames(text, kind, style);
    // Kinds with a grid of their own name it whether or not the bit is set.
    if (KindOrNone(kind).own_grid) AppendName(text, "KivDlgGridLayout");
    if (description) {
        int count = 0;
        const KivStyleName* extra = ReadOnlyStyleNames(kind, count);
        AppendReadOnlyNames(text, extra, count, style, named);
        // Most styles set none of the names every kind reads.
        static const std::uint64_t common_bits = [] {
            int n = 0;
            const KivStyleName* names = CommonStyleNames(n);
            std::uint64_t bits = 0;
            for (int i = 0; i < n; ++i) bits |= names[i].value;
            return bits;
        }();
        if ((style & ~named & common_bits) != 0) {
            const KivStyleName* common = CommonStyleNames(count);
            AppendReadOnlyNames(text, common, count, style, named);
        }
    }
}

// Kinds whose widget the toolkit makes on something other than any parent
// widget: the creation line names that, or, where the node's parent cannot
// take the widget, a comment stands for the node and its subtree (the
// builder makes none of them either).
struct MadeOn {
    int kind;
    const char* owner;  // made on this instead of the parent, or null
    int parent_kind;    // made only in a parent of this kind, or 0
    const char* why_not;
};
constexpr MadeOn kMadeOn[] = {
    {1, "KivApplication::MainApplication()", 0, nullptr},
    {14, nullptr, 13, "a tab page is made in a tab container only"},
};

const MadeOn* FindMadeOn(int kind) {
    for (const MadeOn& m : kMadeOn)
        if (m.kind == kind) return &m;
    return nullptr;
}

}  // namespace

std::string_view KivDBEmit::StyleText(int kind, std::uint64_t style) {
    // A walk has one mode, so the kept texts are all of one form.
    const Style key{kind, style};
    if (const std::string* kept = styles_.Find(key)) return *kept;
    std::string& text = styles_.Keep(key);
    MakeStyleText(text, kind, style, save());
    return text;
}

void KivDBGenerateNew(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivDBDialog* node = view.node;
    const int kind = node->GetKind();
    const std::string_view style = emit.StyleText(kind, node->GetStyle());
    const std::string_view class_name = KindClassName(kind);
    const KivString name = node->GetName();
    const KivDBDialog* parent = node->GetParent();
    const KivString parent_name = parent ? parent->GetName() : KivString();

    if (emit.code()) {
        // Custom components and parameter editors are made by their custom code.
        if (parent == nullptr || KindOrNone(kind).maker != KivKindMaker::Toolkit) return;
        const bool under_root = parent->GetParent() == nullptr;
        std::string_view prefix = under_root ? "" : "_";
        std::string_view parent_text = under_root ? std::string_view("this") : parent_name.View();
        if (const MadeOn* made_on = FindMadeOn(kind)) {
            if (made_on->parent_kind != 0 && parent->GetKind() != made_on->parent_kind) {
                emit.Line<" // _%s (%s) and its children are not made: %s.\n">(name.View(), class_name,
                                                                              made_on->why_not);
                emit.SetUnmade(node);
                return;
            }
            if (made_on->owner) {
                prefix = "";
                parent_text = made_on->owner;
            }
        }
        if (style.empty())
            emit.Line<" _%s = new %s(%s%s, \"%s\");\n">(name.View(), class_name, prefix, parent_text, name.View());
        else
            emit.Line<" _%s = new %s(%s%s, \"%s\", %s);\n">(name.View(), class_name, prefix, parent_text,
                                                          name.View(), style);
        return;
    }
    emit.Line<"%s %s\n{\n">(class_name, name.View());
    if (parent != nullptr && !parent_name.IsEmpty()) emit.Line<"  FATHER = %s;\n">(parent_name.View());
    if (!style.empty()) emit.Line<"  STYLE = %s;\n">(style);
}

bool KivDBEmit::InUnmadeSubtree(const KivDBDialog* node) {
    if (unmade_ == nullptr) return false;
    for (const KivDBDialog* n = node->GetParent(); n != nullptr; n = n->GetParent())
        if (n == unmade_) return true;
    unmade_ = nullptr;
    return false;
}

void KivDBGenerateEnd(KivDBEmit& emit, const KivDBNodeView&) { emit.Line<"}\n\n">(); }

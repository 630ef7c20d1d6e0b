// The custom code of custom components and literal editors: one statement
// of the dialog's author, with placeholders for the node's member, its
// parent's member and its name.
#include "generator/generator_private.h"
#include "model/component_node.h"

namespace {

constexpr std::string_view kDelimiter = "$$";

void AppendReplacement(const KivDBDialog* node, std::string_view placeholder, std::string& result) {
    if (placeholder == "DIALOG_POINTER") {
        result.append("_").append(node->GetName().View());
    } else if (placeholder == "DIALOG_PARENTPOINTER") {
        const KivDBDialog* parent = node->GetParent();
        if (parent == nullptr) return;
        if (parent->GetParent() == nullptr)
            result.append("this");
        else
            result.append("_").append(parent->GetName().View());
    } else if (placeholder == "DIALOG_NAME") {
        result.append(node->GetName().View());
    }
    // Anything else between two delimiters is dropped with them.
}

}  // namespace

int KivDBProcessCustomCode(const KivDBDialog* node, const KivUnicodeString& code, std::string& result) {
    if (node == nullptr) return 0;
    result.clear();
    const std::string_view text = code.View();
    std::size_t copied = 0;
    for (std::size_t start = text.find(kDelimiter); start != std::string_view::npos;
         start = text.find(kDelimiter, copied)) {
        result.append(text.substr(copied, start - copied));
        const std::size_t end = text.find(kDelimiter, start + kDelimiter.size());
        if (end == std::string_view::npos) return 1;
        AppendReplacement(node, text.substr(start + kDelimiter.size(), end - start - kDelimiter.size()), result);
        copied = end + kDelimiter.size();
    }
    result.append(text.substr(copied));
    return 0;
}

void KivDBGenerateCustomCode(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivUnicodeString code = view.component->GetCustomCode();
    if (code.IsEmpty()) return;
    if (emit.save()) {
        emit.Line<"  CUSTOMCODE = {%s};\n">(code.View());
        return;
    }
    std::string statement;
    KivDBProcessCustomCode(view.node, code, statement);
    emit.Line<" %s;\n">(std::string_view(statement));
}

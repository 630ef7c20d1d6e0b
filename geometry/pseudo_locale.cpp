#include "geometry/pseudo_locale.h"

#include <vector>

#include "model/component_node.h"
#include "model/container_node.h"
#include "model/dialog_node.h"

namespace {

// An accented look-alike of each ASCII letter, as UTF-8.
constexpr const char* kLower[26] = {"å", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "î", "ĵ", "ķ", "ļ", "ɱ",
                                    "ñ", "ö", "þ", "ǫ", "ŕ", "š", "ţ", "û", "ṽ", "ŵ", "ẋ", "ý", "ž"};
constexpr const char* kUpper[26] = {"Å", "Ɓ", "Ç", "Ð", "É", "Ƒ", "Ĝ", "Ĥ", "Î", "Ĵ", "Ķ", "Ļ", "Ṁ",
                                    "Ñ", "Ö", "Þ", "Ǫ", "Ŕ", "Š", "Ţ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};

template <typename Node>
void Pseudo(Node& node, KivUnicodeString (Node::*get)() const, void (Node::*set)(const KivUnicodeString&)) {
    const KivUnicodeString text = (node.*get)();
    if (!text.View().empty()) (node.*set)(KivUnicodeString(KivGeoPseudoText(text.View()).c_str()));
}

}  // namespace

std::string KivGeoPseudoText(std::string_view text) {
    if (text.empty()) return {};
    std::string out = "[";
    std::size_t characters = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++characters;
        if (c >= 'a' && c <= 'z') out += kLower[c - 'a'];
        else if (c >= 'A' && c <= 'Z') out += kUpper[c - 'A'];
        else out.push_back(static_cast<char>(c));
    }
    const std::size_t extra = (characters * 3 + 9) / 10;
    if (extra > 2) out.append(extra - 2, '~');
    out += "]";
    return out;
}

void KivGeoPseudoLocalize(KivDBDialog& root) {
    std::vector<KivDBDialog*> stack{&root};
    while (!stack.empty()) {
        KivDBDialog* node = stack.back();
        stack.pop_back();
        Pseudo<KivDBDialog>(*node, &KivDBDialog::GetTitle, &KivDBDialog::SetTitle);
        Pseudo<KivDBDialog>(*node, &KivDBDialog::GetHelp, &KivDBDialog::SetHelp);
        Pseudo<KivDBDialog>(*node, &KivDBDialog::GetShortHelp, &KivDBDialog::SetShortHelp);
        Pseudo<KivDBDialog>(*node, &KivDBDialog::GetLongHelp, &KivDBDialog::SetLongHelp);
        if (auto* c = dynamic_cast<KivDBContainer*>(node)) {
            using C = KivDBContainer;
            Pseudo<C>(*c, &C::GetOKTitle, &C::SetOKTitle);
            Pseudo<C>(*c, &C::GetAPPLYTitle, &C::SetAPPLYTitle);
            Pseudo<C>(*c, &C::GetCANCELTitle, &C::SetCANCELTitle);
            Pseudo<C>(*c, &C::GetHELPTitle, &C::SetHELPTitle);
            Pseudo<C>(*c, &C::GetBFilter, &C::SetBFilter);
            Pseudo<C>(*c, &C::GetFilterLabel, &C::SetFilterLabel);
            Pseudo<C>(*c, &C::GetDirectoriesLabel, &C::SetDirectoriesLabel);
            Pseudo<C>(*c, &C::GetFilesLabel, &C::SetFilesLabel);
            Pseudo<C>(*c, &C::GetSelectionLabel, &C::SetSelectionLabel);
            Pseudo<C>(*c, &C::GetText, &C::SetText);
        }
        if (auto* c = dynamic_cast<KivDBComponent*>(node); c && c->GetColumnCount() > 0 && c->GetColumnCount() <= 4096) {
            std::vector<KivUnicodeString> titles(static_cast<std::size_t>(c->GetColumnCount()));
            c->GetColumnTitles(titles.data());
            for (KivUnicodeString& t : titles) t = KivUnicodeString(KivGeoPseudoText(t.View()).c_str());
            c->SetColumnTitles(titles.data());
        }
        for (int i = 1; i <= node->GetChildCount(); ++i)
            if (KivDBDialog* child = node->GetChild(i)) stack.push_back(child);
    }
}

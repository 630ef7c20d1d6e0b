#include "host/widgets.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/application.h"

KivDialog::KivDialog(KivDialog* parent, const KivString& name, std::uint64_t style)
    : name_(name), style_(style), parent_(parent) {
    if (parent_) parent_->children_.push_back(this);
}

KivDialog::KivDialog(KivInteractiveApplication* application, const KivString& name, std::uint64_t style)
    : name_(name), style_(style), application_(application) {
    if (application_) application_->Adopt(this);
}

void KivDialog::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) siblings.erase(it);
    parent_ = nullptr;
}

KivDialog::~KivDialog() {
    DetachFromParent();
    if (application_) application_->Forget(this);
    // The subtree goes without recursion: a descendant about to die hands its
    // children over to this loop first, so its own destructor finds none.
    std::vector<KivDialog*> pending = std::move(children_);
    children_.clear();
    while (!pending.empty()) {
        KivDialog* widget = pending.back();
        pending.pop_back();
        widget->parent_ = nullptr;
        if (widget->GetReferenceCount() == 1) {
            pending.insert(pending.end(), widget->children_.begin(), widget->children_.end());
            widget->children_.clear();
        }
        widget->Release();
    }
}

KivDialog* KivDialog::GetChild(int position) const {
    if (position < 1 || position > GetChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(position - 1)];
}

KivDialog* KivDialog::FindDescendant(const KivString& name) const {
    std::vector<const KivDialog*> pending;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) pending.push_back(*it);
    while (!pending.empty()) {
        const KivDialog* widget = pending.back();
        pending.pop_back();
        if (widget->name_ == name) return const_cast<KivDialog*>(widget);
        for (auto it = widget->children_.rbegin(); it != widget->children_.rend(); ++it) pending.push_back(*it);
    }
    return nullptr;
}

int KivDialog::GetCallCount(const char* method) const {
    if (!method) return 0;
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [method](const KivDlgCall& c) { return c.method == method; }));
}

const KivDlgCall* KivDialog::GetLastCall(const char* method) const {
    if (!method) return nullptr;
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->method == method) return &*it;
    return nullptr;
}

std::string KivDialog::GetCallsText() const {
    std::string text;
    for (const KivDlgCall& call : calls_) {
        if (!text.empty()) text += "; ";
        text += call.Text();
    }
    return text;
}

void KivDlgMultiList::SetColumnTitles(int count, const KivUnicodeString* titles) {
    std::string list = "[";
    for (int i = 0; titles && i < count; ++i) {
        if (i) list += ", ";
        list += kivdlg_detail::Quoted(titles[i].View());
    }
    list += "]";
    RecordTexts("SetColumnTitles", {kivdlg_detail::Number(static_cast<long long>(count)),
                                    titles ? list : std::string("null")});
}

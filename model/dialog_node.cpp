#include "model/dialog_node.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/callback.h"
#include "model/kinds.h"

KIV_DEFINE_CLASS(KivDBDialog, KivBaseUnknown, "KivNull", "Dialog")

KivDBDialog::KivDBDialog(const KivDBDialog& other) : KivBaseUnknown(other) { CopyFrom(other); }

KivDBDialog& KivDBDialog::operator=(const KivDBDialog& other) {
    if (this != &other) {
        KivBaseUnknown::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

KivDBDialog::~KivDBDialog() {
    ReleaseChildren(true);
    parent_ = nullptr;
}

// Everything is read from the source before the former children are let
// go: the source may be one of them.
void KivDBDialog::CopyFrom(const KivDBDialog& other) {
    justification_ = other.justification_;
    row_span_ = other.row_span_;
    column_span_ = other.column_span_;
    row_ = other.row_;
    column_ = other.column_;
    width_ = other.width_;
    height_ = other.height_;
    callbacks_ = other.callbacks_ ? std::make_unique<KivListPtrKivDBCallback>(*other.callbacks_) : nullptr;
    rare_ = other.rare_;
    help_ = other.help_;
    icon_type_ = other.icon_type_;
    icon_name_ = other.icon_name_;
    title_ = other.title_;
    name_ = other.name_;
    parent_name_ = other.parent_name_;
    style_ = other.style_;
    parent_ = other.parent_;
    kind_ = other.kind_;
    user_modifiable_ = other.user_modifiable_;

    KivListPtrKivDBDialog* shared = nullptr;
    if (other.children_) {
        shared = new KivListPtrKivDBDialog(*other.children_);
        for (int i = 1; i <= shared->Size(); ++i)
            if (KivDBDialog* child = (*shared)[i]) child->AddRef();
    }
    ReleaseChildren(false);
    children_ = shared;
}

// Lets go of the children list and of this node's reference to each child.
// A child held by nobody else is destroyed; its own children list is taken
// over by the loop first, so that destroying a subtree never recurses
// however deep it is. The loop holds one list per level, each freed once
// its children are gone, rather than a copy of every pending child: that
// copy, as large as the widest list and freed after thousands of small
// texts, made the heap go back over all of them (measured: a quarter of a
// large release). A child that survives (shared by a copy) forgets a parent
// that is going away; after an assignment this node lives on, and may even
// hold the same children again, so its former children keep their parent.
void KivDBDialog::ReleaseChildren(bool destroying) {
    if (!children_) return;
    struct Level {
        KivListPtrKivDBDialog* list;
        int next;
        KivDBDialog* parent;
    };
    static constexpr int kAhead = 8;  // as the walks ask for nodes ahead
    static constexpr std::size_t kAheadBytes = 16 * 256;
    std::vector<Level> levels;
    auto enter = [&levels](KivListPtrKivDBDialog* list, KivDBDialog* parent) {
        for (int i = 1, last = std::min(kAhead, list->Size()); i <= last; ++i)
            if (const KivDBDialog* child = (*list)[i]) PrefetchForRelease(child);
        levels.push_back({list, 1, parent});
    };
    enter(std::exchange(children_, nullptr), destroying ? this : nullptr);
    while (!levels.empty()) {
        Level& level = levels.back();
        KivListPtrKivDBDialog* list = level.list;
        if (level.next > list->Size()) {
            delete list;
            levels.pop_back();
            continue;
        }
        int at = level.next++;
        KivDBDialog* parent = level.parent;
        if (at + kAhead <= list->Size())
            if (const KivDBDialog* ahead = (*list)[at + kAhead]) PrefetchForRelease(ahead);
        KivDBDialog* child = (*list)[at];
        if (!child) continue;
        // Nodes made one after another lie side by side in the pool, in the
        // order this loop meets them whatever their level (most of them
        // components, a slot of 256 bytes each): the node made a few after
        // this one is asked for too, so that entering a container's list
        // does not wait for its first children.
        PrefetchForRelease(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(child) + kAheadBytes));
        if (child->IsLastReference()) {
            if (child->children_) enter(std::exchange(child->children_, nullptr), child);
            delete child;
            continue;
        }
        if (child->parent_ == parent) child->parent_ = nullptr;
        child->Release();
    }
}

int KivDBDialog::AddChild(KivDBDialog* child) {
    if (!children_) children_ = new KivListPtrKivDBDialog();
    if (!child) return children_->Size();
    if (IsNonLayoutKind(child->GetKind())) return children_->Append(child);
    return children_->InsertAt(GetChildInLayoutCount() + 1, child);
}

int KivDBDialog::RemoveChild(KivDBDialog* child) {
    if (!children_) return 0;
    return children_->RemoveValue(child);
}

KivDBDialog* KivDBDialog::GetChild(int position) const {
    if (!children_) return nullptr;
    return static_cast<const KivListPtrKivDBDialog&>(*children_)[position];
}

int KivDBDialog::GetChildCount() const { return children_ ? children_->Size() : 0; }

// The layout children come first, so the last layout child's position is
// their number; only the trailing non-layout children are looked at.
int KivDBDialog::GetChildInLayoutCount() const {
    for (int i = GetChildCount(); i >= 1; --i) {
        KivDBDialog* child = GetChild(i);
        if (!child || !IsNonLayoutKind(child->GetKind())) return i;
    }
    return 0;
}

int KivDBDialog::AddCallback(KivDBCallback* callback) {
    if (!callback) return GetCallbackCount();
    if (!callbacks_) callbacks_ = std::make_unique<KivListPtrKivDBCallback>();
    return callbacks_->Append(callback);
}

int KivDBDialog::RemoveCallback(KivDBCallback* callback) {
    if (!callback || !callbacks_) return GetCallbackCount();
    return callbacks_->RemoveValue(callback);
}

KivDBCallback* KivDBDialog::GetCallback(const KivString& notification) const {
    for (int i = 1; i <= GetCallbackCount(); ++i) {
        KivDBCallback* callback = static_cast<const KivListPtrKivDBCallback&>(*callbacks_)[i];
        if (callback && callback->GetNotification() == notification) return callback;
    }
    return nullptr;
}

KivDBCallback* KivDBDialog::GetCallback(int position) const {
    return callbacks_ ? static_cast<const KivListPtrKivDBCallback&>(*callbacks_)[position] : nullptr;
}

void KivDBDialog::GetItemLayout(short& row, short& column, short& column_span, short& row_span,
                                unsigned& justification) const {
    row = row_;
    column = column_;
    column_span = column_span_;
    row_span = row_span_;
    justification = justification_;
}

void KivDBDialog::SetItemLayout(short row, short column, short column_span, short row_span,
                                unsigned justification) {
    row_ = row;
    column_ = column;
    column_span_ = column_span;
    row_span_ = row_span;
    justification_ = justification;
}

// The description node: one widget of a dialog description.
//
// Ownership: a node holds one reference to each of its children and
// releases it when it is destroyed; a child is destroyed when its last
// holder lets go. Copying a node shares its children (each gains a
// reference), so a child shared by a copy is released exactly once, after
// both are gone. AddChild takes over the caller's reference; RemoveChild
// hands it back (so adding one node twice takes over two references).
// A child that outlives the node it names as its parent (it is still held
// by a copy) has its parent pointer cleared rather than left dangling.
// Destroying a node never recurses, so any depth is safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "host/object_base.h"
#include "host/strings.h"
#include "model/node_lists.h"
#include "model/node_pool.h"
#include "model/rare_texts.h"

class KivDBCallback;

// Aligned to a cache line, so that the fields every walk reads, which come
// first, share one line: on trees larger than the cache each line a visit
// touches can be a wait for memory. Nodes come from the node pool, so the
// nodes of a load lie side by side in the order the walks visit them.
class alignas(64) KivDBDialog : public KivBaseUnknown {
    KIV_DECLARE_CLASS(KivDBDialog)
public:
    KivDBDialog() = default;
    // Every kind of node comes from the pool.
    static void* operator new(std::size_t size) { return KivDBNodePool::Allocate(size); }
    static void* operator new(std::size_t size, std::align_val_t) { return KivDBNodePool::Allocate(size); }
    static void operator delete(void* node, std::size_t size) noexcept { KivDBNodePool::Free(node, size); }
    static void operator delete(void* node, std::size_t size, std::align_val_t) noexcept {
        KivDBNodePool::Free(node, size);
    }
    KivDBDialog(const KivDBDialog& other);
    KivDBDialog& operator=(const KivDBDialog& other);
    ~KivDBDialog() override;

    virtual int GetKind() const { return kind_; }
    virtual void SetKind(int kind) { kind_ = kind; }
    virtual KivString GetDialogClass() const;
    virtual KivString GetName() const { return name_; }
    virtual void SetName(const KivString& name) { name_ = name; }
    virtual int AddChild(KivDBDialog* child);
    virtual int RemoveChild(KivDBDialog* child);
    virtual KivDBDialog* GetChild(int position) const;
    virtual int GetChildCount() const;
    virtual int GetChildInLayoutCount() const;
    virtual KivDBDialog* GetParent() const { return parent_; }
    virtual void SetParent(KivDBDialog* parent) { parent_ = parent; }
    virtual KivString GetParentName() const { return parent_name_; }
    virtual void SetParentName(const KivString& name) { parent_name_ = name; }
    virtual std::uint64_t GetStyle() const { return style_; }
    virtual void SetStyle(std::uint64_t style) { style_ = style; }
    virtual KivUnicodeString GetTitle() const { return title_; }
    virtual void SetTitle(const KivUnicodeString& text) { title_ = text; }
    virtual KivUnicodeString GetMnemonic() const { return KivUnicodeString(rare_.Get(kMnemonic)); }
    virtual void SetMnemonic(const KivUnicodeString& text) { rare_.Set(kMnemonic, text.View()); }
    virtual KivUnicodeString GetAccelerator() const { return KivUnicodeString(rare_.Get(kAccelerator)); }
    virtual void SetAccelerator(const KivUnicodeString& text) { rare_.Set(kAccelerator, text.View()); }
    virtual KivString GetIconName() const { return icon_name_; }
    virtual KivString GetIconSelName() const { return KivString(rare_.Get(kSelectedIcon)); }
    virtual KivString GetIconFocusName() const { return KivString(rare_.Get(kFocusIcon)); }
    virtual KivString GetIconDisabledName() const { return KivString(rare_.Get(kDisabledIcon)); }
    virtual void SetIconName(const KivString& name) { icon_name_ = name; }
    virtual void SetIconSelName(const KivString& name) { rare_.Set(kSelectedIcon, name.View()); }
    virtual void SetIconFocusName(const KivString& name) { rare_.Set(kFocusIcon, name.View()); }
    virtual void SetIconDisabledName(const KivString& name) { rare_.Set(kDisabledIcon, name.View()); }
    virtual int GetIconType() const { return icon_type_; }
    virtual void SetIconType(int type) { icon_type_ = type; }
    virtual KivUnicodeString GetHelp() const { return help_; }
    virtual void SetHelp(const KivUnicodeString& text) { help_ = text; }
    virtual KivUnicodeString GetShortHelp() const { return KivUnicodeString(rare_.Get(kShortHelp)); }
    virtual void SetShortHelp(const KivUnicodeString& text) { rare_.Set(kShortHelp, text.View()); }
    virtual KivUnicodeString GetLongHelp() const { return KivUnicodeString(rare_.Get(kLongHelp)); }
    virtual void SetLongHelp(const KivUnicodeString& text) { rare_.Set(kLongHelp, text.View()); }
    // What SetTitle, SetHelp and SetIconName do, the text moved in instead
    // of copied: a load makes every text fresh.
    void TakeTitle(KivUnicodeString&& text) { title_ = std::move(text); }
    void TakeHelp(KivUnicodeString&& text) { help_ = std::move(text); }
    void TakeIconName(KivString&& name) { icon_name_ = std::move(name); }
    virtual int GetHeight() const { return height_; }
    virtual void SetHeight(int height) { height_ = height; }
    virtual int GetWidth() const { return width_; }
    virtual void SetWidth(int width) { width_ = width; }
    virtual int AddCallback(KivDBCallback* callback);
    virtual int RemoveCallback(KivDBCallback* callback);
    virtual KivDBCallback* GetCallback(const KivString& notification) const;
    virtual KivDBCallback* GetCallback(int position) const;
    virtual int GetCallbackCount() const { return callbacks_ ? callbacks_->Size() : 0; }
    // Row, column, column span, row span, justification.
    virtual void GetItemLayout(short& row, short& column, short& column_span, short& row_span,
                               unsigned& justification) const;
    virtual void SetItemLayout(short row, short column, short column_span, short row_span,
                               unsigned justification);
    virtual int CanHaveSuchAChild(int child_kind) const;

    // Asks for the lines of the node that walks read: the first, and the
    // one with the icon names. Walks over trees larger than the cache call
    // it a few nodes ahead, so that the waits for memory overlap.
    static void Prefetch(const KivDBDialog* node) {
        __builtin_prefetch(node);
        __builtin_prefetch(&node->icon_name_);
    }
    // The same for the line with the item layout, all the layout grid reads.
    static void PrefetchItemLayout(const KivDBDialog* node) { __builtin_prefetch(&node->row_); }
    // The lines a release reads and writes, to be written: the texts and
    // pointers of a node lie in its first three lines (the ranges and sizes
    // after them need no destruction; only a container's flag lists reach
    // further, and containers are few).
    static void PrefetchForRelease(const void* node) {
        for (std::size_t at = 0; at < 192; at += 64) __builtin_prefetch(reinterpret_cast<const char*>(node) + at, 1);
    }

    unsigned char isUserModifiable() const { return user_modifiable_; }
    void setUserModifiable(unsigned char flag) { user_modifiable_ = flag; }

private:
    void CopyFrom(const KivDBDialog& other);
    // destroying: this node is going away, so surviving children forget it.
    void ReleaseChildren(bool destroying);

    enum RareText { kShortHelp, kLongHelp, kAccelerator, kMnemonic, kSelectedIcon, kFocusIcon, kDisabledIcon, kRareTexts };

    // What every walk reads comes first, in the node's first line with the
    // item layout that the layout grid reads and writes; the icon names (for
    // the resource catalog's walk) start the second line.
    int kind_ = 0;
    KivDBDialog* parent_ = nullptr;
    KivListPtrKivDBDialog* children_ = nullptr;
    KivString name_;
    unsigned justification_ = 0;
    short row_span_ = 0;
    short column_span_ = 0;
    short row_ = 0;
    short column_ = 0;
    KivString icon_name_;
    KivDBRareTexts<kRareTexts> rare_;
    int icon_type_ = 0;
    std::uint64_t style_ = 0;
    int width_ = 0;
    int height_ = 0;
    // Made with the first callback: most nodes have none.
    std::unique_ptr<KivListPtrKivDBCallback> callbacks_;
    KivUnicodeString help_;
    KivUnicodeString title_;
    KivString parent_name_;
    unsigned char user_modifiable_ = 1;
};

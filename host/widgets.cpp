#include "host/widgets.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "host/application.h"

// Three lines from the object pool, the first of which is all a teardown reads.
static_assert(sizeof(KivDialog) <= 192);

KivDialog::KivDialog(KivDialog* parent, const KivString& name, std::uint64_t style)
    : name_(name), parent_(parent), style_(style) {
    if (!parent_) return;
    if (!parent_->children_) parent_->children_ = std::make_unique<std::vector<KivDialog*>>();
    parent_->children_->push_back(this);
    if (parent_->has_backend_) [[unlikely]] {
        has_backend_ = true;
        backend_ = parent_->backend_;
        backend_->Created(*this);
    }
}

KivDialog::KivDialog(KivInteractiveApplication* application, const KivString& name, std::uint64_t style)
    : name_(name), application_(application), style_(style) {
    if (!application_) return;
    application_->Adopt(this);
    backend_ = application_->GetBackend();
    has_backend_ = backend_ != nullptr;
    if (backend_) backend_->Created(*this);
}

void KivDialog::DetachFromParent() {
    if (!parent_) return;
    if (auto* siblings = parent_->children_.get()) {
        auto it = std::find(siblings->begin(), siblings->end(), this);
        if (it != siblings->end()) siblings->erase(it);
    }
    parent_ = nullptr;
}

namespace {

// Asks for the line of a widget that its destruction reads.
void PrefetchWidget(const KivDialog* widget) { __builtin_prefetch(widget, 1); }

}  // namespace

KivDialog::~KivDialog() {
    if (has_backend_) [[unlikely]] backend_->Destroyed(*this);
    DetachFromParent();
    if (application_) application_->Forget(this);
    if (!children_ || children_->empty()) return;
    // The subtree goes without recursion: a descendant about to die hands its
    // children over to this loop first, so its own destructor finds none.
    // Widgets go in the order they were made, which on large dialogs frees
    // memory in the order the allocator handed it out (measured faster).
    // The loop holds one list per level, each freed once its widgets are
    // gone, rather than one copy of the widest list: a block that large,
    // freed after thousands of small ones, makes the heap go back over all
    // of them (measured: a sixth of a large teardown).
    // On dialogs larger than the cache each widget is a wait for memory;
    // asking for the one a few places ahead lets the waits overlap.
    constexpr std::size_t kAhead = 8;
    constexpr std::size_t kAheadBytes = 16 * sizeof(KivDialog);
    using Widgets = std::unique_ptr<std::vector<KivDialog*>>;
    struct Level {
        Widgets widgets;
        std::size_t next;
    };
    std::vector<Level> levels;
    auto enter = [&levels](Widgets widgets) {
        for (std::size_t at = 0; at < widgets->size() && at < kAhead; ++at) PrefetchWidget((*widgets)[at]);
        levels.push_back({std::move(widgets), 0});
    };
    enter(std::move(children_));
    while (!levels.empty()) {
        Level& level = levels.back();
        const std::vector<KivDialog*>& widgets = *level.widgets;
        if (level.next == widgets.size()) {
            levels.pop_back();
            continue;
        }
        std::size_t at = level.next++;
        if (at + kAhead < widgets.size()) PrefetchWidget(widgets[at + kAhead]);
        KivDialog* widget = widgets[at];
        // Widgets made one after another lie side by side in the pool, in
        // the order this loop meets them whatever their level: the widget
        // made a few after this one is asked for too, so that entering a
        // container's list does not wait for its first children.
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(widget) + kAheadBytes), 1);
        widget->parent_ = nullptr;
        if (!widget->IsLastReference()) {
            widget->Release();
            continue;
        }
        if (widget->children_ && !widget->children_->empty()) enter(std::move(widget->children_));
        delete widget;
    }
}

KivDialog* KivDialog::GetChild(int position) const {
    if (position < 1 || position > GetChildCount()) return nullptr;
    return (*children_)[static_cast<std::size_t>(position - 1)];
}

KivDialog* KivDialog::FindDescendant(const KivString& name) const {
    std::vector<const KivDialog*> pending;
    auto push_children = [&pending](const KivDialog* widget) {
        if (widget->children_) pending.insert(pending.end(), widget->children_->rbegin(), widget->children_->rend());
    };
    push_children(this);
    while (!pending.empty()) {
        const KivDialog* widget = pending.back();
        pending.pop_back();
        if (widget->name_ == name) return const_cast<KivDialog*>(widget);
        push_children(widget);
    }
    return nullptr;
}

void KivDlgCallText::Append(std::string_view text) {
    if (text.empty()) return;
    if (size_ + text.size() > capacity_) {
        if (size_ + text.size() > UINT32_MAX / 2) throw std::length_error("recorded calls too long");
        std::uint32_t capacity = capacity_;
        while (size_ + text.size() > capacity) capacity *= 2;
        auto grown = std::make_unique<char[]>(capacity);
        std::memcpy(grown.get(), View().data(), size_);
        heap_ = std::move(grown);
        capacity_ = capacity;
    }
    std::memcpy(heap_ ? heap_.get() + size_ : inline_ + size_, text.data(), text.size());
    size_ += static_cast<std::uint32_t>(text.size());
}

void KivDialog::BeginCall(const char* method, std::size_t arguments) {
    const char header[2] = {'\0', static_cast<char>(arguments)};
    calls_.Append(method ? method : "");
    calls_.Append(std::string_view(header, 2));
}

template <typename Visit>
void KivDialog::ForEachCall(Visit visit) const {
    const std::string_view calls = calls_.View();
    std::size_t at = 0;
    auto piece = [&] {
        const std::size_t end = std::min(calls.find('\0', at), calls.size());
        std::string_view text = calls.substr(at, end - at);
        at = end + 1;
        return text;
    };
    while (at < calls.size()) {
        std::string_view method = piece();
        const std::size_t count = static_cast<unsigned char>(calls[at++]);
        const std::size_t first = at;
        for (std::size_t i = 0; i < count; ++i) piece();
        visit(method, calls.substr(first, at - first), count);
    }
}

namespace {
// A call as the queries hand it out; each argument is ended by a NUL.
KivDlgCall Materialize(std::string_view method, std::string_view arguments, std::size_t count) {
    KivDlgCall call{std::string(method), {}};
    call.arguments.reserve(count);
    for (std::size_t at = 0; call.arguments.size() < count;) {
        const std::size_t end = arguments.find('\0', at);
        call.arguments.emplace_back(arguments.substr(at, end - at));
        at = end + 1;
    }
    return call;
}
}  // namespace

std::vector<KivDlgCall> KivDialog::GetCalls() const {
    std::vector<KivDlgCall> calls;
    ForEachCall([&](std::string_view method, std::string_view arguments, std::size_t count) {
        calls.push_back(Materialize(method, arguments, count));
    });
    return calls;
}

int KivDialog::GetCallCount(const char* method) const {
    if (!method) return 0;
    int count = 0;
    ForEachCall([&](std::string_view name, std::string_view, std::size_t) { count += name == method; });
    return count;
}

std::optional<KivDlgCall> KivDialog::GetLastCall(const char* method) const {
    std::optional<KivDlgCall> last;
    if (!method) return last;
    ForEachCall([&](std::string_view name, std::string_view arguments, std::size_t count) {
        if (name == method) last = Materialize(name, arguments, count);
    });
    return last;
}

std::string KivDialog::GetCallsText() const {
    std::string text;
    ForEachCall([&](std::string_view method, std::string_view arguments, std::size_t count) {
        if (!text.empty()) text += "; ";
        text += Materialize(method, arguments, count).Text();
    });
    return text;
}

void KivDlgMultiList::SetColumnTitles(int count, const KivUnicodeString* titles) {
    std::string list = "[";
    for (int i = 0; titles && i < count; ++i) {
        if (i) list += ", ";
        list += kivdlg_detail::Quoted(titles[i].View());
    }
    list += "]";
    RecordTexts(KivDlgSetter::ColumnTitles, {kivdlg_detail::Number(static_cast<long long>(count)),
                                             titles ? list : std::string("null")});
    if (KivDlgBackend* backend = GetBackend()) {
        KivDlgSetterCall call{KivDlgSetter::ColumnTitles};
        call.integer_count = 1;
        call.integers[0] = count;
        call.texts = titles;
        call.text_count = titles && count > 0 ? count : 0;
        backend->Called(*this, call);
    }
}

void KivDialog::SetBackend(KivDlgBackend* backend) {
    if (GetBackend() == backend) return;
    if (has_backend_) backend_->Destroyed(*this);
    backend_ = backend;
    has_backend_ = backend != nullptr;
    if (has_backend_) backend_->Created(*this);
}


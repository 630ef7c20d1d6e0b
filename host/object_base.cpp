/*
 * Keeps one process-wide list of meta-classes, searched by name under a lock, and counts the
 * references of objects. MetaObject registers its class on the first call and returns the same
 * pointer afterwards. Kind queries climb the base links comparing names; QueryInterface relies on
 * them and hands out a counted reference for Release to give up.
 */
#include "host/object_base.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {
// The registry of meta-classes: the only process-wide state of the host layer.
struct Registry {
    std::mutex lock;
    // Held by pointer, so a meta-class keeps its address when the vector grows; statics and base
    // links store that address.
    std::vector<std::unique_ptr<KivMetaClass>> classes;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
const KivMetaClass* FindLocked(Registry& r, const char* name) {
    for (auto& c : r.classes)
        if (std::strcmp(c->GetName(), name) == 0) return c.get();
    return nullptr;
}
}  // namespace

// Only the pointers are kept, so the texts must live as long as the meta-class.
KivMetaClass::KivMetaClass(const char* name, const KivMetaClass* base, int type, const char* name2,
                           const char* name3, Creator creator, int id)
    : name_(name), base_(base), type_(type), name2_(name2), name3_(name3), creator_(creator), id_(id) {}

const KivMetaClass* KivMetaClass::Register(const char* name, const KivMetaClass* base, int type,
                                           const char* name2, const char* name3, Creator creator) {
    if (!name) return nullptr;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Search and insertion share one lock hold, so two threads cannot both add a name.
    if (const KivMetaClass* known = FindLocked(r, name)) return known;
    int id = static_cast<int>(r.classes.size()) + 1;
    r.classes.push_back(std::unique_ptr<KivMetaClass>(
        new KivMetaClass(name, base, type, name2, name3, creator, id)));
    return r.classes.back().get();
}

const KivMetaClass* KivMetaClass::Find(const char* name) {
    if (!name) return nullptr;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return FindLocked(r, name);
}

int KivMetaClass::IsAKindOf(const char* name) const {
    if (!name) return 0;
    for (const KivMetaClass* c = this; c; c = c->base_)
        if (std::strcmp(c->name_, name) == 0) return 1;
    return 0;
}

const KivMetaClass* KivBaseUnknown::MetaObject() {
    static const KivMetaClass* meta =
        KivMetaClass::Register("KivBaseUnknown", nullptr, 1, "KivNull", "Dialog", &KivBaseUnknown::CreateItself);
    return meta;
}

int KivBaseUnknown::QueryInterface(const char* name, void** object) {
    if (!object) return 0;
    *object = IsAKindOf(name) ? this : nullptr;
    // The caller gets its own reference and owes a Release.
    if (*object) AddRef();
    return *object ? 1 : 0;
}

int KivBaseUnknown::AddRef() { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

int KivBaseUnknown::Release() {
    // Release ordering publishes this holder's writes; acquire lets the last one see them all
    // before deleting. The local count stays readable after the delete.
    int left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
}

void* KivBaseUnknown::operator new(std::size_t size) { return ::operator new(size); }
void KivBaseUnknown::operator delete(void* object) noexcept { ::operator delete(object); }

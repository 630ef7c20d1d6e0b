// The reference-counted object base and its meta-classes.
//
// An object starts with one reference, held by whoever made it; Release
// destroys it when the last reference goes. Each class registers one
// KivMetaClass on first use (KIV_DECLARE_CLASS / KIV_DEFINE_CLASS); the
// registration takes a lock, so concurrent first use is safe.
#pragma once

#include <atomic>
#include <cstddef>

class KivBaseUnknown;

class KivMetaClass {
public:
    using Creator = KivBaseUnknown* (*)();

    // Registers a meta-class under the registration lock and gives it; a
    // name registered before gives the earlier meta-class.
    static const KivMetaClass* Register(const char* name, const KivMetaClass* base, int type,
                                        const char* name2, const char* name3, Creator creator);
    // The registered meta-class of that name, or null.
    static const KivMetaClass* Find(const char* name);

    const char* GetName() const { return name_; }
    const KivMetaClass* GetBase() const { return base_; }
    int GetType() const { return type_; }
    const char* GetName2() const { return name2_; }
    const char* GetName3() const { return name3_; }
    int GetClassId() const { return id_; }
    // True for the class's own name and the names of its bases.
    int IsAKindOf(const char* name) const;
    KivBaseUnknown* CreateInstance() const { return creator_ ? creator_() : nullptr; }

private:
    KivMetaClass(const char* name, const KivMetaClass* base, int type, const char* name2,
                 const char* name3, Creator creator, int id);
    const char* name_;
    const KivMetaClass* base_;
    int type_;
    const char* name2_;
    const char* name3_;
    Creator creator_;
    int id_;
};

// Declares the meta-object members of a class derived from KivBaseUnknown.
#define KIV_DECLARE_CLASS(Class)                                          \
public:                                                                   \
    static const KivMetaClass* MetaObject();                              \
    static int ClassId() { return MetaObject()->GetClassId(); }           \
    static KivBaseUnknown* CreateItself();                                \
    const KivMetaClass* GetMetaObject() const override { return MetaObject(); } \
    const char* IsA() const override { return #Class; }                   \
    int IsAKindOf(const char* name) const override { return MetaObject()->IsAKindOf(name); }

// Defines them: registered on first use with its base, type 1 and the two
// further names; CreateItself gives null (no creation by class name).
#define KIV_DEFINE_CLASS(Class, Base, Name2, Name3)                                         \
    const KivMetaClass* Class::MetaObject() {                                               \
        static const KivMetaClass* meta =                                                   \
            KivMetaClass::Register(#Class, Base::MetaObject(), 1, Name2, Name3, &Class::CreateItself); \
        return meta;                                                                        \
    }                                                                                       \
    KivBaseUnknown* Class::CreateItself() { return nullptr; }

class KivBaseUnknown {
public:
    KivBaseUnknown() = default;
    // A copy is a new object with its own single reference.
    KivBaseUnknown(const KivBaseUnknown&) {}
    KivBaseUnknown& operator=(const KivBaseUnknown&) { return *this; }
    virtual ~KivBaseUnknown() = default;

    // Interface query: answers this object for its own class names.
    virtual int QueryInterface(const char* name, void** object);
    virtual int AddRef();
    // Drops one reference; destroys the object when none is left. Gives the
    // references left.
    virtual int Release();
    virtual KivBaseUnknown* GetImpl() { return this; }
    virtual void SetImpl(KivBaseUnknown*) {}
    virtual int IsNull() const { return 0; }
    virtual int IsEqual(const KivBaseUnknown* other) const { return other == this; }
    virtual void ChangeComponentState() {}

    virtual const KivMetaClass* GetMetaObject() const { return MetaObject(); }
    virtual const char* IsA() const { return "KivBaseUnknown"; }
    virtual int IsAKindOf(const char* name) const { return MetaObject()->IsAKindOf(name); }
    static const KivMetaClass* MetaObject();
    static int ClassId() { return MetaObject()->GetClassId(); }
    static KivBaseUnknown* CreateItself() { return nullptr; }

    int GetReferenceCount() const { return references_.load(std::memory_order_relaxed); }
    // Whether the caller's reference is the only one: nobody else can take
    // another then, so a teardown destroys the object at once instead of
    // paying for Release's atomic step (a wait on each object of a tree
    // larger than the cache). Acquire: the other holders' last uses come
    // before it.
    bool IsLastReference() const { return references_.load(std::memory_order_acquire) == 1; }

    static void* operator new(std::size_t size);
    static void operator delete(void* object) noexcept;

private:
    std::atomic<int> references_{1};
};

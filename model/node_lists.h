// Typed pointer lists of nodes and callbacks over the foundation's raw list.
// They never own their elements.
#pragma once

#include "host/lists.h"

class KivDBDialog;
class KivDBCallback;

template <typename T>
class KivTypedPtrList : public KivRawCollPV {
public:
    explicit KivTypedPtrList(int initial = 0) : KivRawCollPV(initial) {}
    KivTypedPtrList(const KivTypedPtrList&) = default;
    KivTypedPtrList& operator=(const KivTypedPtrList& other) {
        if (this != &other) KivRawCollPV::operator=(other);
        return *this;
    }
    ~KivTypedPtrList() override = default;

    bool operator==(const KivTypedPtrList& other) const { return !KivRawCollPV::operator!=(other); }
    bool operator!=(const KivTypedPtrList& other) const { return KivRawCollPV::operator!=(other); }
    T*& operator[](int position) { return reinterpret_cast<T*&>(KivRawCollPV::operator[](position)); }
    T* operator[](int position) const { return static_cast<T*>(KivRawCollPV::operator[](position)); }
    int Append(T* item) { return KivRawCollPV::Append(item); }
    int RemoveValue(T* item) { return KivRawCollPV::RemoveValue(item); }
    int Size() const { return KivRawCollPV::Size(); }
};

class KivListPtrKivDBDialog : public KivTypedPtrList<KivDBDialog> {
public:
    using KivTypedPtrList<KivDBDialog>::KivTypedPtrList;
    int InsertAt(int position, KivDBDialog* item) { return KivRawCollPV::InsertAt(position, item); }
    int RemovePosition(int position, unsigned int count) { return KivRawCollPV::RemovePosition(position, count); }
    void RemovePosition(int position) { KivRawCollPV::RemovePosition(position); }
};

class KivListPtrKivDBCallback : public KivTypedPtrList<KivDBCallback> {
public:
    using KivTypedPtrList<KivDBCallback>::KivTypedPtrList;
    void QuickSort(int (*compare)(KivDBCallback*, KivDBCallback*)) {
        KivRawList<void*>::QuickSort([compare](void* a, void* b) {
            return compare ? compare(static_cast<KivDBCallback*>(a), static_cast<KivDBCallback*>(b)) : 0;
        });
    }
};

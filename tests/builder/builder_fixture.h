// Small helpers for the builder tests: nodes by kind, and widgets owned by
// the test.
#pragma once

#include <memory>

#include "host/application.h"
#include "host/widgets.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "model/kinds.h"

struct ReleaseObject {
    void operator()(KivBaseUnknown* object) const {
        if (object) object->Release();
    }
};
template <typename T>
using Owned = std::unique_ptr<T, ReleaseObject>;

// A container node for a container code, a component node otherwise.
inline KivDBDialog* NewNode(int kind, const char* name) {
    KivDBDialog* node = IsDLGContainer(kind) ? static_cast<KivDBDialog*>(new KivDBContainer)
                                             : static_cast<KivDBDialog*>(new KivDBComponent);
    node->SetKind(kind);
    node->SetName(name);
    return node;
}

// Adds a new child node and gives it.
inline KivDBDialog* AddNode(KivDBDialog* parent, int kind, const char* name) {
    KivDBDialog* child = NewNode(kind, name);
    parent->AddChild(child);
    child->SetParent(parent);
    return child;
}

template <typename W>
Owned<W> NewWidget(const char* name, std::uint64_t style = 0) {
    return Owned<W>(new W(static_cast<KivDialog*>(nullptr), name, style));
}

// Closes a window that was built on the running application.
inline void CloseOnApplication(KivDialog* window) { KivApplication::MainApplication()->CloseWindow(window); }

// The one owning pointer of a description tree: the tree goes with its root.
#pragma once

#include <memory>

#include "model/dialog_node.h"

namespace kivdb_session {

struct ReleaseNode {
    void operator()(KivDBDialog* node) const {
        if (node) node->Release();
    }
};
using TreePtr = std::unique_ptr<KivDBDialog, ReleaseNode>;

}  // namespace kivdb_session

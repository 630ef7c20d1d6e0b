#include "host/application.h"

#include <algorithm>

#include "host/widgets.h"

KivApplication::~KivApplication() { CloseAllWindows(); }

KivInteractiveApplication* KivApplication::MainApplication() {
    static KivInteractiveApplication running;
    return &running;
}

int KivApplication::GetWindowCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(windows_.size());
}

KivDialog* KivApplication::GetWindow(int position) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (position < 1 || position > static_cast<int>(windows_.size())) return nullptr;
    return windows_[static_cast<std::size_t>(position - 1)];
}

void KivApplication::Adopt(KivDialog* window) {
    std::lock_guard<std::mutex> guard(lock_);
    windows_.push_back(window);
}

void KivApplication::Forget(KivDialog* window) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = std::find(windows_.begin(), windows_.end(), window);
    if (it != windows_.end()) windows_.erase(it);
}

int KivApplication::CloseWindow(KivDialog* window) {
    if (!window) return 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = std::find(windows_.begin(), windows_.end(), window);
        if (it == windows_.end()) return 0;
        windows_.erase(it);
    }
    // Released outside the lock: the window's subtree may be large.
    window->application_ = nullptr;
    window->Release();
    return 1;
}

void KivApplication::CloseAllWindows() {
    std::vector<KivDialog*> open;
    {
        std::lock_guard<std::mutex> guard(lock_);
        open.swap(windows_);
    }
    for (KivDialog* window : open) {
        window->application_ = nullptr;
        window->Release();
    }
}

void KivApplication::SetBackend(KivDlgBackend* backend) {
    std::lock_guard<std::mutex> guard(lock_);
    backend_ = backend;
}

KivDlgBackend* KivApplication::GetBackend() const {
    std::lock_guard<std::mutex> guard(lock_);
    return backend_;
}

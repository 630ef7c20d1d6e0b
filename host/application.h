// The command framework's running application, on which top-level windows
// are made.
//
// An application owns the top-level windows made on it: it holds the
// reference each was made with and releases every one that is still open
// when it is destroyed (or CloseAllWindows is called). Windows of different
// threads may be made on, and closed on, one application at the same time;
// each window itself is used by one thread at a time.
#pragma once

#include <mutex>
#include <vector>

class KivDialog;
class KivDlgBackend;
class KivInteractiveApplication;

class KivApplication {
public:
    KivApplication() = default;
    KivApplication(const KivApplication&) = delete;
    KivApplication& operator=(const KivApplication&) = delete;
    virtual ~KivApplication();

    // The running application of the process: made on first use, lives
    // until the process ends; never null.
    static KivInteractiveApplication* MainApplication();

    // Windows still open, in the order they were made.
    int GetWindowCount() const;
    // The window at a position counted from 1, or null outside 1..count.
    KivDialog* GetWindow(int position) const;
    // Releases the application's reference to one of its windows: 1 when it
    // was one, 0 for null or a widget that is not a window of this one.
    int CloseWindow(KivDialog* window);
    // Releases every open window.
    void CloseAllWindows();
    // The real toolkit that the windows made on this application from now
    // on tell of their calls (host/widget_backend.h), and their widgets
    // too; null (the default) for recording only.
    void SetBackend(KivDlgBackend* backend);
    KivDlgBackend* GetBackend() const;

private:
    friend class KivDialog;
    void Adopt(KivDialog* window);
    void Forget(KivDialog* window);

    mutable std::mutex lock_;
    std::vector<KivDialog*> windows_;
    KivDlgBackend* backend_ = nullptr;
};

// The interactive application that the dialog toolkit's windows take.
class KivInteractiveApplication : public KivApplication {
public:
    KivInteractiveApplication() = default;
    ~KivInteractiveApplication() override = default;
};

// A callback record: a toolkit notification and the method that handles it.
#pragma once

#include "host/object_base.h"
#include "host/strings.h"

class KivDBCallback : public KivBaseUnknown {
    KIV_DECLARE_CLASS(KivDBCallback)
public:
    KivDBCallback() = default;
    KivDBCallback(const KivDBCallback& other);
    KivDBCallback& operator=(const KivDBCallback& other);
    ~KivDBCallback() override = default;

    virtual KivString& GetCppMethod() { return method_; }
    virtual void SetCppMethod(const KivString& name) { method_ = name; }
    virtual KivString& GetNotification() { return notification_; }
    virtual void SetNotification(const KivString& name) { notification_ = name; }

private:
    KivString method_;
    KivString notification_;
};

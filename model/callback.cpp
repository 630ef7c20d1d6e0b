#include "model/callback.h"

KIV_DEFINE_CLASS(KivDBCallback, KivBaseUnknown, "KivNull", "Dialog")

KivDBCallback::KivDBCallback(const KivDBCallback& other)
    : KivBaseUnknown(other), method_(other.method_), notification_(other.notification_) {}

KivDBCallback& KivDBCallback::operator=(const KivDBCallback& other) {
    KivBaseUnknown::operator=(other);
    method_ = other.method_;
    notification_ = other.notification_;
    return *this;
}

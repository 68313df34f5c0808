#pragma once

namespace zazirev {

// Marks the span of one of our own changes of the clipboard: a backend counts the spans open, so
// that the notifications they cause are known as ours.
class OwnChangeGuard {
public:
    explicit OwnChangeGuard(int& depth) : depth_(depth) { ++depth_; }
    ~OwnChangeGuard() { --depth_; }
    OwnChangeGuard(const OwnChangeGuard&) = delete;
    OwnChangeGuard& operator=(const OwnChangeGuard&) = delete;
    OwnChangeGuard(OwnChangeGuard&&) = delete;
    OwnChangeGuard& operator=(OwnChangeGuard&&) = delete;

private:
    int& depth_;
};

}  // namespace zazirev

// The whole-line duplicate test over a 10 MB pad, beside a memchr pass over the same bytes (the
// floor) and memmem for the same needle, all in one run. Two needles: one whose byte pairs fall
// into the same slots of memmem's table as the pad's most common pair ("08" and "xx"), which
// makes memmem step a byte or two at a time, and one that does not.
//
//   duplicate_bench
//
// Prints one line per needle: the best of 20 passes of each, in ms, and each against the floor.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "pad/pad_bytes.h"

namespace {

// The best of 20 runs of pass, in milliseconds.
double bestMs(const std::function<void()>& pass) {
    double best = 1e9;
    for (int run = 0; run < 20; ++run) {
        const auto start = std::chrono::steady_clock::now();
        pass();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

volatile bool sink;

}  // namespace

int main() {
    const QByteArray line = "an earlier capture, kept in the pad " + QByteArray(60, 'x') + "\r\n";
    const QByteArray pad = "[My clipboard.txt]\r\n" + line.repeated(10'000'000 / line.size());

    const double floor = bestMs([&] { sink = std::memchr(pad.data(), '\x01', pad.size()); });
    std::printf("pad %lld bytes; floor (memchr pass) %.2f ms\n", static_cast<long long>(pad.size()),
                floor);
    std::printf("%-22s %14s %14s\n", "needle", "whole-line", "memmem");
    for (const char* needle : {"burst-080", "burst-070"}) {
        const QByteArrayView bytes(needle);
        const double wholeLine =
            bestMs([&] { sink = zazirev::hasLineFromSecond(QByteArrayView(pad), bytes); });
        const double memmemMs = bestMs([&] {
            sink = memmem(pad.data(), std::size_t(pad.size()), bytes.data(),
                          std::size_t(bytes.size()));
        });
        std::printf("%-22s %6.2f ms %5.1fx %6.2f ms %5.1fx\n", needle, wholeLine, wholeLine / floor,
                    memmemMs, memmemMs / floor);
    }
    return 0;
}

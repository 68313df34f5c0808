// Measures the tooltip delays as a user meets them on a real X server: the pointer is moved with
// the X server's own pointer warp, and each time runs from that move to the moment the tooltip
// window is shown or hidden.
//
//   xvfb-run -a build/bench/tooltip_delays [rounds] [hide pause ms]
//
// Prints the median of each delay: before the first tooltip shows (150 ms asked), when the
// pointer moves on to the next control while a tooltip is up (20 ms asked), and how long a
// tooltip stays (the hide pause asked).
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/hint_look.h"

namespace {

// The tooltip window's own show and hide events, with the time each arrived.
class TooltipWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->inherits("QTipLabel")) {
            if (event->type() == QEvent::Show) shown = clock.elapsed();
            if (event->type() == QEvent::Hide) hidden = clock.elapsed();
        }
        return false;
    }
    QElapsedTimer clock;
    qint64 shown = -1;
    qint64 hidden = -1;
};

// Runs the event loop until the condition holds (or 30 s pass); false on timeout.
bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer limit;
    limit.start();
    while (!condition()) {
        if (limit.elapsed() > 30000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

int fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

double median(std::vector<qint64> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int hidePause = argc > 2 ? std::max(800, std::atoi(argv[2])) : 2000;
    zazirev::ApplyHintLook();
    zazirev::SetHintHidePause(hidePause);

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    QWidget* blank = new QWidget(&window);
    auto* first = new QPushButton("first", &window);
    auto* second = new QPushButton("second", &window);
    first->setToolTip("first hint");
    second->setToolTip("second hint");
    for (QWidget* w : std::initializer_list<QWidget*>{blank, first, second}) {
        w->setFixedSize(120, 60);
        layout->addWidget(w);
    }
    window.move(50, 50);
    window.show();
    // Qt shows tooltips only in the active window, as a user's focused window is.
    window.activateWindow();
    if (!waitFor([&] { return window.windowHandle()->isExposed() && window.isActiveWindow(); })) {
        std::fprintf(stderr, "the window was not shown and activated\n");
        return 1;
    }

    TooltipWatch watch;
    app.installEventFilter(&watch);
    watch.clock.start();
    auto centre = [](QWidget* w) { return w->mapToGlobal(w->rect().center()); };

    std::vector<qint64> showDelays, nextDelays, stays;
    for (int round = 0; round < rounds; ++round) {
        // Rest away from any tooltip long enough for the quick path to close.
        QCursor::setPos(centre(blank));
        waitFor([&] { return !QToolTip::isVisible(); });
        const qint64 settle = watch.clock.elapsed();
        waitFor([&] { return watch.clock.elapsed() - settle > hidePause + 500; });

        watch.shown = watch.hidden = -1;
        qint64 moved = watch.clock.elapsed();
        QCursor::setPos(centre(first));
        if (!waitFor([&] { return watch.shown >= 0; })) return fail("no first tooltip");
        showDelays.push_back(watch.shown - moved);

        // The tooltip is up: on to the next control.
        waitFor([&] { return watch.clock.elapsed() - watch.shown > 300; });
        watch.shown = watch.hidden = -1;
        moved = watch.clock.elapsed();
        QCursor::setPos(centre(second));
        if (!waitFor([&] { return QToolTip::text() == "second hint" && QToolTip::isVisible(); }))
            return fail("no tooltip on the next control");
        nextDelays.push_back(watch.clock.elapsed() - moved);

        // The pointer rests: the tooltip stays for the hide pause.
        const qint64 up = watch.clock.elapsed();
        watch.hidden = -1;
        if (!waitFor([&] { return watch.hidden >= 0; })) return fail("the tooltip stayed");
        stays.push_back(watch.hidden - up);
    }

    std::printf("tooltip delays under X11, median of %d rounds:\n", rounds);
    std::printf("  show delay         %6.1f ms (asked %d ms)\n", median(showDelays),
                zazirev::kHintPauseMs);
    std::printf("  next-control delay %6.1f ms (asked %d ms)\n", median(nextDelays),
                zazirev::kHintShortPauseMs);
    std::printf("  hide pause         %6.1f ms (asked %d ms)\n", median(stays), hidePause);
    return 0;
}

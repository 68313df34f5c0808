#pragma once

#include <QObject>

class QSocketNotifier;

namespace zazirev {

// Turns SIGTERM, SIGHUP and SIGINT into a Qt signal on the GUI thread. The handler only writes
// the signal number into a pipe (the one thing that is safe there); a socket notifier reads it
// back inside the event loop.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zazirev

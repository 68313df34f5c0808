#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "storage/atomic_file.h"

namespace zazirev {

// One save: the same UTF-8 text written (behind its mark) over every file in paths.
struct SaveJob {
    QByteArray utf8;  // an immutable copy: the window thread goes on changing its own text
    QStringList paths;
};

struct SaveFailure {
    QString path;
    FileStatus status;
};

// Writes saves on a thread of its own so that the window thread never waits for the disk.
//
// request() only marks that the newest text is due: the text and its files are taken from
// `snapshot` on the window thread when a write starts. At most one write is in flight; requests
// made meanwhile coalesce into one more write of the text as it stands when the first ends, so
// every file always holds a complete version no older than the last finished write.
// Failures come back to the window thread and go to `reportFailure` once per failed write.
class SaveWriter : public QObject {
    Q_OBJECT
public:
    using Snapshot = std::function<std::optional<SaveJob>()>;
    using ReportFailure = std::function<void(const SaveFailure&)>;

    SaveWriter(Snapshot snapshot, ReportFailure reportFailure, QObject* parent = nullptr);
    // Lets the write in flight finish; a write only requested is not started.
    ~SaveWriter() override;
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // The newest text is to be saved.
    void request();
    // Returns when nothing is in flight or requested: the files hold the text as it is now,
    // and the failures on the way have been reported.
    void waitForIdle();
    bool isIdle() const { return !busy_ && !pending_; }

private:
    void startIfDue();
    // Takes the finished write's outcome (window thread); false when it is not there yet.
    bool collect();
    void writeLoop();

    Snapshot snapshot_;
    ReportFailure reportFailure_;

    // Window thread only.
    bool busy_ = false;        // a job was handed over and its outcome not yet collected
    bool pending_ = false;     // a request came after the job in flight was taken
    QSet<QString> reporting_;  // files whose failure box is open right now

    // Shared with the writing thread.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<SaveJob> job_;
    std::optional<std::vector<SaveFailure>> outcome_;
    bool stop_ = false;

    std::thread thread_;  // last: started once everything above exists
};

}  // namespace zazirev

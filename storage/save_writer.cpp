/*
 * Writes save jobs on one background thread so the object's own thread goes on at once. startIfDue
 * takes a fresh snapshot and hands it over in job_ under mutex_. writeLoop writes each path,
 * leaves the failures in outcome_ and queues collect() back to the object's thread, which clears
 * busy_, starts any newer request and reports each failure. busy_ and pending_ are used only on
 * that side, never by writeLoop.
 */
#include "storage/save_writer.h"

#include <QLoggingCategory>
#include <utility>

#include "storage/text_file.h"

Q_LOGGING_CATEGORY(lcSaveWriter, "zazirev.storage.writer", QtWarningMsg)

namespace zazirev {

SaveWriter::SaveWriter(Snapshot snapshot, ReportFailure reportFailure, QObject* parent)
    : QObject(parent),
      snapshot_(std::move(snapshot)),
      reportFailure_(std::move(reportFailure)),
      thread_([this] { writeLoop(); }) {}

SaveWriter::~SaveWriter() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SaveWriter::request() {
    // Requests made while a write runs only set pending_; the snapshot is taken when that write is
    // collected, so three requests during one write give one more write of the text as it then
    // stands.
    pending_ = true;
    startIfDue();
}

void SaveWriter::startIfDue() {
    if (busy_ || !pending_) return;
    pending_ = false;
    std::optional<SaveJob> job = snapshot_();
    if (!job || job->paths.isEmpty()) return;
    busy_ = true;
    {
        const std::lock_guard lock(mutex_);
        job_ = std::move(job);
    }
    changed_.notify_all();
}

bool SaveWriter::collect() {
    if (!busy_) return true;
    std::vector<SaveFailure> failures;
    {
        const std::lock_guard lock(mutex_);
        // A queued collect arriving before the outcome, or left over after waitForIdle already
        // collected, changes nothing.
        if (!outcome_) return false;
        failures = std::move(*outcome_);
        outcome_.reset();
    }
    busy_ = false;
    // The disk goes on with the newest text while the boxes below are open.
    startIfDue();
    for (const SaveFailure& failure : failures) {
        // A box for this file is open already (its nested event loop brought us here): the
        // user is being told; this one goes to the log.
        if (reporting_.contains(failure.path)) {
            qCInfo(lcSaveWriter).noquote()
                << "failed again while reported:" << failure.path << failure.status.description();
            continue;
        }
        reporting_.insert(failure.path);
        reportFailure_(failure);
        reporting_.remove(failure.path);
    }
    return true;
}

void SaveWriter::waitForIdle() {
    while (!isIdle()) {
        if (!busy_) {
            // With no write running, a pending request starts here; its outcome is then waited for
            // directly, and the queued collect it also posts later finds nothing.
            startIfDue();
            continue;
        }
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return outcome_.has_value(); });
        }
        collect();
    }
}

void SaveWriter::writeLoop() {
    for (;;) {
        SaveJob job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || job_.has_value(); });
            // Reached empty only once stop_ is set, so a job handed over before the destructor's
            // stop is still written before join returns.
            if (!job_) return;
            job = std::move(*job_);
            job_.reset();
        }
        std::vector<SaveFailure> failures;
        for (const QString& path : std::as_const(job.paths)) {
            const FileStatus status = replaceWithEncodedText(path, job.utf8);
            if (!status.ok) failures.push_back({path, status});
        }
        job = {};  // the copy of the text goes before the next is taken
        {
            const std::lock_guard lock(mutex_);
            outcome_ = std::move(failures);
        }
        changed_.notify_all();
        QMetaObject::invokeMethod(
            this, [this] { collect(); }, Qt::QueuedConnection);
    }
}

}  // namespace zazirev

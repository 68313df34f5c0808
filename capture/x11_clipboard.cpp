#include "capture/x11_clipboard.h"

#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QClipboard>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "capture/own_change_guard.h"
#include "storage/text_file.h"

namespace zazirev {

namespace {

Q_LOGGING_CATEGORY(lcClipboard, "zazirev.clipboard", QtWarningMsg)

const QByteArray kPasswordHintTarget = QByteArrayLiteral("x-kde-passwordManagerHint");

// The whole read may take this many single-request bounds.
constexpr int kRequestsPerRead = 5;
// An owner's announced size of a piecewise answer is room made at once up to this much; past it
// the data grows as it comes (the announcement is the owner's word, not a promise).
constexpr quint32 kLargestSizeTrusted = 256u << 20;

const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

// One property as read from our window.
struct Property {
    xcb_atom_t type = XCB_NONE;
    QByteArray data;
};

// One request to the owner: convert the selection to target into property.
struct Conversion {
    xcb_atom_t target = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    uint32_t sequence = 0;  // of the ConvertSelection request
    bool answered = false;
    bool refused = false;
};

// A request whose answer we no longer want. Some owners (xclip) serve one transfer at a time and
// ignore every request until a piecewise (INCR) answer has run to its end, so such an answer is
// let run: each piece is deleted unread, which asks the owner for the next.
struct AbandonedTransfer {
    xcb_atom_t target = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    xcb_window_t owner = XCB_NONE;  // the selection's owner when it was asked
    bool answered = false;          // its SelectionNotify has come
    bool classified = false;        // we have seen whether the answer is INCR
    bool incremental = false;       // the answer is INCR: pieces follow until an empty one
    bool eventWaiting = false;      // an event came while it could not be handled
    QDeadlineTimer expiry;          // forgotten when the owner sends nothing for this long
};

// Who owns the selection and how many copies there have been.
struct OwnerState {
    xcb_window_t owner = XCB_NONE;
    quint64 copies = 0;
    xcb_timestamp_t since = XCB_CURRENT_TIME;  // the owner's selection time, when known
};

// One change of owner as XFixes reports it. Its sequence number is that of the last request of
// ours the server had processed when the change happened.
struct OwnerChange {
    uint32_t sequence = 0;
    xcb_window_t owner = XCB_NONE;  // none: the selection was released or its owner went away
    xcb_timestamp_t since = XCB_CURRENT_TIME;

    void applyTo(OwnerState& state) const {
        state.owner = owner;
        state.since = since;
        if (owner != XCB_NONE) ++state.copies;
    }
};

// Whether the server handled request (or event sequence) a before request b.
bool sequenceBefore(uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a - b) < 0;
}

// Collects the owner changes that arrive while it lives.
class ChangeRecording {
public:
    ChangeRecording(std::vector<OwnerChange>*& slot, std::vector<OwnerChange>& changes)
        : slot_(slot) {
        slot_ = &changes;
    }
    ~ChangeRecording() { slot_ = nullptr; }
    ChangeRecording(const ChangeRecording&) = delete;
    ChangeRecording& operator=(const ChangeRecording&) = delete;

private:
    std::vector<OwnerChange>*& slot_;
};

// A text target the owner offers, in our order of preference, with how to decode it.
struct TextTarget {
    xcb_atom_t atom = XCB_NONE;
    QByteArray encoding;  // empty: decide by the type of the property that comes back
};

bool isOwnClipboard() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && clipboard->ownsClipboard();
}

}  // namespace

// Our connection to the X server, the hidden requestor window and what we know about the
// selection's owners.
class X11Clipboard::Connection {
public:
    explicit Connection(std::chrono::milliseconds readTimeout);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // One read; without fetchText only whether there is text, from the list of formats.
    ClipboardSnapshot readForeign(bool fetchText);
    // Brings the owner state up to date: a round trip, then every event it let in.
    void sync();
    void release();
    void throwIfBroken() const;
    const OwnerState& state() const { return state_; }
    // A read is in progress (its wait runs the event loop).
    bool busy() const { return reading_; }

private:
    using EventFilter = std::function<bool(const xcb_generic_event_t*)>;

    // Whichever way a read ends: requests still out are given up and our properties removed.
    class ReadCleanup {
    public:
        explicit ReadCleanup(Connection& connection) : connection_(connection) {}
        ~ReadCleanup() { connection_.endRead(); }
        ReadCleanup(const ReadCleanup&) = delete;
        ReadCleanup& operator=(const ReadCleanup&) = delete;

    private:
        Connection& connection_;
    };
    void endRead();

    xcb_atom_t intern(const QByteArray& name);
    QByteArray atomName(xcb_atom_t atom);
    void watchOwnerChanges();
    void drainEvents();
    // Takes an owner-change event; false for every other event.
    bool takeOwnerChange(const xcb_generic_event_t* event);
    // Takes the events that nobody waits for: owner changes and abandoned transfers.
    bool takeBackgroundEvent(const xcb_generic_event_t* event);
    // Handles events until one is wanted (returned), done() holds or the deadline has passed.
    XcbPtr<xcb_generic_event_t> waitFor(const EventFilter& wanted,
                                        const std::function<bool()>& done,
                                        const QDeadlineTimer& deadline);
    void waitTurningEventLoop(std::chrono::milliseconds timeout);
    XcbPtr<xcb_generic_event_t> waitForEvent(const EventFilter& wanted,
                                             const QDeadlineTimer& deadline) {
        return waitFor(wanted, {}, deadline);
    }
    // Conversions are sent together, so that the owner answers them in one go, then awaited.
    void send(Conversion& conversion);
    void await(std::initializer_list<Conversion*> needed, const char* step,
               const QDeadlineTimer& deadline);
    // Gives up a request whose answer is not needed, answered or not.
    void abandon(Conversion& conversion);
    void abandonIncremental(const Conversion& conversion);
    bool takeAbandonedEvent(const xcb_generic_event_t* event);
    // Whether an abandoned transfer may be moved on now. xclip takes the deletion of any
    // property of ours as the go-ahead for its transfer: during a read, only transfers of the
    // owner being read are touched, so that no other owner's piece is overwritten unread.
    bool mayAdvance(const AbandonedTransfer& transfer) const;
    void advance(xcb_atom_t property);
    // While an answer is not classified, a deletion of ours could make its owner (xclip) write
    // its first piece over the INCR mark: deletions wait until then.
    bool anyUnclassified() const;
    void resumeAbandoned();
    void forgetExpiredTransfers();
    // Waits, within the deadline, until the owner (every owner: nullopt) has ended what it still
    // sends us for abandoned requests: until then it may ignore ours.
    void finishAbandonedTransfers(std::optional<xcb_window_t> owner,
                                  const QDeadlineTimer& deadline);
    void retire(xcb_atom_t property);
    void renameTransfers();
    Conversion conversionTo(xcb_atom_t target);
    std::optional<Property> fetch(const Conversion& conversion);
    XcbPtr<xcb_get_property_reply_t> getProperty(xcb_atom_t property, bool remove);
    Property readProperty(xcb_atom_t property, bool remove);
    // The pieces of an INCR answer, joined; sizeHint is the size the owner announced.
    QByteArray takeIncremental(const Conversion& conversion, quint32 sizeHint);
    std::vector<xcb_atom_t> atomList(const std::optional<Property>& list) const;
    std::optional<TextTarget> pickTextTarget(const std::vector<xcb_atom_t>& offered);
    // Sets the snapshot's text from the owner's answer.
    void decode(const TextTarget& target, Property&& property, ClipboardSnapshot& result) const;
    xcb_timestamp_t serverTime();
    [[noreturn]] void timedOut(const char* step);
    // The bound of one request: the request's own, within what is left of the whole read.
    QDeadlineTimer requestDeadline() const;

    std::chrono::milliseconds readTimeout_;  // for one request
    QDeadlineTimer readDeadline_;            // for the whole read in progress
    xcb_connection_t* conn_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    uint8_t xfixesEvent_ = 0;  // 0: no XFixes, owners are compared at each sync
    std::unique_ptr<QSocketNotifier> notifier_;

    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t targets_ = XCB_NONE;
    xcb_atom_t utf8String_ = XCB_NONE;
    xcb_atom_t text_ = XCB_NONE;
    xcb_atom_t incr_ = XCB_NONE;
    xcb_atom_t passwordHint_ = XCB_NONE;
    xcb_atom_t timeProbe_ = XCB_NONE;
    // Where owners put what we ask for, taken in turn, so that a late answer to a request we
    // gave up cannot be taken for the answer to the next one. A read that timed out moves on to
    // fresh names: the owner that did not answer may still do so much later.
    std::array<xcb_atom_t, 8> transfers_{};
    std::size_t nextTransfer_ = 0;
    int transferGeneration_ = 0;
    int retiredTransfers_ = 0;
    std::vector<xcb_atom_t> spareTransfers_;  // names free again after an abandoned transfer
    std::vector<AbandonedTransfer> abandoned_;
    bool reading_ = false;
    xcb_window_t readOwner_ = XCB_NONE;  // the owner the read in progress asks

    OwnerState state_;  // as of the last event received
    std::vector<OwnerChange>* recording_ = nullptr;
    std::vector<Conversion*> outstanding_;     // sent and not yet awaited, during one read
    std::vector<xcb_atom_t> pendingDeletes_;   // read, to be removed once the read is over
    std::vector<xcb_atom_t> deferredDeletes_;  // read, removed once no answer is unclassified
};

X11Clipboard::Connection::Connection(std::chrono::milliseconds readTimeout)
    : readTimeout_(readTimeout) {
    int screenNumber = 0;
    conn_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(conn_)) {
        qCWarning(lcClipboard) << "cannot connect to the X server";
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(conn_);
        conn_ = nullptr;
        return;
    }

    window_ = xcb_generate_id(conn_);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, window_, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);

    clipboard_ = intern("CLIPBOARD");
    targets_ = intern("TARGETS");
    utf8String_ = intern("UTF8_STRING");
    text_ = intern("TEXT");
    incr_ = intern("INCR");
    passwordHint_ = intern(kPasswordHintTarget);
    timeProbe_ = intern("_ZAZIREV_TIME");
    renameTransfers();

    watchOwnerChanges();

    auto reply = XcbPtr<xcb_get_selection_owner_reply_t>(
        xcb_get_selection_owner_reply(conn_, xcb_get_selection_owner(conn_, clipboard_), nullptr));
    state_.owner = reply ? reply->owner : XCB_NONE;
    if (state_.owner != XCB_NONE) state_.copies = 1;  // what is on the clipboard is one copy

    // Owner changes keep arriving between reads; take them as they come so none queue up.
    notifier_ =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(conn_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { drainEvents(); });
}

X11Clipboard::Connection::~Connection() {
    notifier_.reset();
    if (conn_ && !xcb_connection_has_error(conn_)) {
        // An owner still sending what we abandoned would wait for our window for good.
        try {
            finishAbandonedTransfers(std::nullopt, QDeadlineTimer(readTimeout_));
        } catch (const ClipboardError& error) {
            qCWarning(lcClipboard) << error.what();
        }
    }
    if (conn_) xcb_disconnect(conn_);
}

void X11Clipboard::Connection::throwIfBroken() const {
    if (!conn_) throw ClipboardError(QStringLiteral("there is no connection to the X server"));
    if (const int error = xcb_connection_has_error(conn_))
        throw ClipboardError(
            QStringLiteral("the connection to the X server has failed (error %1)").arg(error));
}

xcb_atom_t X11Clipboard::Connection::intern(const QByteArray& name) {
    auto reply = XcbPtr<xcb_intern_atom_reply_t>(xcb_intern_atom_reply(
        conn_, xcb_intern_atom(conn_, 0, static_cast<uint16_t>(name.size()), name.constData()),
        nullptr));
    return reply ? reply->atom : XCB_NONE;
}

QByteArray X11Clipboard::Connection::atomName(xcb_atom_t atom) {
    auto reply = XcbPtr<xcb_get_atom_name_reply_t>(
        xcb_get_atom_name_reply(conn_, xcb_get_atom_name(conn_, atom), nullptr));
    if (!reply) return {};
    return QByteArray(xcb_get_atom_name_name(reply.get()),
                      xcb_get_atom_name_name_length(reply.get()));
}

void X11Clipboard::Connection::watchOwnerChanges() {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(conn_, &xcb_xfixes_id);
    if (!ext || !ext->present) return;
    auto version = XcbPtr<xcb_xfixes_query_version_reply_t>(xcb_xfixes_query_version_reply(
        conn_, xcb_xfixes_query_version(conn_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    if (!version || version->major_version < 1) return;
    xcb_xfixes_select_selection_input(conn_, window_, clipboard_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xfixesEvent_ = ext->first_event + XCB_XFIXES_SELECTION_NOTIFY;
}

bool X11Clipboard::Connection::takeOwnerChange(const xcb_generic_event_t* event) {
    if (!xfixesEvent_ || (event->response_type & 0x7f) != xfixesEvent_) return false;
    auto notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != clipboard_) return true;
    const bool newOwner = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER;
    const OwnerChange change{event->full_sequence,
                             newOwner ? notify->owner : xcb_window_t(XCB_NONE),
                             notify->selection_timestamp};
    change.applyTo(state_);
    if (recording_) recording_->push_back(change);
    return true;
}

void X11Clipboard::Connection::drainEvents() {
    if (!conn_ || xcb_connection_has_error(conn_)) return;
    while (auto event = XcbPtr<xcb_generic_event_t>(xcb_poll_for_event(conn_))) {
        takeBackgroundEvent(event.get());  // anything else is a late answer nobody waits for
    }
    xcb_flush(conn_);
}

bool X11Clipboard::Connection::takeBackgroundEvent(const xcb_generic_event_t* event) {
    return takeOwnerChange(event) || takeAbandonedEvent(event);
}

void X11Clipboard::Connection::sync() {
    throwIfBroken();
    auto reply = XcbPtr<xcb_get_selection_owner_reply_t>(
        xcb_get_selection_owner_reply(conn_, xcb_get_selection_owner(conn_, clipboard_), nullptr));
    throwIfBroken();
    drainEvents();
    if (!xfixesEvent_ && reply && reply->owner != state_.owner)
        OwnerChange{0, reply->owner, XCB_CURRENT_TIME}.applyTo(state_);
}

XcbPtr<xcb_generic_event_t> X11Clipboard::Connection::waitFor(const EventFilter& wanted,
                                                              const std::function<bool()>& done,
                                                              const QDeadlineTimer& deadline) {
    for (;;) {
        xcb_flush(conn_);
        while (auto event = XcbPtr<xcb_generic_event_t>(xcb_poll_for_event(conn_))) {
            if (takeBackgroundEvent(event.get())) continue;
            if (wanted && wanted(event.get())) return event;
        }
        throwIfBroken();
        if (done && done()) return nullptr;
        xcb_flush(conn_);  // what handling the events asked for
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0) return nullptr;
        if (reading_) {
            waitTurningEventLoop(std::chrono::milliseconds(remaining));
        } else {
            pollfd fd{xcb_get_file_descriptor(conn_), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(remaining));
        }
    }
}

void X11Clipboard::Connection::waitTurningEventLoop(std::chrono::milliseconds timeout) {
    // The window goes on taking input and timers while an owner takes its time. A clipboard
    // notification meanwhile is the caller's to hold back; a nested read is refused (busy()).
    QEventLoop loop;
    QSocketNotifier readable(xcb_get_file_descriptor(conn_), QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
}

void X11Clipboard::Connection::renameTransfers() {
    const QByteArray generation = QByteArray::number(transferGeneration_++);
    for (std::size_t i = 0; i < transfers_.size(); ++i)
        transfers_[i] = intern(QByteArray("_ZAZIREV_SELECTION_") + generation + '_' +
                               QByteArray::number(qulonglong(i)));
}

Conversion X11Clipboard::Connection::conversionTo(xcb_atom_t target) {
    const xcb_atom_t property = transfers_[nextTransfer_++ % transfers_.size()];
    return Conversion{target, property};
}

void X11Clipboard::Connection::timedOut(const char* step) {
    renameTransfers();
    throw ClipboardError(QStringLiteral("the clipboard's owner did not answer within %1 ms (%2)")
                             .arg(readTimeout_.count())
                             .arg(QLatin1String(step)));
}

XcbPtr<xcb_get_property_reply_t> X11Clipboard::Connection::getProperty(xcb_atom_t property,
                                                                       bool remove) {
    // One request for all of it (the length is in 32-bit units).
    auto reply = XcbPtr<xcb_get_property_reply_t>(
        xcb_get_property_reply(conn_,
                               xcb_get_property(conn_, remove, window_, property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                               nullptr));
    throwIfBroken();
    return reply;
}

Property X11Clipboard::Connection::readProperty(xcb_atom_t property, bool remove) {
    const auto reply = getProperty(property, remove);
    Property result;
    if (!reply) return result;
    result.type = reply->type;
    result.data = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
    return result;
}

QByteArray X11Clipboard::Connection::takeIncremental(const Conversion& conversion,
                                                     quint32 sizeHint) {
    const xcb_atom_t property = conversion.property;
    QByteArray data;
    // Room for all of it at once: grown piece by piece, a large copy would be moved again and
    // again.
    data.reserve(qsizetype(std::min(sizeHint, kLargestSizeTrusted)));
    for (;;) {
        auto event = waitForEvent(
            [&](const xcb_generic_event_t* e) {
                if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
                auto notify = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                return notify->window == window_ && notify->atom == property &&
                       notify->state == XCB_PROPERTY_NEW_VALUE;
            },
            requestDeadline());  // each piece within the bound of one request
        if (!event) {
            abandonIncremental(conversion);  // so that the owner can serve others again
            timedOut("incremental transfer");
        }
        const auto chunk = getProperty(property, true);
        const int length = chunk ? xcb_get_property_value_length(chunk.get()) : 0;
        if (length == 0) {  // an empty chunk ends the transfer
            qCDebug(lcClipboard) << "incremental transfer of" << data.size() << "bytes";
            return data;
        }
        data.append(static_cast<const char*>(xcb_get_property_value(chunk.get())), length);
    }
}

void X11Clipboard::Connection::send(Conversion& conversion) {
    outstanding_.push_back(&conversion);
    std::erase(deferredDeletes_, conversion.property);
    xcb_delete_property(conn_, window_, conversion.property);
    conversion.sequence = xcb_convert_selection(conn_, window_, clipboard_, conversion.target,
                                                conversion.property, XCB_CURRENT_TIME)
                              .sequence;
}

void X11Clipboard::Connection::await(std::initializer_list<Conversion*> needed, const char* step,
                                     const QDeadlineTimer& deadline) {
    // Answers to any request out are taken as they come, not only to the ones awaited now.
    auto outstandingFor = [&](const xcb_generic_event_t* e) -> Conversion* {
        if ((e->response_type & 0x7f) != XCB_SELECTION_NOTIFY) return nullptr;
        auto notify = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
        if (notify->requestor != window_ || notify->selection != clipboard_) return nullptr;
        for (Conversion* c : outstanding_)
            if (!c->answered && notify->target == c->target &&
                (notify->property == c->property || notify->property == XCB_NONE))
                return c;
        return nullptr;
    };
    auto allAnswered = [&] {
        return std::all_of(needed.begin(), needed.end(),
                           [](const Conversion* c) { return c->answered; });
    };
    while (!allAnswered()) {
        auto event =
            waitForEvent([&](const xcb_generic_event_t* e) { return outstandingFor(e); }, deadline);
        if (!event) timedOut(step);
        Conversion* answered = outstandingFor(event.get());
        answered->answered = true;
        answered->refused =
            reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->property ==
            XCB_NONE;
    }
    for (Conversion* c : needed) std::erase(outstanding_, c);
}

void X11Clipboard::Connection::endRead() {
    reading_ = false;
    if (notifier_) notifier_->setEnabled(true);
    outstanding_.clear();
    if (!conn_ || xcb_connection_has_error(conn_)) return;
    deferredDeletes_.insert(deferredDeletes_.end(), pendingDeletes_.begin(), pendingDeletes_.end());
    pendingDeletes_.clear();
    resumeAbandoned();  // abandoned transfers of other owners move on from here
    drainEvents();
}

bool X11Clipboard::Connection::anyUnclassified() const {
    return std::any_of(abandoned_.begin(), abandoned_.end(),
                       [](const AbandonedTransfer& t) { return !t.classified; });
}

void X11Clipboard::Connection::resumeAbandoned() {
    if (anyUnclassified() || xcb_connection_has_error(conn_)) return;
    if (!reading_) {  // during a read they could spoil a transfer of the owner read
        for (xcb_atom_t property : deferredDeletes_) xcb_delete_property(conn_, window_, property);
        deferredDeletes_.clear();
    }
    std::vector<xcb_atom_t> waiting;
    for (const AbandonedTransfer& transfer : abandoned_)
        if (transfer.eventWaiting && mayAdvance(transfer)) waiting.push_back(transfer.property);
    for (xcb_atom_t property : waiting) advance(property);
}

void X11Clipboard::Connection::abandon(Conversion& conversion) {
    std::erase(outstanding_, &conversion);
    if (conversion.refused) return;  // nothing was sent, nothing will come
    retire(conversion.property);
    AbandonedTransfer transfer;
    transfer.target = conversion.target;
    transfer.property = conversion.property;
    transfer.owner = readOwner_;
    transfer.answered = conversion.answered;
    transfer.expiry = QDeadlineTimer(readTimeout_);
    abandoned_.push_back(transfer);
    // Not answered yet: its SelectionNotify is taken when it comes.
    if (conversion.answered) advance(conversion.property);
}

void X11Clipboard::Connection::abandonIncremental(const Conversion& conversion) {
    retire(conversion.property);
    AbandonedTransfer transfer;
    transfer.target = conversion.target;
    transfer.property = conversion.property;
    transfer.owner = readOwner_;
    transfer.answered = true;
    transfer.classified = true;
    transfer.incremental = true;
    transfer.expiry = QDeadlineTimer(readTimeout_);
    abandoned_.push_back(transfer);
    advance(conversion.property);  // a piece that came meanwhile
}

bool X11Clipboard::Connection::takeAbandonedEvent(const xcb_generic_event_t* event) {
    if (abandoned_.empty()) return false;
    const uint8_t type = event->response_type & 0x7f;
    AbandonedTransfer* transfer = nullptr;
    if (type == XCB_SELECTION_NOTIFY) {
        auto notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (notify->requestor != window_ || notify->selection != clipboard_) return false;
        auto it = std::find_if(abandoned_.begin(), abandoned_.end(), [&](const auto& t) {
            return !t.answered && t.target == notify->target &&
                   (t.property == notify->property || notify->property == XCB_NONE);
        });
        if (it == abandoned_.end()) return false;
        if (notify->property == XCB_NONE) {
            // Refused. Which of several such requests is not known: the name is not used again.
            abandoned_.erase(it);
            return true;
        }
        it->answered = true;
        transfer = &*it;
    } else if (type == XCB_PROPERTY_NOTIFY) {
        auto notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window != window_) return false;
        auto it = std::find_if(abandoned_.begin(), abandoned_.end(),
                               [&](const auto& t) { return t.property == notify->atom; });
        if (it == abandoned_.end()) return false;
        // Deletions are our own; a new value before the answer is the answer being written.
        if (notify->state != XCB_PROPERTY_NEW_VALUE || !it->answered) return true;
        transfer = &*it;
    } else {
        return false;
    }
    if (mayAdvance(*transfer)) {
        advance(transfer->property);
        resumeAbandoned();
    } else {
        transfer->eventWaiting = true;
    }
    return true;
}

bool X11Clipboard::Connection::mayAdvance(const AbandonedTransfer& transfer) const {
    // Owner unknown (it came while the selection seemed free): it may be the one read.
    return !reading_ || transfer.owner == readOwner_ || transfer.owner == XCB_NONE;
}

void X11Clipboard::Connection::advance(xcb_atom_t property) {
    auto it = std::find_if(abandoned_.begin(), abandoned_.end(),
                           [&](const auto& t) { return t.property == property; });
    if (it == abandoned_.end() || xcb_connection_has_error(conn_)) return;
    const bool othersUnclassified =
        std::any_of(abandoned_.begin(), abandoned_.end(),
                    [&](const auto& t) { return !t.classified && t.property != property; });
    if (it->classified && othersUnclassified) {
        it->eventWaiting = true;
        return;
    }
    it->eventWaiting = false;
    // Taken and removed in one request: an owner moved on by a deletion of another property
    // could otherwise write its closing empty piece between a look and our deletion. Only a
    // first look at an answer leaves it in place while another is still to be looked at.
    auto reply = XcbPtr<xcb_get_property_reply_t>(
        xcb_get_property_reply(conn_,
                               xcb_get_property(conn_, !othersUnclassified, window_, property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                               nullptr));
    if (!reply || reply->type == XCB_NONE) return;  // nothing there (yet)
    if (!it->classified) {
        it->classified = true;
        it->incremental = reply->type == incr_;
        if (it->incremental)
            qCDebug(lcClipboard) << "letting an incremental answer that is not needed run out";
    }
    if (othersUnclassified) {
        it->eventWaiting = true;
        return;
    }
    it->expiry = QDeadlineTimer(readTimeout_);
    if (reply->type == incr_) return;
    if (it->incremental && xcb_get_property_value_length(reply.get()) > 0) return;  // a piece
    // A whole answer, or the empty piece that ends a transfer: the name is free again.
    spareTransfers_.push_back(property);
    abandoned_.erase(it);
}

void X11Clipboard::Connection::forgetExpiredTransfers() {
    // The owner went away or gave up; its name is not used again, it may still write to it.
    const auto forgotten =
        std::erase_if(abandoned_, [](const AbandonedTransfer& t) { return t.expiry.hasExpired(); });
    if (forgotten > 0) resumeAbandoned();
}

void X11Clipboard::Connection::finishAbandonedTransfers(std::optional<xcb_window_t> owner,
                                                        const QDeadlineTimer& deadline) {
    auto concerned = [&](const AbandonedTransfer& t) {
        return !owner || t.owner == *owner || t.owner == XCB_NONE;
    };
    auto finished = [&] {
        forgetExpiredTransfers();
        return std::none_of(abandoned_.begin(), abandoned_.end(), concerned);
    };
    while (!finished() && !deadline.hasExpired()) {
        QDeadlineTimer until = deadline;
        for (const AbandonedTransfer& t : abandoned_)
            if (concerned(t)) until = std::min(until, t.expiry);
        waitFor({}, finished, until);
    }
}

void X11Clipboard::Connection::retire(xcb_atom_t property) {
    for (xcb_atom_t& transfer : transfers_) {
        if (transfer != property) continue;
        if (!spareTransfers_.empty()) {
            transfer = spareTransfers_.back();
            spareTransfers_.pop_back();
        } else {
            transfer = intern(QByteArray("_ZAZIREV_SELECTION_RETIRED_") +
                              QByteArray::number(++retiredTransfers_));
        }
    }
}

std::optional<Property> X11Clipboard::Connection::fetch(const Conversion& conversion) {
    if (conversion.refused) return std::nullopt;  // the owner does not offer this target
    // Read without deleting: a deletion is what tells an INCR sender to go on, and xclip takes
    // the deletion of any property of ours for that signal. The properties are removed when the
    // read is over.
    Property property = readProperty(conversion.property, false);
    if (property.type == incr_) {
        xcb_delete_property(conn_, window_, conversion.property);
        quint32 sizeHint = 0;
        if (property.data.size() >= qsizetype(sizeof sizeHint))
            std::memcpy(&sizeHint, property.data.constData(), sizeof sizeHint);
        property.data = takeIncremental(conversion, sizeHint);
        property.type = conversion.target;
    }
    pendingDeletes_.push_back(conversion.property);
    return property;
}

std::vector<xcb_atom_t> X11Clipboard::Connection::atomList(
    const std::optional<Property>& list) const {
    std::vector<xcb_atom_t> atoms;
    if (!list || list->data.size() % sizeof(xcb_atom_t) != 0) return atoms;
    atoms.resize(list->data.size() / sizeof(xcb_atom_t));
    std::memcpy(atoms.data(), list->data.constData(), list->data.size());
    return atoms;
}

std::optional<TextTarget> X11Clipboard::Connection::pickTextTarget(
    const std::vector<xcb_atom_t>& offered) {
    if (std::find(offered.begin(), offered.end(), utf8String_) != offered.end())
        return TextTarget{utf8String_, "UTF-8"};
    std::optional<TextTarget> utf8Plain, plain, otherCharset, latin1, text;
    for (xcb_atom_t atom : offered) {
        if (atom == XCB_ATOM_STRING) {
            latin1 = TextTarget{atom, "ISO-8859-1"};
        } else if (atom == text_) {
            text = TextTarget{atom, {}};
        } else if (!utf8Plain && atom != targets_ && atom != passwordHint_) {
            const QByteArray name = atomName(atom);
            if (name == "text/plain") {
                plain = TextTarget{atom, "UTF-8"};
            } else if (name.startsWith("text/plain;charset=")) {
                const QByteArray charset = name.mid(int(sizeof("text/plain;charset=")) - 1);
                if (charset.compare("utf-8", Qt::CaseInsensitive) == 0) {
                    utf8Plain = TextTarget{atom, "UTF-8"};
                } else if (QStringDecoder(charset.constData()).isValid()) {
                    otherCharset = TextTarget{atom, charset};
                }
            }
        }
    }
    for (const auto& candidate : {utf8Plain, plain, otherCharset, latin1, text})
        if (candidate) return candidate;
    return std::nullopt;
}

void X11Clipboard::Connection::decode(const TextTarget& target, Property&& property,
                                      ClipboardSnapshot& result) const {
    QByteArray encoding = target.encoding;
    if (encoding.isEmpty()) encoding = property.type == utf8String_ ? "UTF-8" : "ISO-8859-1";
    if (encoding == "UTF-8") {
        // Valid UTF-8 is handed on as it came, the mark that QString::fromUtf8 drops dropped
        // too; anything else is decoded as ever, each bad sequence a replacement character.
        const bool marked = property.data.startsWith(kUtf8Mark);
        if (isValidUtf8(QByteArrayView(property.data).sliced(marked ? 3 : 0))) {
            if (marked) property.data.remove(0, 3);
            result.utf8 = std::move(property.data);
        } else {
            result.text = QString::fromUtf8(property.data);
        }
    } else if (encoding == "ISO-8859-1") {
        result.text = QString::fromLatin1(property.data);
    } else {
        QStringDecoder decoder(encoding.constData());
        result.text = decoder(property.data);
    }
}

ClipboardSnapshot X11Clipboard::Connection::readForeign(bool fetchText) {
    throwIfBroken();
    ClipboardSnapshot result;
    if (!xfixesEvent_) {
        // Without XFixes copies cannot be told apart; nor does Qt report changes then.
        sync();
        result.hasOwner = state_.owner != XCB_NONE;
    }
    drainEvents();
    std::vector<OwnerChange> changes;
    ChangeRecording recording(recording_, changes);
    ReadCleanup cleanup(*this);
    // Each request has its own bound; the whole read a wider one, for an owner that answers
    // every request slowly but does answer.
    readDeadline_ = QDeadlineTimer(readTimeout_ * kRequestsPerRead);
    reading_ = true;
    // Our events are the read's alone until it ends.
    if (notifier_) notifier_->setEnabled(false);
    if (!abandoned_.empty()) sync();  // whose transfer it is matters: the owner must be current
    readOwner_ = state_.owner;
    finishAbandonedTransfers(readOwner_, requestDeadline());
    readOwner_ = state_.owner;
    const OwnerState before = state_;
    changes.clear();

    // The list of formats first, alone: nothing else is asked before it is known whether the
    // content is text and not marked secret, so a password never reaches this process.
    Conversion targetList = conversionTo(targets_);
    send(targetList);
    await({&targetList}, "targets", requestDeadline());
    uint32_t lastRequest = targetList.sequence;

    // The answer comes after every change the server made before our request: the copy we
    // asked is the one left by those changes.
    if (xfixesEvent_) {
        OwnerState asked = before;
        for (const OwnerChange& change : changes)
            if (sequenceBefore(change.sequence, targetList.sequence)) change.applyTo(asked);
        result.copyCount = asked.copies;
        result.hasOwner = asked.owner != XCB_NONE;
        readOwner_ = asked.owner;  // who answers, also what we abandon
    }

    if (!result.hasOwner) {
        abandon(targetList);  // a copy that came meanwhile may have answered
        qCDebug(lcClipboard) << "read copy" << result.copyCount << "without owner";
        return result;
    }
    std::vector<xcb_atom_t> offered = atomList(fetch(targetList));
    const bool listed = !offered.empty();
    // An owner without TARGETS: UTF8_STRING, else STRING, asked for in turn.
    if (!listed) offered = {utf8String_};

    auto convert = [&](xcb_atom_t target) {
        // An owner still sending what we abandoned may not hear this request yet.
        finishAbandonedTransfers(readOwner_, requestDeadline());
        Conversion conversion = conversionTo(target);
        send(conversion);
        await({&conversion}, "content", requestDeadline());
        lastRequest = conversion.sequence;
        return fetch(conversion);
    };

    bool secret = false;
    if (std::find(offered.begin(), offered.end(), passwordHint_) != offered.end()) {
        const std::optional<Property> hint = convert(passwordHint_);
        secret = hint && hint->data.trimmed() == "secret";
    }
    if (!secret) {
        if (std::optional<TextTarget> target = pickTextTarget(offered)) {
            if (!fetchText) {
                // Only whether text is there; an owner without a list is not asked for content.
                result.hasText = listed;
            } else {
                std::optional<Property> content = convert(target->atom);
                if (!content && !listed) {
                    target = TextTarget{XCB_ATOM_STRING, "ISO-8859-1"};
                    content = convert(target->atom);
                }
                if (content) {
                    result.hasText = true;
                    decode(*target, std::move(*content), result);
                }
            }
        }
    }
    // A change between our first and last request: the answers may come from two owners.
    result.overtaken =
        xfixesEvent_ && std::any_of(changes.begin(), changes.end(), [&](const OwnerChange& c) {
            return !sequenceBefore(c.sequence, targetList.sequence) &&
                   sequenceBefore(c.sequence, lastRequest);
        });
    qCDebug(lcClipboard) << "read copy" << result.copyCount << "owner" << result.hasOwner << "text"
                         << result.hasText << "overtaken" << result.overtaken;
    return result;
}

QDeadlineTimer X11Clipboard::Connection::requestDeadline() const {
    return std::min(QDeadlineTimer(readTimeout_), readDeadline_);
}

xcb_timestamp_t X11Clipboard::Connection::serverTime() {
    // A zero-length append to our own window reports the server's time in its PropertyNotify.
    xcb_change_property(conn_, XCB_PROP_MODE_APPEND, window_, timeProbe_, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    auto event = waitForEvent(
        [&](const xcb_generic_event_t* e) {
            if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
            auto notify = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            return notify->window == window_ && notify->atom == timeProbe_;
        },
        QDeadlineTimer(readTimeout_));
    if (!event) throw ClipboardError(QStringLiteral("the X server did not answer"));
    return reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time;
}

void X11Clipboard::Connection::release() {
    // The server ignores a time earlier than the selection's last change. The owner's own time
    // is the earliest that works: a later one (the server's time now) would make QClipboard's
    // next setText fail until Qt has seen an event as recent.
    const xcb_timestamp_t since = state_.since != XCB_CURRENT_TIME ? state_.since : serverTime();
    xcb_set_selection_owner(conn_, XCB_NONE, clipboard_, since);
}

X11Clipboard::X11Clipboard(std::chrono::milliseconds readTimeout, QObject* parent)
    : QObject(parent), connection_(std::make_unique<Connection>(readTimeout)) {}

X11Clipboard::~X11Clipboard() = default;

ClipboardSnapshot X11Clipboard::snapshot() {
    return read(true);
}

ClipboardSnapshot X11Clipboard::peek() {
    return read(false);
}

ClipboardSnapshot X11Clipboard::read(bool fetchText) {
    throwIfBusy();
    if (!isOwnClipboard()) return connection_->readForeign(fetchText);

    // Our own copy (text copied from the pad): QClipboard holds it in this process, and asking
    // the X server for it would wait on ourselves.
    connection_->sync();
    ClipboardSnapshot result;
    result.copyCount = connection_->state().copies;
    result.hasOwner = true;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const bool secret =
        data && data->data(QString::fromLatin1(kPasswordHintTarget)).trimmed() == "secret";
    if (data && !secret && data->hasText()) {
        result.hasText = true;
        result.text = data->text();
    }
    return result;
}

bool X11Clipboard::hasText() {
    return snapshot().hasText;
}

QString X11Clipboard::text() {
    ClipboardSnapshot current = snapshot();
    if (!current.hasText) return QString();
    return std::move(current).content().toString();
}

void X11Clipboard::throwIfBusy() const {
    if (connection_->busy())
        throw ClipboardError(QStringLiteral("another read of the clipboard is in progress"));
}

void X11Clipboard::empty() {
    throwIfBusy();
    OwnChangeGuard guard(ownChanges_);
    connection_->sync();
    const quint64 copiesBefore = connection_->state().copies;
    if (isOwnClipboard()) {
        QGuiApplication::clipboard()->clear();
    } else if (connection_->state().owner != XCB_NONE) {
        connection_->release();
    }
    connection_->sync();
    // A copy made meanwhile by another program is not a failure to empty.
    if (connection_->state().owner != XCB_NONE && connection_->state().copies == copiesBefore)
        throw ClipboardError(QStringLiteral("the clipboard's owner could not be released"));
}

quint64 X11Clipboard::copyCount() {
    if (connection_->busy()) return connection_->state().copies;  // its events are the read's
    try {
        connection_->sync();
    } catch (const ClipboardError& error) {
        qCWarning(lcClipboard) << error.what();
    }
    return connection_->state().copies;
}

}  // namespace zazirev

#include "capture/data_control_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <QClipboard>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include "capture/own_change_guard.h"
#include "ext-data-control-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"

namespace zazirev {

namespace {

Q_LOGGING_CATEGORY(lcClipboard, "zazirev.clipboard", QtWarningMsg)

constexpr char kPasswordHint[] = "x-kde-passwordManagerHint";

// The whole read may take this many single-piece bounds.
constexpr int kPiecesPerRead = 5;

// The two protocols have the same requests and events in the same order; what differs is the
// names. Each is reached through this table, its objects held as opaque proxies.
struct DataControlProtocol {
    const wl_interface* manager;
    void* (*getDevice)(void* manager, wl_seat* seat);
    void (*listenDevice)(void* device, void* data);
    void (*clearSelection)(void* device);
    void (*destroyDevice)(void* device);
    void (*destroyManager)(void* manager);
    void (*listenOffer)(void* offer, void* data);
    void (*receive)(void* offer, const char* mime, int fd);
    void (*destroyOffer)(void* offer);
};

// What the generated listeners call, whichever protocol is in use.
struct DataControlEvents {
    virtual ~DataControlEvents() = default;
    virtual void dataOffer(void* offer) = 0;
    virtual void selection(void* offer) = 0;
    virtual void finished() = 0;
    virtual void offerMime(void* offer, const char* mime) = 0;
};

DataControlEvents* eventsOf(void* data) {
    return static_cast<DataControlEvents*>(data);
}

template <class Device, class Offer>
struct Listeners {
    static void dataOffer(void* data, Device*, Offer* offer) { eventsOf(data)->dataOffer(offer); }
    static void selection(void* data, Device*, Offer* offer) { eventsOf(data)->selection(offer); }
    static void finished(void* data, Device*) { eventsOf(data)->finished(); }
    static void primary(void*, Device*, Offer*) {}  // bound at version 1: never sent
    static void mime(void* data, Offer* offer, const char* mime) {
        eventsOf(data)->offerMime(offer, mime);
    }
};

using Ext = Listeners<ext_data_control_device_v1, ext_data_control_offer_v1>;
const ext_data_control_device_v1_listener kExtDeviceListener{Ext::dataOffer, Ext::selection,
                                                             Ext::finished, Ext::primary};
const ext_data_control_offer_v1_listener kExtOfferListener{Ext::mime};

using Wlr = Listeners<zwlr_data_control_device_v1, zwlr_data_control_offer_v1>;
const zwlr_data_control_device_v1_listener kWlrDeviceListener{Wlr::dataOffer, Wlr::selection,
                                                              Wlr::finished, Wlr::primary};
const zwlr_data_control_offer_v1_listener kWlrOfferListener{Wlr::mime};

const DataControlProtocol kExtProtocol{
    &ext_data_control_manager_v1_interface,
    [](void* m, wl_seat* s) -> void* {
        return ext_data_control_manager_v1_get_data_device(
            static_cast<ext_data_control_manager_v1*>(m), s);
    },
    [](void* d, void* data) {
        ext_data_control_device_v1_add_listener(static_cast<ext_data_control_device_v1*>(d),
                                                &kExtDeviceListener, data);
    },
    [](void* d) {
        ext_data_control_device_v1_set_selection(static_cast<ext_data_control_device_v1*>(d),
                                                 nullptr);
    },
    [](void* d) {
        ext_data_control_device_v1_destroy(static_cast<ext_data_control_device_v1*>(d));
    },
    [](void* m) {
        ext_data_control_manager_v1_destroy(static_cast<ext_data_control_manager_v1*>(m));
    },
    [](void* o, void* data) {
        ext_data_control_offer_v1_add_listener(static_cast<ext_data_control_offer_v1*>(o),
                                               &kExtOfferListener, data);
    },
    [](void* o, const char* mime, int fd) {
        ext_data_control_offer_v1_receive(static_cast<ext_data_control_offer_v1*>(o), mime, fd);
    },
    [](void* o) { ext_data_control_offer_v1_destroy(static_cast<ext_data_control_offer_v1*>(o)); },
};

const DataControlProtocol kWlrProtocol{
    &zwlr_data_control_manager_v1_interface,
    [](void* m, wl_seat* s) -> void* {
        return zwlr_data_control_manager_v1_get_data_device(
            static_cast<zwlr_data_control_manager_v1*>(m), s);
    },
    [](void* d, void* data) {
        zwlr_data_control_device_v1_add_listener(static_cast<zwlr_data_control_device_v1*>(d),
                                                 &kWlrDeviceListener, data);
    },
    [](void* d) {
        zwlr_data_control_device_v1_set_selection(static_cast<zwlr_data_control_device_v1*>(d),
                                                  nullptr);
    },
    [](void* d) {
        zwlr_data_control_device_v1_destroy(static_cast<zwlr_data_control_device_v1*>(d));
    },
    [](void* m) {
        zwlr_data_control_manager_v1_destroy(static_cast<zwlr_data_control_manager_v1*>(m));
    },
    [](void* o, void* data) {
        zwlr_data_control_offer_v1_add_listener(static_cast<zwlr_data_control_offer_v1*>(o),
                                                &kWlrOfferListener, data);
    },
    [](void* o, const char* mime, int fd) {
        zwlr_data_control_offer_v1_receive(static_cast<zwlr_data_control_offer_v1*>(o), mime, fd);
    },
    [](void* o) {
        zwlr_data_control_offer_v1_destroy(static_cast<zwlr_data_control_offer_v1*>(o));
    },
};

// Closes a descriptor whichever way the read ends.
class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() {
        if (fd_ >= 0) ::close(fd_);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int fd_;
};

bool isOwnClipboard() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && clipboard->ownsClipboard();
}

}  // namespace

std::optional<TextMime> PickTextMime(const QList<QByteArray>& offered) {
    std::optional<TextMime> utf8String, utf8Plain, plain, otherCharset, latin1, text;
    for (const QByteArray& mime : offered) {
        if (mime == "UTF8_STRING") {
            utf8String = TextMime{mime, "UTF-8"};
        } else if (mime == "text/plain") {
            plain = TextMime{mime, "UTF-8"};
        } else if (mime.startsWith("text/plain;charset=")) {
            const QByteArray charset = mime.mid(int(sizeof("text/plain;charset=")) - 1);
            if (charset.compare("utf-8", Qt::CaseInsensitive) == 0) {
                utf8Plain = TextMime{mime, "UTF-8"};
            } else if (!otherCharset && QStringDecoder(charset.constData()).isValid()) {
                otherCharset = TextMime{mime, charset};
            }
        } else if (mime == "STRING") {
            latin1 = TextMime{mime, "ISO-8859-1"};
        } else if (mime == "TEXT") {
            text = TextMime{mime, "ISO-8859-1"};
        }
    }
    for (const auto& candidate : {utf8String, utf8Plain, plain, otherCharset, latin1, text})
        if (candidate) return candidate;
    return std::nullopt;
}

// Our connection to the compositor, its data-control device for the first seat, and the offer
// that is the clipboard now.
class DataControlClipboard::Session final : public DataControlEvents {
public:
    explicit Session(std::chrono::milliseconds readTimeout) : readTimeout_(readTimeout) {}
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // False when there is no display or no data-control manager and seat.
    bool open();
    QByteArray protocolName() const { return protocolName_; }
    // Called after each selection event, and once when clipboard access ends.
    std::function<void()> onChange;

    void throwIfBroken() const;
    // Brings the state up to date: a round trip and every event it let in.
    void sync();
    void clearSelection();

    void* offer() const { return current_; }
    // Whether the clipboard's offer is the one that followed our own last copy.
    bool offerIsOurs() const { return current_ && current_ == ownOffer_; }
    // Qt has just put a copy of ours on the clipboard: the next offer is its image.
    void expectOwnCopy() { ++ownCopiesExpected_; }
    // Qt no longer holds a copy of ours: no offer still to come is ours to take from Qt.
    void forgetOwnCopies() { ownCopiesExpected_ = 0; }
    QList<QByteArray> mimes() const {
        const auto it = offers_.find(current_);
        return it != offers_.end() ? it->second : QList<QByteArray>{};
    }
    quint64 copies() const { return copies_; }
    bool busy() const { return reading_; }
    std::chrono::milliseconds readTimeout() const { return readTimeout_; }

    // The offer's content in mime, read on the event loop within the read's bounds.
    QByteArray receive(void* offer, const QByteArray& mime, const QDeadlineTimer& whole);

    class Reading {
    public:
        explicit Reading(Session& session) : session_(session) { session_.reading_ = true; }
        ~Reading() { session_.reading_ = false; }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        Session& session_;
    };

private:
    void dataOffer(void* offer) override;
    void selection(void* offer) override;
    void finished() override;
    void offerMime(void* offer, const char* mime) override;
    void dispatchIncoming();
    void forgetOffer(void* offer);
    // Clipboard access has ended: the device goes, and the monitor hears of it once.
    void endAccess();

    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
    static void globalRemove(void* data, wl_registry* registry, uint32_t name);

    std::chrono::milliseconds readTimeout_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    uint32_t seatName_ = 0, extName_ = 0, wlrName_ = 0;  // the globals found, 0 for none
    const DataControlProtocol* protocol_ = nullptr;
    QByteArray protocolName_;
    void* manager_ = nullptr;
    uint32_t managerName_ = 0;
    void* device_ = nullptr;
    bool finished_ = false;
    bool lost_ = false;  // the end of access was told
    std::unique_ptr<QSocketNotifier> notifier_;

    std::map<void*, QList<QByteArray>> offers_;  // offers announced and not yet destroyed
    void* current_ = nullptr;                    // the clipboard's offer, null when empty
    quint64 copies_ = 0;
    int ownCopiesExpected_ = 0;
    void* ownOffer_ = nullptr;
    bool reading_ = false;
};

DataControlClipboard::Session::~Session() {
    notifier_.reset();
    if (!display_) return;
    for (auto& [offer, mimes] : offers_) protocol_->destroyOffer(offer);
    if (device_) protocol_->destroyDevice(device_);
    if (manager_) protocol_->destroyManager(manager_);
    if (seat_) wl_seat_destroy(seat_);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

void DataControlClipboard::Session::global(void* data, wl_registry*, uint32_t name,
                                           const char* interface, uint32_t) {
    // Only noted here: just the manager in use is bound, once both may have been announced.
    auto* self = static_cast<Session*>(data);
    if (std::strcmp(interface, ext_data_control_manager_v1_interface.name) == 0) {
        if (!self->extName_) self->extName_ = name;
    } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
        if (!self->wlrName_) self->wlrName_ = name;
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        if (!self->seatName_) self->seatName_ = name;
    }
}

void DataControlClipboard::Session::globalRemove(void* data, wl_registry*, uint32_t name) {
    // Without its seat or manager the device hears of no copy again.
    auto* self = static_cast<Session*>(data);
    if (self->device_ && (name == self->seatName_ || name == self->managerName_)) {
        qCWarning(lcClipboard) << "the compositor has removed the seat or the data-control manager";
        self->finished();
    }
}

bool DataControlClipboard::Session::open() {
    display_ = wl_display_connect(nullptr);
    if (!display_) return false;
    static const wl_registry_listener registryListener{global, globalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, this);
    if (wl_display_roundtrip(display_) < 0 || !seatName_ || (!extName_ && !wlrName_)) return false;
    // The newer protocol when the compositor has both.
    protocol_ = extName_ ? &kExtProtocol : &kWlrProtocol;
    protocolName_ = extName_ ? "ext_data_control_v1" : "zwlr_data_control_unstable_v1";
    managerName_ = extName_ ? extName_ : wlrName_;
    manager_ = wl_registry_bind(registry_, managerName_, protocol_->manager, 1);
    seat_ = static_cast<wl_seat*>(wl_registry_bind(registry_, seatName_, &wl_seat_interface, 1));
    device_ = protocol_->getDevice(manager_, seat_);
    protocol_->listenDevice(device_, static_cast<DataControlEvents*>(this));
    // The first selection event tells what is on the clipboard already: one copy.
    if (wl_display_roundtrip(display_) < 0) return false;
    notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { dispatchIncoming(); });
    return true;
}

void DataControlClipboard::Session::throwIfBroken() const {
    if (!display_ || wl_display_get_error(display_))
        throw ClipboardError(QStringLiteral("the connection to the Wayland compositor has failed"));
    if (finished_)
        throw ClipboardError(QStringLiteral("the compositor has ended clipboard access"));
}

void DataControlClipboard::Session::dispatchIncoming() {
    if (!wl_display_get_error(display_)) {
        while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
        wl_display_flush(display_);
        pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
        if (::poll(&fd, 1, 0) > 0) {
            wl_display_read_events(display_);
        } else {
            wl_display_cancel_read(display_);
        }
        wl_display_dispatch_pending(display_);
    }
    if (wl_display_get_error(display_)) {
        qCWarning(lcClipboard) << "the connection to the Wayland compositor has failed:"
                               << std::strerror(wl_display_get_error(display_));
        notifier_->setEnabled(false);  // a broken connection stays readable
        endAccess();
    }
}

void DataControlClipboard::Session::endAccess() {
    if (lost_) return;
    lost_ = true;
    if (onChange) onChange();
}

void DataControlClipboard::Session::sync() {
    throwIfBroken();
    if (wl_display_roundtrip(display_) < 0) throwIfBroken();
    throwIfBroken();
}

void DataControlClipboard::Session::clearSelection() {
    throwIfBroken();
    protocol_->clearSelection(device_);
    sync();
}

void DataControlClipboard::Session::dataOffer(void* offer) {
    offers_[offer];
    protocol_->listenOffer(offer, static_cast<DataControlEvents*>(this));
}

void DataControlClipboard::Session::offerMime(void* offer, const char* mime) {
    offers_[offer].append(QByteArray(mime));
}

void DataControlClipboard::Session::selection(void* offer) {
    // The previous offer is worthless now; a read still taking its content keeps its pipe.
    if (current_ && current_ != offer) forgetOffer(current_);
    current_ = offer;
    if (offer && ownCopiesExpected_ > 0) {
        --ownCopiesExpected_;
        ownOffer_ = offer;
    }
    if (offer) ++copies_;
    qCDebug(lcClipboard) << "selection: copy" << copies_ << "owner" << (offer != nullptr);
    if (onChange) onChange();
}

void DataControlClipboard::Session::finished() {
    finished_ = true;
    qCWarning(lcClipboard) << "the compositor has ended clipboard access";
    if (device_) {
        protocol_->destroyDevice(device_);
        device_ = nullptr;
    }
    endAccess();
}

void DataControlClipboard::Session::forgetOffer(void* offer) {
    if (offer == ownOffer_) ownOffer_ = nullptr;  // a later offer may get the same address
    offers_.erase(offer);
    protocol_->destroyOffer(offer);
}

QByteArray DataControlClipboard::Session::receive(void* offer, const QByteArray& mime,
                                                  const QDeadlineTimer& whole) {
    // Only our end is non-blocking. The owner shares the write end's file status, and many
    // owners (Qt's own data source among them) write once and close, so a non-blocking write end
    // would cut their content at the pipe's buffer size.
    const auto pipeError = [] {
        return ClipboardError(QStringLiteral("cannot make a pipe: %1")
                                  .arg(QString::fromLocal8Bit(std::strerror(errno))));
    };
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw pipeError();
    FdCloser readEnd(fds[0]);
    if (::fcntl(fds[0], F_SETFL, O_NONBLOCK) != 0) {
        const ClipboardError error = pipeError();
        ::close(fds[1]);
        throw error;
    }
    protocol_->receive(offer, mime.constData(), fds[1]);
    wl_display_flush(display_);
    ::close(fds[1]);  // the owner holds the write end now; its close ends the content

    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, n);
            continue;
        }
        if (n == 0) return data;
        if (errno == EINTR) continue;
        if (errno != EAGAIN)
            throw ClipboardError(QStringLiteral("cannot read the clipboard: %1")
                                     .arg(QString::fromLocal8Bit(std::strerror(errno))));
        // Each piece within the bound of one request, the whole within the read's.
        const qint64 wait = std::min<qint64>(readTimeout_.count(), whole.remainingTime());
        bool readable = false;
        if (wait > 0) {
            // The window goes on taking input and timers while the owner takes its time.
            QEventLoop loop;
            QSocketNotifier notifier(fds[0], QSocketNotifier::Read);
            QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
                readable = true;
                loop.quit();
            });
            QTimer::singleShot(std::chrono::milliseconds(wait), &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (!readable)
            throw ClipboardError(
                QStringLiteral("the clipboard's owner did not answer within %1 ms (%2)")
                    .arg(readTimeout_.count())
                    .arg(QString::fromLatin1(mime)));
    }
}

DataControlClipboard::DataControlClipboard(std::unique_ptr<Session> session)
    : session_(std::move(session)) {
    session_->onChange = [this] {
        // Queued: the monitor reads the clipboard in answer, which must not happen inside the
        // dispatch of Wayland events. When access has ended, that read tells why.
        QMetaObject::invokeMethod(this, &DataControlClipboard::changed, Qt::QueuedConnection);
    };
    // Text copied from the pad: Qt says so at once, the compositor's offer of it comes later.
    if (qGuiApp) {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
                [this](QClipboard::Mode mode) {
                    if (mode != QClipboard::Clipboard) return;
                    if (isOwnClipboard()) {
                        session_->expectOwnCopy();
                    } else {
                        session_->forgetOwnCopies();
                    }
                });
    }
}

DataControlClipboard::~DataControlClipboard() = default;

std::unique_ptr<DataControlClipboard> DataControlClipboard::Connect(
    std::chrono::milliseconds readTimeout) {
    if (!qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) return nullptr;
    auto session = std::make_unique<Session>(readTimeout);
    if (!session->open()) return nullptr;
    return std::unique_ptr<DataControlClipboard>(new DataControlClipboard(std::move(session)));
}

QByteArray DataControlClipboard::protocol() const {
    return session_->protocolName();
}

ClipboardSnapshot DataControlClipboard::snapshot() {
    return read(true);
}

ClipboardSnapshot DataControlClipboard::peek() {
    return read(false);
}

ClipboardSnapshot DataControlClipboard::read(bool fetchText) {
    if (session_->busy())
        throw ClipboardError(QStringLiteral("another read of the clipboard is in progress"));
    session_->sync();
    ClipboardSnapshot result;
    result.copyCount = session_->copies();
    void* offer = session_->offer();
    result.hasOwner = offer != nullptr;
    if (!offer) return result;

    // Qt's word alone is not enough: another program's copy reaches us here before Qt hears
    // that it lost the clipboard, and must not be taken for ours.
    if (session_->offerIsOurs() && isOwnClipboard()) {
        // Our own copy (text copied from the pad): Qt holds it in this process, and asking the
        // compositor for it would have Qt write into a pipe we only drain later.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        const bool secret =
            data && data->data(QString::fromLatin1(kPasswordHint)).trimmed() == "secret";
        if (data && !secret && data->hasText()) {
            result.hasText = true;
            if (fetchText) result.text = data->text();
        }
        return result;
    }

    Session::Reading reading(*session_);
    const QDeadlineTimer whole(session_->readTimeout() * kPiecesPerRead);
    const QList<QByteArray> mimes = session_->mimes();
    auto stillCurrent = [&] { return session_->copies() == result.copyCount; };
    // The mark first, alone: a password's text is never asked for.
    if (mimes.contains(kPasswordHint) &&
        session_->receive(offer, kPasswordHint, whole).trimmed() == "secret") {
        result.overtaken = !stillCurrent();
        return result;
    }
    const std::optional<TextMime> mime = PickTextMime(mimes);
    if (!mime) return result;
    if (!fetchText) {
        result.hasText = true;
        return result;
    }
    if (!stillCurrent()) {  // the offer was replaced while its mark was read
        result.overtaken = true;
        return result;
    }
    const QByteArray content = session_->receive(offer, mime->mime, whole);
    result.hasText = true;
    if (mime->encoding == "UTF-8") {
        result.text = QString::fromUtf8(content);
    } else if (mime->encoding == "ISO-8859-1") {
        result.text = QString::fromLatin1(content);
    } else {
        QStringDecoder decoder(mime->encoding.constData());
        result.text = decoder(content);
    }
    result.overtaken = !stillCurrent();
    qCDebug(lcClipboard) << "read copy" << result.copyCount << "as" << mime->mime << "overtaken"
                         << result.overtaken;
    return result;
}

bool DataControlClipboard::hasText() {
    return snapshot().hasText;
}

QString DataControlClipboard::text() {
    const ClipboardSnapshot current = snapshot();
    return current.hasText ? current.text : QString();
}

void DataControlClipboard::empty() {
    if (session_->busy())
        throw ClipboardError(QStringLiteral("another read of the clipboard is in progress"));
    OwnChangeGuard guard(ownChanges_);
    session_->sync();
    const quint64 copiesBefore = session_->copies();
    // Through data-control even when the copy is ours: Qt's own clear needs an input serial
    // that a window without the focus does not have, and the compositor cancels Qt's source.
    if (session_->offer()) session_->clearSelection();
    // A copy made meanwhile by another program is not a failure to empty.
    if (session_->offer() && session_->copies() == copiesBefore)
        throw ClipboardError(QStringLiteral("the clipboard's owner could not be released"));
}

quint64 DataControlClipboard::copyCount() {
    if (session_->busy()) return session_->copies();
    try {
        session_->sync();
    } catch (const ClipboardError& error) {
        qCWarning(lcClipboard) << error.what();
    }
    return session_->copies();
}

}  // namespace zazirev

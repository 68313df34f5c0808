#include "fake_compositor.h"

#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <QFile>
#include <cstring>
#include <map>

#include "ext-data-control-v1-server.h"
#include "wlr-data-control-unstable-v1-server.h"

namespace zazirev::test {

namespace {

// Both protocols have the same requests and events in the same order; one implementation serves
// both, each reached through its own interfaces.
static_assert(EXT_DATA_CONTROL_DEVICE_V1_DATA_OFFER == ZWLR_DATA_CONTROL_DEVICE_V1_DATA_OFFER);
static_assert(EXT_DATA_CONTROL_DEVICE_V1_SELECTION == ZWLR_DATA_CONTROL_DEVICE_V1_SELECTION);
static_assert(EXT_DATA_CONTROL_DEVICE_V1_FINISHED == ZWLR_DATA_CONTROL_DEVICE_V1_FINISHED);
static_assert(EXT_DATA_CONTROL_OFFER_V1_OFFER == ZWLR_DATA_CONTROL_OFFER_V1_OFFER);
static_assert(EXT_DATA_CONTROL_SOURCE_V1_SEND == ZWLR_DATA_CONTROL_SOURCE_V1_SEND);
static_assert(EXT_DATA_CONTROL_SOURCE_V1_CANCELLED == ZWLR_DATA_CONTROL_SOURCE_V1_CANCELLED);
constexpr uint32_t kDataOffer = EXT_DATA_CONTROL_DEVICE_V1_DATA_OFFER;
constexpr uint32_t kSelection = EXT_DATA_CONTROL_DEVICE_V1_SELECTION;
constexpr uint32_t kFinished = EXT_DATA_CONTROL_DEVICE_V1_FINISHED;
constexpr uint32_t kOfferMime = EXT_DATA_CONTROL_OFFER_V1_OFFER;
constexpr uint32_t kSourceSend = EXT_DATA_CONTROL_SOURCE_V1_SEND;
constexpr uint32_t kSourceCancelled = EXT_DATA_CONTROL_SOURCE_V1_CANCELLED;

struct Protocol {
    const char* name;
    const wl_interface* manager;
    const wl_interface* device;
    const wl_interface* source;
    const wl_interface* offer;
};

const Protocol kExtProtocol{"ext_data_control_manager_v1", &ext_data_control_manager_v1_interface,
                            &ext_data_control_device_v1_interface,
                            &ext_data_control_source_v1_interface,
                            &ext_data_control_offer_v1_interface};
const Protocol kWlrProtocol{"zwlr_data_control_manager_v1", &zwlr_data_control_manager_v1_interface,
                            &zwlr_data_control_device_v1_interface,
                            &zwlr_data_control_source_v1_interface,
                            &zwlr_data_control_offer_v1_interface};

const Protocol& protocolOf(wl_resource* resource) {
    const char* name = wl_resource_get_class(resource);
    return std::strncmp(name, "ext_", 4) == 0 ? kExtProtocol : kWlrProtocol;
}

void destroyResource(wl_client*, wl_resource* resource) {
    wl_resource_destroy(resource);
}

// Writes content as the owner of a copy does, then closes the pipe, on a thread of its own as if
// it were another program. An owner that falls silent hands the pipe to `held`.
void serve(int fd, QByteArray content, Serving serving, std::mutex& heldMutex,
           std::vector<int>& held) {
    const qsizetype piece = (content.size() + serving.pieces - 1) / std::max(serving.pieces, 1);
    for (int i = 0; i < serving.pieces; ++i) {
        if (i == serving.silentAfter) {
            const std::lock_guard lock(heldMutex);
            held.push_back(fd);
            return;
        }
        if (i > 0) std::this_thread::sleep_for(serving.gap);
        const QByteArray chunk = content.mid(i * piece, piece);
        if (!chunk.isEmpty() &&
            ::write(fd, chunk.constData(), size_t(chunk.size())) != chunk.size())
            break;
    }
    ::close(fd);
}

}  // namespace

// Everything the compositor's thread works on.
struct FakeCompositor::State {
    // The clipboard's content: a copy the compositor serves itself, or a client's source.
    struct Selection {
        Copy copy;
        wl_resource* source = nullptr;
    };
    struct Global {
        State* state;
        const Protocol* protocol;
    };

    std::vector<Global> globals;
    wl_global* seat = nullptr;
    std::vector<wl_resource*> devices;
    std::map<wl_resource*, QList<QByteArray>> sources;  // a client's source: the types it offers
    std::map<wl_resource*, std::shared_ptr<Selection>> offers;
    std::shared_ptr<Selection> selection;

    std::vector<Request> requests;
    QList<QByteArray> boundManagers;
    QList<QByteArray> deviceNames;
    int emptyings = 0;

    std::mutex heldMutex;
    std::vector<int> held;  // pipes of owners that fell silent
    std::vector<std::thread> writers;

    ~State() {
        for (std::thread& writer : writers) writer.join();
        for (int fd : held) ::close(fd);
    }

    static State& of(wl_resource* resource) {
        return *static_cast<Global*>(wl_resource_get_user_data(resource))->state;
    }
    static Global* globalOf(wl_resource* resource) {
        return static_cast<Global*>(wl_resource_get_user_data(resource));
    }

    // Tells one device what the clipboard holds now.
    void announce(wl_resource* device) {
        if (!selection) {
            wl_resource_post_event(device, kSelection, nullptr);
            return;
        }
        const Protocol& protocol = protocolOf(device);
        wl_resource* offer = wl_resource_create(wl_resource_get_client(device), protocol.offer,
                                                wl_resource_get_version(device), 0);
        wl_resource_set_implementation(
            offer, offerImplementation(protocol), this, [](wl_resource* r) {
                static_cast<State*>(wl_resource_get_user_data(r))->offers.erase(r);
            });
        offers[offer] = selection;
        wl_resource_post_event(device, kDataOffer, offer);
        const QList<QByteArray> mimes =
            selection->source ? sources[selection->source] : typesOf(*selection);
        for (const QByteArray& mime : mimes)
            wl_resource_post_event(offer, kOfferMime, mime.constData());
        wl_resource_post_event(device, kSelection, offer);
    }

    static QList<QByteArray> typesOf(const Selection& selection) {
        QList<QByteArray> mimes;
        for (const auto& [mime, content] : selection.copy.types) mimes << mime;
        return mimes;
    }

    void setSelection(std::shared_ptr<Selection> next) {
        if (selection && selection->source && (!next || next->source != selection->source))
            wl_resource_post_event(selection->source, kSourceCancelled);
        selection = std::move(next);
        for (wl_resource* device : devices) announce(device);
    }

    void receive(wl_resource* offer, const char* mime, int fd) {
        requests.push_back({protocolOf(offer).name, mime});
        const auto it = offers.find(offer);
        const std::shared_ptr<Selection> from = it != offers.end() ? it->second : nullptr;
        if (from && from->source && from == selection) {
            wl_resource_post_event(from->source, kSourceSend, mime, fd);
            ::close(fd);
            return;
        }
        QByteArray content;
        Serving serving;
        if (from) {
            for (const auto& [type, data] : from->copy.types)
                if (type == mime) content = data;
            serving = from->copy.serving;
        }
        writers.emplace_back(serve, fd, content, serving, std::ref(heldMutex), std::ref(held));
    }

    // The implementations, one table per protocol from the same functions.
    static const void* offerImplementation(const Protocol& protocol);
    static const void* deviceImplementation(const Protocol& protocol);
    static const void* sourceImplementation(const Protocol& protocol);
    static const void* managerImplementation(const Protocol& protocol);

    static void offerReceive(wl_client*, wl_resource* offer, const char* mime, int32_t fd) {
        static_cast<State*>(wl_resource_get_user_data(offer))->receive(offer, mime, fd);
    }

    static void deviceSetSelection(wl_client*, wl_resource* device, wl_resource* source) {
        State& state = of(device);
        if (!source) {
            ++state.emptyings;
            state.setSelection(nullptr);
            return;
        }
        auto next = std::make_shared<Selection>();
        next->source = source;
        state.setSelection(std::move(next));
    }
    static void deviceSetPrimary(wl_client*, wl_resource*, wl_resource*) {}

    static void sourceOffer(wl_client*, wl_resource* source, const char* mime) {
        of(source).sources[source] << QByteArray(mime);
    }

    static void managerCreateSource(wl_client* client, wl_resource* manager, uint32_t id) {
        Global* global = globalOf(manager);
        wl_resource* source = wl_resource_create(client, global->protocol->source,
                                                 wl_resource_get_version(manager), id);
        wl_resource_set_implementation(source, sourceImplementation(*global->protocol), global,
                                       [](wl_resource* r) {
                                           State& state = of(r);
                                           state.sources.erase(r);
                                           // A source that goes leaves the clipboard empty.
                                           if (state.selection && state.selection->source == r) {
                                               state.selection->source = nullptr;
                                               state.setSelection(nullptr);
                                           }
                                       });
        global->state->sources[source];
    }

    static void managerGetDevice(wl_client* client, wl_resource* manager, uint32_t id,
                                 wl_resource*) {
        Global* global = globalOf(manager);
        State& state = *global->state;
        wl_resource* device = wl_resource_create(client, global->protocol->device,
                                                 wl_resource_get_version(manager), id);
        wl_resource_set_implementation(device, deviceImplementation(*global->protocol), global,
                                       [](wl_resource* r) { std::erase(of(r).devices, r); });
        state.devices.push_back(device);
        state.deviceNames << QByteArray(global->protocol->device->name);
        state.announce(device);
    }

    static void bindManager(wl_client* client, void* data, uint32_t version, uint32_t id) {
        auto* global = static_cast<Global*>(data);
        wl_resource* manager =
            wl_resource_create(client, global->protocol->manager, int(version), id);
        wl_resource_set_implementation(manager, managerImplementation(*global->protocol), global,
                                       nullptr);
        global->state->boundManagers << QByteArray(global->protocol->name);
    }

    // A seat with no input devices: asking for one is an error, as on a real compositor.
    static void seatMissing(wl_client*, wl_resource* seat, uint32_t) {
        wl_resource_post_error(seat, WL_SEAT_ERROR_MISSING_CAPABILITY, "no input devices");
    }
    static void bindSeat(wl_client* client, void*, uint32_t version, uint32_t id) {
        static const struct wl_seat_interface implementation {
            seatMissing, seatMissing, seatMissing, destroyResource
        };
        wl_resource* seat = wl_resource_create(client, &wl_seat_interface, int(version), id);
        wl_resource_set_implementation(seat, &implementation, nullptr, nullptr);
        wl_seat_send_capabilities(seat, 0);
    }
};

// The request tables of the two protocols: the same functions in the same layout.
namespace {
using State = FakeCompositor::State;
const struct ext_data_control_offer_v1_interface kExtOffer { State::offerReceive, destroyResource };
const struct zwlr_data_control_offer_v1_interface kWlrOffer {
    State::offerReceive, destroyResource
};
const struct ext_data_control_device_v1_interface kExtDevice {
    State::deviceSetSelection, destroyResource, State::deviceSetPrimary
};
const struct zwlr_data_control_device_v1_interface kWlrDevice {
    State::deviceSetSelection, destroyResource, State::deviceSetPrimary
};
const struct ext_data_control_source_v1_interface kExtSource {
    State::sourceOffer, destroyResource
};
const struct zwlr_data_control_source_v1_interface kWlrSource {
    State::sourceOffer, destroyResource
};
const struct ext_data_control_manager_v1_interface kExtManager {
    State::managerCreateSource, State::managerGetDevice, destroyResource
};
const struct zwlr_data_control_manager_v1_interface kWlrManager {
    State::managerCreateSource, State::managerGetDevice, destroyResource
};

template <class Ext, class Wlr>
const void* pick(const Protocol& protocol, const Ext& ext, const Wlr& wlr) {
    return &protocol == &kExtProtocol ? static_cast<const void*>(&ext) : &wlr;
}
}  // namespace

const void* FakeCompositor::State::offerImplementation(const Protocol& protocol) {
    return pick(protocol, kExtOffer, kWlrOffer);
}
const void* FakeCompositor::State::deviceImplementation(const Protocol& protocol) {
    return pick(protocol, kExtDevice, kWlrDevice);
}
const void* FakeCompositor::State::sourceImplementation(const Protocol& protocol) {
    return pick(protocol, kExtSource, kWlrSource);
}
const void* FakeCompositor::State::managerImplementation(const Protocol& protocol) {
    return pick(protocol, kExtManager, kWlrManager);
}

FakeCompositor::FakeCompositor(int managers) : state_(std::make_unique<State>()) {
    // An owner writing into a pipe its reader gave up on gets EPIPE, not the end of the test.
    ::signal(SIGPIPE, SIG_IGN);
    display_ = wl_display_create();
    loop_ = wl_display_get_event_loop(display_);

    const QByteArray path = QFile::encodeName(folder_.filePath(QStringLiteral("wayland-fake")));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || path.size() >= qsizetype(sizeof address.sun_path)) return;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0 || wl_display_add_socket_fd(display_, fd) != 0) {
        ::close(fd);
        return;
    }

    state_->globals.reserve(2);
    state_->seat = wl_global_create(display_, &wl_seat_interface, 1, nullptr, State::bindSeat);
    for (const auto& [flag, protocol] :
         {std::pair{kExt, &kExtProtocol}, std::pair{kWlr, &kWlrProtocol}}) {
        if (!(managers & flag)) continue;
        state_->globals.push_back({state_.get(), protocol});
        wl_global_create(display_, protocol->manager, protocol->manager->version,
                         &state_->globals.back(), State::bindManager);
    }

    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    wake_ = wl_event_loop_add_fd(
        loop_, wakeFd_, WL_EVENT_READABLE,
        [](int fd, uint32_t, void* data) {
            auto* self = static_cast<FakeCompositor*>(data);
            eventfd_t count;
            eventfd_read(fd, &count);
            std::vector<std::function<void()>> jobs;
            {
                const std::lock_guard lock(self->postedMutex_);
                jobs.swap(self->posted_);
            }
            for (auto& job : jobs) job();
            return 0;
        },
        this);
    socketPath_ = path;
    thread_ = std::thread([this] { run(); });
}

FakeCompositor::~FakeCompositor() {
    shutDown();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void FakeCompositor::run() {
    while (running_) {
        wl_display_flush_clients(display_);
        wl_event_loop_dispatch(loop_, -1);
    }
}

void FakeCompositor::post(std::function<void()> job) {
    {
        const std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(job));
    }
    eventfd_write(wakeFd_, 1);
}

void FakeCompositor::shutDown() {
    if (thread_.joinable()) {
        call([this] { running_ = false; });
        thread_.join();
    }
    if (display_) {
        if (wake_) wl_event_source_remove(wake_);
        wake_ = nullptr;
        wl_display_destroy_clients(display_);
        wl_display_destroy(display_);
        display_ = nullptr;
    }
}

void FakeCompositor::select(const Copy& copy) {
    call([&] {
        auto selection = std::make_shared<State::Selection>();
        selection->copy = copy;
        state_->setSelection(std::move(selection));
    });
}

void FakeCompositor::finishDevices() {
    call([&] {
        for (wl_resource* device : state_->devices) wl_resource_post_event(device, kFinished);
        state_->devices.clear();  // they hear of nothing more
    });
}

void FakeCompositor::removeSeat() {
    call([&] {
        if (state_->seat) wl_global_destroy(state_->seat);
        state_->seat = nullptr;
        state_->devices.clear();
    });
}

std::vector<FakeCompositor::Request> FakeCompositor::requests() {
    return call([&] { return state_->requests; });
}

QList<QByteArray> FakeCompositor::boundManagers() {
    return call([&] { return state_->boundManagers; });
}

QList<QByteArray> FakeCompositor::devices() {
    return call([&] { return state_->deviceNames; });
}

int FakeCompositor::emptyings() {
    return call([&] { return state_->emptyings; });
}

bool FakeCompositor::hasSelection() {
    return call([&] { return state_->selection != nullptr; });
}

}  // namespace zazirev::test

#include "app/save_at_exit.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace zazirev {
namespace {

std::function<void()>* armedSave = nullptr;

void runArmedSave() {
    if (!armedSave) return;
    // Taken first: a second exit() from inside the save must not run it again.
    const std::unique_ptr<std::function<void()>> save(std::exchange(armedSave, nullptr));
    (*save)();
}

}  // namespace

SaveAtExit::SaveAtExit(std::function<void()> save) {
    static const bool registered = std::atexit(runArmedSave) == 0;
    (void)registered;
    delete armedSave;
    armedSave = new std::function<void()>(std::move(save));
}

SaveAtExit::~SaveAtExit() {
    delete armedSave;
    armedSave = nullptr;
}

}  // namespace zazirev

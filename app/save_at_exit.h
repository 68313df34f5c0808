#pragma once

#include <functional>

namespace zazirev {

// Runs a save when the process ends through exit() while this object lives. Qt's X11 backend
// ends the process that way when the display connection breaks (the server went away, which is
// how a log-off looks without a session manager): the event loop never returns and no
// destructor on main's stack runs. Only one may live at a time.
class SaveAtExit {
public:
    explicit SaveAtExit(std::function<void()> save);
    ~SaveAtExit();  // disarms: an orderly end saves on its own way
    SaveAtExit(const SaveAtExit&) = delete;
    SaveAtExit& operator=(const SaveAtExit&) = delete;
};

}  // namespace zazirev

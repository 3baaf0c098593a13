#include "engine/platform/MainLoop.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace eng::platform {

#if defined(__EMSCRIPTEN__)

namespace {
bool (*gFrame)(void*) = nullptr;
void* gUser = nullptr;

void OneFrame() {
    if (!gFrame(gUser)) emscripten_cancel_main_loop();
}
}  // namespace

void RunMainLoop(bool (*frame)(void*), void* user) {
    gFrame = frame;
    gUser = user;
    // 0: the browser's animation frame sets the pace (the display's rate; none while hidden).
    emscripten_set_main_loop(OneFrame, 0, 0);
}

#else

void RunMainLoop(bool (*frame)(void*), void* user) {
    while (frame(user)) {
    }
}

#endif

}  // namespace eng::platform

#pragma once
// Who drives the frames. A desktop or a phone calls the frame function in a loop of its own; a
// page may not block, so the browser calls it once per animation frame and the loop returns at
// once. Either way the frame function is the same.
namespace eng::platform {

// Runs `frame(user)` until it returns false. On the web this returns before the first frame
// (the page's animation frames drive it); a false return then stops the animation frames.
void RunMainLoop(bool (*frame)(void*), void* user);
// Whether RunMainLoop returns before the game has ended.
constexpr bool kMainLoopReturnsAtOnce =
#if defined(__EMSCRIPTEN__)
    true;
#else
    false;
#endif

}  // namespace eng::platform

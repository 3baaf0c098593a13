/*
 * Turns queued platform events into the state of one pointer for each frame. Push and PushBack
 * only record; Sample takes events up to the first press or release, leaves the rest for later
 * frames and works out the phase and movement. The getters read what the last Sample left, so they
 * give the same answers for the whole frame. All of it lives in g, which has no lock, so pushing
 * and sampling must not overlap.
 */
#include "engine/input/Input.h"

namespace eng {

namespace {
struct State {
    std::deque<PointerEvent> queue;
    int backQueued = 0;
    bool back = false;
    bool down = false;
    int64_t finger = 0;    // the finger that is down
    bool present = false;  // a touch is reported this frame
    Touch touch;
    Vec2 pointer;
    // The pointer at the end of the previous Sample, from which deltaPosition is measured.
    Vec2 lastSampled;
};
State g;
}  // namespace

void Input::Reset() { g = State{}; }
void Input::Push(PointerEvent e) { g.queue.push_back(e); }
void Input::PushBack() { ++g.backQueued; }
size_t Input::pending() { return g.queue.size(); }

void Input::Sample() {
    // One back press is used up per frame, so two that arrive together are reported in two
    // successive frames.
    g.back = g.backQueued > 0;
    if (g.backQueued > 0) --g.backQueued;

    bool changed = false;
    bool moved = false;
    bool hold = false;
    // With Down, Move, Up queued, the first frame takes Down (Began), the second takes Move and
    // holds at Up (Moved), and the third takes Up (Ended).
    while (!g.queue.empty() && !changed && !hold) {
        PointerEvent e = g.queue.front();
        // While one finger is down, the others are not the pointer.
        if (g.down && e.finger != g.finger) {
            g.queue.pop_front();
            continue;
        }
        switch (e.kind) {
            case PointerEvent::Kind::Move:
                g.pointer = e.position;
                // Movement with nothing pressed still updates the pointer but is not a drag, so it
                // never delays a release.
                moved = moved || g.down;
                g.queue.pop_front();
                break;
            case PointerEvent::Kind::Down:
                if (g.down) {
                    g.queue.pop_front();
                    break;
                }  // a second press without release
                g.pointer = e.position;
                g.down = true;
                g.finger = e.finger;
                g.touch.fingerId = static_cast<int>(e.finger);
                g.touch.phase = TouchPhase::Began;
                changed = true;
                g.queue.pop_front();
                break;
            case PointerEvent::Kind::Up:
            case PointerEvent::Kind::Cancel:
                // A drag that ends within one frame still gets its Moved frame first: the knife
                // cuts on moves, and a quick flick must not lose its stroke.
                if (moved && g.down) {
                    // The release stays at the front of the queue. The next Sample starts with
                    // moved false and takes it first.
                    hold = true;
                    break;
                }
                g.queue.pop_front();
                if (!g.down) break;
                g.pointer = e.position;
                g.down = false;
                g.touch.phase = e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                changed = true;
                break;
        }
    }
    if (changed) {
        g.present = true;
        // A press has no movement, otherwise the jump from the last known position to the new
        // touch would look like a drag.
        g.touch.deltaPosition = g.touch.phase == TouchPhase::Began ? Vec2{} : g.pointer - g.lastSampled;
    } else if (g.down) {
        g.present = true;
        g.touch.deltaPosition = g.pointer - g.lastSampled;
        g.touch.phase = (g.pointer == g.lastSampled) ? TouchPhase::Stationary : TouchPhase::Moved;
    } else {
        g.present = false;
        g.touch.deltaPosition = {};
    }
    g.touch.position = g.pointer;
    g.lastSampled = g.pointer;
}

int Input::touchCount() { return g.present ? 1 : 0; }
const Touch& Input::GetTouch(int) { return g.touch; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && g.present && g.touch.phase == TouchPhase::Began; }
// Already false in the frame that reports Ended, because the release clears down first.
bool Input::GetMouseButton(int button) { return button == 0 && g.down; }
bool Input::GetMouseButtonUp(int button) {
    // The phase stays Ended after the finger lifts; present is what limits the report to one
    // frame.
    return button == 0 && g.present && (g.touch.phase == TouchPhase::Ended || g.touch.phase == TouchPhase::Canceled);
}
Vec2 Input::mousePosition() { return g.pointer; }
bool Input::backPressed() { return g.back; }
bool Input::pointerDown() { return g.down; }

}  // namespace eng

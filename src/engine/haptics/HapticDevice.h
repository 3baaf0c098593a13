#pragma once
// Internal: what the facility drives. The desktop's is a game controller's rumble motors.
namespace eng {

class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    virtual bool CanRumble() const = 0;
    // low: the heavy (low-frequency) motor, high: the light one, both 0..1. Replaces whatever
    // rumbles now; ms 0 stops.
    virtual bool Rumble(float low, float high, int ms) = 0;
};

// The device in use (null: none) and the pattern clock, set and driven by the haptics system.
void SetHapticDevice(HapticDevice* device);
void PumpHapticPatterns(double now);

}  // namespace eng

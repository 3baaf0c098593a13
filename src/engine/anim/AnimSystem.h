#pragma once
// Drives animators and tweens once per frame, after Update and the sequences and before
// LateUpdate: animators first (in the order they were enabled), then tweens (in start order).
namespace eng {

class Engine;

void InstallAnim(Engine& engine);

}  // namespace eng

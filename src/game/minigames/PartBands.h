#pragma once
// The bands that hold a part of an align or jigsaw puzzle: its direct children tagged as bands.
// A part is free once none of them is left whole.
namespace eng {
class SceneObject;
}

namespace twang {

// Whole (active) band children of `part`; other children are not bands and do not count.
int UncutBands(const eng::SceneObject* part);

}  // namespace twang

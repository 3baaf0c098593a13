/*
 * Reads the knife catalogue from JSON and checks that list position, id and rig child agree.
 * Records are filled first, while the check is queued as a fix-up because models are still
 * unresolved references at that point. An empty list passes, since every rule is per record.
 */
#include "game/shared/KnifeSlot.h"

#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"

namespace twang {

void KnifeSlot::Describe(eng::Describer& d) {
    d.field("knifeName", knifeName);
    d.field("haptic", haptic);
    d.field("knifeType", knifeType);
    d.field("shopIcon", shopIcon);
    d.field("knife", knife);
    d.field("id", id);
    d.field("coins", coins);
    d.field("knifeParticle", knifeParticle);
    d.field("knifeHitSize", knifeHitSize);
    d.field("knifeCutIntensity", knifeCutIntensity);
    d.field("animation", animation);
    d.field("hitParticle", hitParticle);
    d.field("hitSound", hitSound);
    d.field("currencyType", currencyType);
    d.field("knifeDescription", knifeDescription);
    d.field("knifePower", knifePower);
    d.field("UnlockLevel", UnlockLevel);
}

}  // namespace twang

namespace eng {

void FieldCodec<std::vector<twang::KnifeSlot>>::Read(const Json& j, std::vector<twang::KnifeSlot>& out,
                                                     LoadContext& ctx, const std::string& path) {
    if (!j.is_array()) ctx.Fail(path, "expected a list, found " + JsonKindName(j));
    // Clearing first makes the resize build fresh records, so no value from an earlier read
    // survives.
    out.clear();
    out.resize(j.size());  // sized once: the reference fix-ups keep pointers into it
    for (size_t i = 0; i < j.size(); ++i)
        FieldCodec<twang::KnifeSlot>::Read(j[i], out[i], ctx, path + "[" + std::to_string(i) + "]");
    // Runs after the records' own reference fix-ups, which were queued first.
    auto* list = &out;
    // The path is copied, but the list and the context are not: both must stay alive and in place
    // until the fix-ups run.
    ctx.fixups.push_back([list, path, &ctx] {
        for (size_t i = 0; i < list->size(); ++i) {
            const twang::KnifeSlot& k = (*list)[i];
            std::string at = path + "[" + std::to_string(i) + "]";
            // The third record, at index 2, must carry id 2.
            if (k.id != static_cast<int>(i))
                ctx.Fail(at + ".id",
                         "is " + std::to_string(k.id) + " but the knife stands at position " + std::to_string(i));
            // Must precede the sibling check, which dereferences the model.
            if (!k.knife) ctx.Fail(at + ".knife", "every knife needs its model under the cutter rig");
            // The index counts all children of the rig, so an extra object placed first would make
            // knife 0 child 1 and fail.
            if (k.knife->transform.GetSiblingIndex() != static_cast<int>(i))
                ctx.Fail(at + ".knife",
                         "\"" + k.knife->name + "\" is child " + std::to_string(k.knife->transform.GetSiblingIndex()) +
                             " of the rig; knife " + std::to_string(i) + " must be child " + std::to_string(i));
            if (k.knifeCutIntensity < 1) ctx.Fail(at + ".knifeCutIntensity", "must be at least 1");
        }
    });
}

}  // namespace eng

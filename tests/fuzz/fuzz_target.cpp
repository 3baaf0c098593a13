// libFuzzer entry: TWANG_FUZZ_TARGET names the reader (content, replay or remote).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/corpus/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_inputs::TWANG_FUZZ_TARGET(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

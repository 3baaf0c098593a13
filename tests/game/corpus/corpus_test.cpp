// Every input that ever crashed or hung one of the readers of outside JSON, run again through
// the same entry points as the fuzz targets. Passing means: no crash, no hang, and the input is
// refused (each of these is bad).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/corpus/FuzzInputs.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const char* target) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(fs::path(TWANG_TEST_DATA) / "fuzz" / target))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Target {
    const char* name;
    bool (*feed)(std::string_view);
};

class RegressionCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(RegressionCorpus, EveryInputIsRefusedWithoutACrashOrAHang) {
    auto inputs = Inputs(GetParam().name);
    ASSERT_FALSE(inputs.empty()) << "no corpus for " << GetParam().name;
    for (const fs::path& p : inputs) {
        SCOPED_TRACE(p.filename().string());
        EXPECT_FALSE(GetParam().feed(Read(p))) << "a bad input was taken";
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, RegressionCorpus,
                         ::testing::Values(Target{"content", fuzz_inputs::Content},
                                           Target{"replay", fuzz_inputs::Replay},
                                           Target{"remote", fuzz_inputs::Remote}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

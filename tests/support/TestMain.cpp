#include <gtest/gtest.h>

#include "engine/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {
// Mesa unloads its software driver when the last GL context goes, before the leak checker runs;
// the driver's own lifetime allocations then show as leaks from "<unknown module>", which no
// suppression can name. Pinned in memory, they are reported with the driver's file name and
// tests/support/lsan.supp matches them. Every Mesa driver name is the same file on Debian.
void PinMesaDriver() {
    for (const char* dir :
         {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri", "/usr/lib64/dri", "/usr/lib/dri"}) {
        std::string file = std::string(dir) + "/swrast_dri.so";
        if (dlopen(file.c_str(), RTLD_NOW | RTLD_NODELETE)) return;
    }
}
}  // namespace
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    PinMesaDriver();
#endif
    // Keep test output readable: errors still show, routine lines do not.
    eng::log::SetLevel("error");
    return RUN_ALL_TESTS();
}

#include "engine/platform/Device.h"

#include <SDL.h>
#include <unistd.h>

#include <climits>

#include "engine/platform/Files.h"

namespace eng {

namespace {

// The first line of a small system file, trimmed; empty when it is not there.
std::string FirstLine(const char* path) {
    std::string line;
    if (!platform::ReadFile(path, line)) return {};
    line = line.substr(0, line.find('\n'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
    return line;
}

}  // namespace

DeviceIdentity DetectDevice() {
    DeviceIdentity d;
    // A desktop's firmware names its maker and product, as a phone's build names its
    // manufacturer and model.
    std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
    std::string product = FirstLine("/sys/class/dmi/id/product_name");
    if (!vendor.empty() && !product.empty())
        d.model = vendor + " " + product;
    else
        d.model = !product.empty() ? product : vendor;
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0) d.name = host;
    // Where the system tells neither, the platform's own name stands for both.
    if (d.model.empty()) d.model = SDL_GetPlatform();
    if (d.name.empty()) d.name = SDL_GetPlatform();
    return d;
}

}  // namespace eng

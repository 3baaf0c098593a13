#pragma once
// What the platform says the device is: its model ("samsung SM-G970F" on a phone, the maker and
// product of a desktop's board) and its name (the name its owner gave it: the host name on a
// desktop). Read once at start into Application::deviceModel and deviceName.
#include <string>

namespace eng {

struct DeviceIdentity {
    std::string model;
    std::string name;
};

DeviceIdentity DetectDevice();

}  // namespace eng

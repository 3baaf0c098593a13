#pragma once
// Folders as a hostile system leaves them, for as long as the object lives. Mounts are made in a
// mount namespace of the calling thread's own (a program it forks sees them as well), private,
// so nothing reaches the system's mount table. ok() is false where they cannot be had, and `why`
// says so for the skip message.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

inline bool PrivateMounts(std::string& why) {
    if (unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) return true;
    why = std::string("no mount namespace: ") + std::strerror(errno);
    return false;
}

// A folder that takes no writes, in a way root respects too: root ignores permissions, so for
// root the folder becomes a read-only bind mount over itself; anyone else gets the folder and its
// files without write permission.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& dir) : dir_(dir) {
        namespace fs = std::filesystem;
        if (geteuid() == 0) {
            if (!PrivateMounts(why)) return;
            if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                why = std::string("no bind mount: ") + std::strerror(errno);
                return;
            }
            mounted_ = true;
            if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
                why = std::string("no read-only remount: ") + std::strerror(errno);
                return;
            }
        } else {
            std::error_code ec;
            for (auto& e : fs::directory_iterator(dir, ec)) {
                fs::permissions(e.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove, ec);
                changed_.push_back(e.path());
            }
            fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove, ec);
            changed_.push_back(dir);
        }
        ok_ = true;
    }
    ~ReadOnlyFolder() {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
        std::error_code ec;
        for (auto& p : changed_)
            std::filesystem::permissions(p, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                         ec);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok() const { return ok_; }
    std::string why;

private:
    std::filesystem::path dir_;
    bool ok_ = false;
    bool mounted_ = false;
    std::vector<std::filesystem::path> changed_;
};

// Folders that show empty: an empty file system over each (root only).
class HiddenFolders {
public:
    explicit HiddenFolders(const std::vector<std::filesystem::path>& dirs) {
        if (geteuid() != 0) {
            why = "hiding folders needs root's mount namespace";
            return;
        }
        if (!PrivateMounts(why)) return;
        for (const auto& dir : dirs) {
            std::error_code ec;
            if (!std::filesystem::is_directory(dir, ec)) continue;
            if (mount("none", dir.c_str(), "tmpfs", 0, nullptr) != 0) {
                why = "no empty file system over " + dir.string() + ": " + std::strerror(errno);
                return;
            }
            mounted_.push_back(dir);
        }
        ok_ = true;
    }
    ~HiddenFolders() {
        for (auto it = mounted_.rbegin(); it != mounted_.rend(); ++it) umount2(it->c_str(), MNT_DETACH);
    }
    HiddenFolders(const HiddenFolders&) = delete;
    HiddenFolders& operator=(const HiddenFolders&) = delete;

    bool ok() const { return ok_; }
    std::string why;

private:
    bool ok_ = false;
    std::vector<std::filesystem::path> mounted_;
};

}  // namespace testing_support

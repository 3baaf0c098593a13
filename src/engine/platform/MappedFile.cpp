/*
 * Gives read-only access to a file's bytes, by mmap where the system has it and else by a copy in
 * memory. Open tries the mapping first and falls back to ReadFile, and the destructor unmaps only
 * what was mapped.
 */
#include "engine/platform/MappedFile.h"

#include "engine/platform/Files.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define ENG_HAS_MMAP 1
#endif

namespace eng {

std::unique_ptr<MappedFile> MappedFile::Open(const std::filesystem::path& file) {
    std::unique_ptr<MappedFile> m(new MappedFile());
#ifdef ENG_HAS_MMAP
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        void* at = MAP_FAILED;
        // mmap refuses a length of zero, so an empty file keeps MAP_FAILED, falls through to
        // ReadFile and comes back as null there.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
            at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);  // the mapping keeps the file
        if (at != MAP_FAILED) {
            m->data_ = static_cast<const unsigned char*>(at);
            m->size_ = static_cast<size_t>(st.st_size);
            m->mapped_ = true;
            return m;
        }
    }
#endif
    // A package's files or a page's preloaded ones: read whole through the platform.
    std::vector<uint8_t> bytes;
    if (!platform::ReadFile(file, bytes) || bytes.empty()) return nullptr;
    m->copy_.assign(bytes.begin(), bytes.end());
    m->data_ = m->copy_.data();
    m->size_ = m->copy_.size();
    return m;
}

MappedFile::~MappedFile() {
#ifdef ENG_HAS_MMAP
    // Without a mapping, data_ points into copy_, which frees itself.
    if (mapped_) ::munmap(const_cast<unsigned char*>(data_), size_);
#endif
}

}  // namespace eng

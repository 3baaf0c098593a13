#pragma once
// A read-only file mapped into memory: its pages are read from disk as they are touched and
// may be dropped again by the system, so a large file of which little is read (a font with tens
// of thousands of glyphs) costs only the pages used. Where mapping is not possible the file is
// read whole instead (through ReadFile, so a package's fonts load too), with the same interface.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

namespace eng {

class MappedFile {
public:
    // Null when the file cannot be opened or is empty.
    static std::unique_ptr<MappedFile> Open(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }
    bool mapped() const { return mapped_; }

private:
    MappedFile() = default;
    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
    std::vector<unsigned char> copy_;  // the fallback when the file could not be mapped
};

}  // namespace eng

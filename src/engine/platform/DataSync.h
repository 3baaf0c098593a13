#pragma once
// The data folder's writes reaching lasting storage. On a desktop or a phone a committed write
// is on disk when it returns. A page's file system lives in memory: there the data folder is a
// mount of the browser's own store (IndexedDB), loaded before the game starts and copied back at
// the end of every frame that wrote, so a commit is kept within a frame or two (long before the
// next level starts) and closing the tab loses nothing that was committed.
#include <filesystem>

namespace eng::platform {

// How the store journals its commits. WAL needs shared memory between processes, which a page's
// file system has not; there each commit rewrites the file through a rollback journal instead.
#if defined(__EMSCRIPTEN__)
constexpr const char* kStoreJournal = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=NORMAL;";
#else
constexpr const char* kStoreJournal = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
#endif

// Makes `folder` the lasting data folder and calls `ready` once what it held is readable. On the
// web this waits for the browser's store (the call returns at once and `ready` comes later);
// elsewhere `ready` runs before the call returns.
void OpenDataFolder(const std::filesystem::path& folder, void (*ready)(void*), void* user);
// The store calls this for every write it commits.
void NoteDataWritten();
// End of every frame (cheap when nothing was written) and when the app goes to the background.
void PersistData();
// Nothing committed is waiting to reach lasting storage.
bool DataPersisted();

}  // namespace eng::platform

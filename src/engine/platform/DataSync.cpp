/*
 * Tracks whether committed writes still have to reach lasting storage. NoteDataWritten raises a
 * flag, and PersistData lowers it and, on the web, starts a copy from memory to the browser's
 * store. OpenDataFolder has to come first there, as it mounts the folder and creates the state the
 * copies share.
 */
#include "engine/platform/DataSync.h"

#include <system_error>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace eng::platform {

namespace {
bool gDirty = false;
void (*gReady)(void*) = nullptr;
void* gReadyUser = nullptr;
}  // namespace

#if defined(__EMSCRIPTEN__)

extern "C" EMSCRIPTEN_KEEPALIVE void twang_data_ready() {
    // Cleared before the call, so it runs once per open and may itself open a folder again.
    if (auto ready = gReady) {
        gReady = nullptr;
        ready(gReadyUser);
    }
}

// One copy at a time: writes that come while one runs are taken by the next.
EM_JS(void, twang_fs_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    while (path.length > 1 && path.charAt(path.length - 1) == "/") path = path.slice(0, -1);
    var parts = path.split("/");
    var at = "";
    for (var i = 1; i < parts.length; ++i) {
        // Parents come first: "/a/b" makes "/a", then "/a/b".
        at += "/" + parts[i];
        try {
            FS.mkdir(at);
        } catch (e) { /* already there */
        }
    }
    FS.mount(IDBFS, {}, path);
    Module.twangData = {busy : false, again : false, copies : 0};
    FS.syncfs(
        true, function(err) {
            // A failed read is only logged; the game still gets its ready call.
            if (err) console.error("twang: the saved progress could not be read: " + err);
            _twang_data_ready();
        });
});

EM_JS(void, twang_fs_persist, (), {
    var d = Module.twangData;
    if (!d) return;
    if (d.busy) {
        // However many calls come during a copy, they add up to one further copy.
        d.again = true;
        return;
    }
    d.busy = true;
    var copy = function() {
        FS.syncfs(
            false, function(err) {
                if (err)
                    console.error("twang: progress could not be copied to the browser store: " + err);
                else
                    d.copies++;
                // Busy stays set across the repeat, so the store doesn't look idle between the
                // two.
                if (d.again) {
                    d.again = false;
                    copy();
                    return;
                }
                d.busy = false;
            });
    };
    copy();
});

EM_JS(int, twang_fs_idle, (), {
    var d = Module.twangData;
    return d && !d.busy ? 1 : 0;
});

void OpenDataFolder(const std::filesystem::path& folder, void (*ready)(void*), void* user) {
    gReady = ready;
    gReadyUser = user;
    twang_fs_mount(folder.string().c_str());
}

void PersistData() {
    if (!gDirty) return;
    gDirty = false;
    twang_fs_persist();
}

// Both halves are needed: the flag covers writes not yet handed over, the idle check a copy still
// running.
bool DataPersisted() { return !gDirty && twang_fs_idle() != 0; }

#else

void OpenDataFolder(const std::filesystem::path& folder, void (*ready)(void*), void* user) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    (void)gReady;
    (void)gReadyUser;
    ready(user);
}

void PersistData() { gDirty = false; }
bool DataPersisted() { return !gDirty; }

#endif

void NoteDataWritten() { gDirty = true; }

}  // namespace eng::platform

// Preloaded into a build of the game whose game objects carry entry and exit hooks
// (-finstrument-functions-after-inlining): records every entry and exit with its call site and
// writes them, after the program's load address, to $TRACE_OUT when the program ends.
#define _GNU_SOURCE
#include <link.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

typedef struct {
    uint64_t kind;  // 1 entry, 2 exit
    uint64_t fn;
    uint64_t site;
} Event;

static Event* events;
static size_t count, capacity;
static int growing;

__attribute__((no_instrument_function)) static void record(uint64_t kind, void* fn, void* site) {
    if (growing) return;
    if (count == capacity) {
        growing = 1;
        capacity = capacity ? capacity * 2 : (1u << 20);
        events = realloc(events, capacity * sizeof(Event));
        growing = 0;
        if (!events) abort();
    }
    events[count++] = (Event){kind, (uint64_t)fn, (uint64_t)site};
}

__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* fn, void* site) { record(1, fn, site); }
__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void* fn, void* site) { record(2, fn, site); }

__attribute__((no_instrument_function, destructor)) static void write_trace(void) {
    const char* out = getenv("TRACE_OUT");
    if (!out) return;
    FILE* f = fopen(out, "wb");
    if (!f) return;
    // The first entry of the link map is the program itself; its load bias turns the recorded
    // addresses back into the executable's.
    extern struct r_debug _r_debug;
    uint64_t base = _r_debug.r_map ? (uint64_t)_r_debug.r_map->l_addr : 0;
    fwrite(&base, sizeof base, 1, f);
    fwrite(events, sizeof(Event), count, f);
    fclose(f);
}

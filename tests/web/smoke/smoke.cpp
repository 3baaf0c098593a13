// Proves the web build's libraries in a browser: a GL ES 3 window through SDL2, a Bullet world,
// an SQLite database, the SDL_mixer device with a WAV clip, and the header-only libraries, all
// compiled with the same targets the engine links. The page asks twang_smoke_report() for a JSON
// record of what worked; the browser harness checks it.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <btBulletDynamicsCommon.h>
#include <emscripten.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

nlohmann::json report = nlohmann::json::object();
std::string reportText;
SDL_Window* window = nullptr;
int frames = 0;

// GL: an ES 3.0 context on the canvas, cleared to a known colour and read back.
void checkGl() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        report["sdl_error"] = SDL_GetError();
        return;
    }
    report["sdl_version"] = fmt::format("{}.{}.{}", SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 390, 844,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        report["window_error"] = SDL_GetError();
        return;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        report["gl_error"] = SDL_GetError();
        return;
    }
    report["gl_version"] = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    report["glsl_version"] = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    report["gl_renderer"] = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    report["drawable"] = {w, h};
    glViewport(0, 0, w, h);
    glClearColor(0.2f, 0.6f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::uint8_t pixel[4] = {};
    glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    report["clear_pixel"] = {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// Bullet: a sphere dropped on a static plane comes to rest on it.
void checkBullet() {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
    btDefaultMotionState groundMotion;
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, &groundMotion, &groundShape));
    world.addRigidBody(&ground);

    btSphereShape ballShape(0.5f);
    btVector3 inertia;
    ballShape.calculateLocalInertia(1.0f, inertia);
    btDefaultMotionState ballMotion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
    btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1.0f, &ballMotion, &ballShape, inertia));
    world.addRigidBody(&ball);

    for (int i = 0; i < 240; ++i) world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
    report["bullet_ball_y"] = ball.getCenterOfMassPosition().getY();
    report["bullet_real_size"] = static_cast<int>(sizeof(btScalar));
    world.removeRigidBody(&ball);
    world.removeRigidBody(&ground);
}

// SQLite: a file database in the in-memory file system, in the journal mode the preference store
// uses, written and read back.
void checkSqlite() {
    report["sqlite_version"] = sqlite3_libversion();
    report["sqlite_threadsafe"] = sqlite3_threadsafe();
    sqlite3* db = nullptr;
    if (sqlite3_open("/tmp/smoke.sqlite3", &db) != SQLITE_OK) {
        report["sqlite_error"] = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        report["sqlite_journal_mode"] = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    char* error = nullptr;
    if (sqlite3_exec(db,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"
                     "INSERT INTO prefs VALUES('coins', 42);",
                     nullptr, nullptr, &error) != SQLITE_OK) {
        report["sqlite_error"] = error ? error : "exec failed";
        sqlite3_free(error);
    } else if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key='coins'", -1, &stmt, nullptr) == SQLITE_OK) {
        if (sqlite3_step(stmt) == SQLITE_ROW) report["sqlite_read_back"] = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

// A mono 16-bit WAV of a short tone, in memory: what the game hands the mixer.
std::vector<std::uint8_t> makeWav() {
    const int rate = 22050, samples = rate / 10;
    std::vector<std::uint8_t> wav(44 + samples * 2);
    auto put32 = [&](int at, std::uint32_t v) { std::memcpy(&wav[at], &v, 4); };
    auto put16 = [&](int at, std::uint16_t v) { std::memcpy(&wav[at], &v, 2); };
    std::memcpy(&wav[0], "RIFF", 4);
    put32(4, static_cast<std::uint32_t>(wav.size() - 8));
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, samples * 2);
    for (int i = 0; i < samples; ++i) put16(44 + i * 2, static_cast<std::uint16_t>((i % 50 < 25) ? 3000 : -3000));
    return wav;
}

// SDL_mixer: the audio device opens and a WAV clip decodes and plays.
void checkMixer() {
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        report["mixer_error"] = Mix_GetError();
        return;
    }
    report["mixer_open"] = true;
    std::vector<std::uint8_t> wav = makeWav();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        report["mixer_error"] = Mix_GetError();
        return;
    }
    report["mixer_wav_bytes"] = chunk->alen;
    report["mixer_play_channel"] = Mix_PlayChannel(-1, chunk, 0);
}

// stb: a PNG written to memory decodes back to the same size.
void checkStb() {
    std::vector<std::uint8_t> rgb(8 * 4 * 3, 200);
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            auto* bytes = static_cast<std::uint8_t*>(data);
            static_cast<std::vector<std::uint8_t>*>(out)->insert(static_cast<std::vector<std::uint8_t>*>(out)->end(),
                                                                 bytes, bytes + size);
        },
        &png, 8, 4, 3, rgb.data(), 8 * 3);
    int w = 0, h = 0, n = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> image(
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 0), stbi_image_free);
    report["stb_png_size"] = {w, h};
}

// Exceptions are compiled in (-fexceptions): a JSON parse error is caught, not an abort.
void checkExceptions() {
    try {
        (void)nlohmann::json::parse("{ not json");
        report["exceptions"] = false;
    } catch (const nlohmann::json::parse_error&) {
        report["exceptions"] = true;
    }
}

// Each animation frame clears the canvas again, so the screenshot shows the colour too.
void frame() {
    ++frames;
    glClearColor(0.2f, 0.6f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* twang_smoke_report() {
    report["frames"] = frames;
    reportText = report.dump();
    return reportText.c_str();
}

int main() {
    spdlog::info("smoke: starting ({})", fmt::format("fmt {}", FMT_VERSION));
    checkGl();
    checkBullet();
    checkSqlite();
    checkMixer();
    checkStb();
    checkExceptions();
    report["ready"] = true;
    spdlog::info("smoke: {}", report.dump());
    // The browser drives the frames; main returns to it and the loop keeps the program alive.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}

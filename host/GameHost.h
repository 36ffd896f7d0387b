#pragma once
// The host's start-up, run and end, as the program runs them; tests run the same steps
// in-process.
//
// start: the files the game needs (the plug-in, its export, the machine archive, both colour
// trees' palette and common library) are checked, each missing one named on stderr (and in a
// box when windowed), and so is an archive without every machine's whole record; the application
// object is made; a game already running is asked to come forward instead; the player file is read
// (a damaged one is set aside and said so in a box); the process seed is set; the game is made.
// run: the message loop, then the end: the game object is deleted only while its main window still
// exists (the library deletes a window object whose window is destroyed), then the application, the
// players (written a last time) and, last, the plug-in.
//
// The exit code is 0 only when the game ended through its own end (its close), 1 otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlayerDatabase;
class RuntimeObject;
class zApp;
class zModule;
class zWindow;
struct SYSTEM_INFO_STRUCT;

class GameHost {
public:
    static constexpr const char* kPluginFile = "Slot.so";
    static constexpr const char* kEntryName = "CreateRuntimeObject";
    static constexpr const char* kAppName = "Tavrin Slots";

    struct Options {
        std::string folder;    // the program's own folder: plug-in, libraries and data tree
        bool windowed = false; // problems are also shown in a box
        bool haveSeed = false; // the seed replaces the clock for the game's generator
        std::uint32_t seed = 0;
        std::string playerFile; // empty: the player file's usual place
    };

    explicit GameHost(Options options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // The files under folder that a start needs and that are missing, as paths under it.
    static std::vector<std::string> missingFiles(const std::string& folder);

    // Everything before the loop: -1 when the game runs, otherwise the exit code (1 when it
    // cannot start, 0 when a running game was asked to come forward).
    int start();
    // The loop and the end; the exit code.
    int run();
    // The end without the loop (the loop has run elsewhere); the exit code.
    int finish();

    zApp* app() const { return app_.get(); }
    PlayerDatabase* players() const { return players_.get(); }
    RuntimeObject* game() const { return game_; }
    // The game's main window while it exists; null once it is gone.
    zWindow* mainWindow() const;

private:
    void report(const std::string& text);

    Options options_;
    std::unique_ptr<zModule> plugin_;
    std::unique_ptr<zApp> app_;
    std::unique_ptr<PlayerDatabase> players_;
    RuntimeObject* game_ = nullptr;
    zWindow* window_ = nullptr;
    SYSTEM_INFO_STRUCT* handle_ = nullptr;
    bool finished_ = false;
};

#pragma once
// A machine for the main window's tests: its start succeeds or fails as the test says, and it
// records the commands the window hands it instead of playing them.
#include <vector>

#include "PufrMachines.h"

class ScriptedMachine : public PUFR2CM {
public:
    ScriptedMachine(zSlotMainWnd* w, bool starts) : PUFR2CM(w), starts_(starts) {}
    bool StartMachine() override {
        started = true;
        return starts_;
    }
    bool HandleCommand(int id, unsigned long w, long l) override {
        commands.push_back({id, static_cast<long>(w), l});
        return true;
    }
    struct Command {
        int id;
        long w;
        long l;
    };
    std::vector<Command> commands;
    bool started = false;

private:
    bool starts_;
};

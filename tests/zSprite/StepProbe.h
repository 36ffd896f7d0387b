#pragma once
// A step for the sequence tests: it records what it hears in a shared log, and can wait,
// run in the background under an id, and act when entered or told of an event.
#include <functional>
#include <string>
#include <vector>

#include "zAnimStep.h"
#include "zSequence.h"

struct StepProbe : zAnimStep {
    StepProbe(std::vector<std::string>& log, std::string name, bool goOn = true, int id = 0)
        : log(log), name(std::move(name)), goOn(goOn), id(id) {}
    ~StepProbe() override {
        if (deleted)
            ++*deleted;
    }
    bool entered(zSequence* s) override {
        log.push_back(name);
        sequence = s;
        if (id != 0)
            s->addInUse();
        if (onEnter)
            onEnter(s);
        return goOn;
    }
    void event(zSequence* s, Events e) override {
        log.push_back(name + " " + std::to_string(static_cast<int>(e)));
        if (onEvent)
            onEvent(s, e);
    }
    zString getLabel() override { return zString(name.c_str()); }
    int getId() override { return id; }
    // Goes on from a callback, as a timer or an animator would.
    void finish() { next(sequence); }

    std::vector<std::string>& log;
    std::string name;
    bool goOn;
    int id;
    zSequence* sequence = nullptr;
    int* deleted = nullptr;
    std::function<void(zSequence*)> onEnter;
    std::function<void(zSequence*, Events)> onEvent;
};

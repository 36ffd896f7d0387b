#pragma once
// Points the registry's two roots (TAVRIN_CONFIG_DIR) at a temporary folder for as long as the
// object lives, and puts the previous setting back afterwards.
#include <cstdlib>
#include <optional>
#include <string>

#include "TempDir.h"

class ConfigDir {
public:
    ConfigDir() {
        if (const char* old = std::getenv("TAVRIN_CONFIG_DIR"))
            previous_ = old;
        ::setenv("TAVRIN_CONFIG_DIR", dir_.path().c_str(), 1);
    }
    ~ConfigDir() {
        if (previous_)
            ::setenv("TAVRIN_CONFIG_DIR", previous_->c_str(), 1);
        else
            ::unsetenv("TAVRIN_CONFIG_DIR");
    }
    ConfigDir(const ConfigDir&) = delete;
    ConfigDir& operator=(const ConfigDir&) = delete;

    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::optional<std::string> previous_;
};

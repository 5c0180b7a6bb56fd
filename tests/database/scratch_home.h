// Environment scopes and a scratch HOME folder for the database tests.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

// Sets an environment variable (null: unsets it) for one scope and puts the
// old value back.
class EnvScope {
  public:
    EnvScope(const char *name, const char *value) : name_(name) {
        const char *old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    EnvScope(const EnvScope &) = delete;
    EnvScope &operator=(const EnvScope &) = delete;

  private:
    std::string name_;
    bool had_ = false;
    std::string old_;
};

// A folder made by mkdtemp that HOME points at between enter and leave.
class TempHome {
  public:
    // Makes the folder from tmpl (ending in XXXXXX) and points HOME at it;
    // false when it cannot be made.
    bool enter(const char *tmpl) {
        std::vector<char> name(tmpl, tmpl + std::strlen(tmpl) + 1);
        if (mkdtemp(name.data()) == nullptr) return false;
        dir_ = name.data();
        home_ = std::make_unique<EnvScope>("HOME", dir_.c_str());
        return true;
    }
    // HOME back as it was and the folder removed with all it holds; the
    // error of the removal, if any.
    std::error_code leave() {
        home_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
        dir_.clear();
        return ec;
    }
    ~TempHome() { leave(); }
    const std::string &path() const { return dir_; }

  private:
    std::string dir_;
    std::unique_ptr<EnvScope> home_;
};

#pragma once
// Sets (or, with nullptr, unsets) an environment variable for one scope and restores it after.

#include <cstdlib>
#include <optional>
#include <string>

namespace gw::test {

class ScopedEnv {
public:
    ScopedEnv(const char* variable, const char* value) : name(variable)
    {
        if (const char* old = std::getenv(name)) previous = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ScopedEnv(const char* variable, const std::string& value) : ScopedEnv(variable, value.c_str()) {}
    ~ScopedEnv()
    {
        if (previous) ::setenv(name, previous->c_str(), 1);
        else ::unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

} // namespace gw::test

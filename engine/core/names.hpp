#pragma once
// Tags, method names and other strings from data are interned once at load,
// so hot paths compare small integers.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// An interned string. Equal texts give equal ids for the whole run.
class Name {
public:
    Name() = default;
    Name(std::string_view text);
    Name(const char* text) : Name(std::string_view(text)) {}
    Name(const std::string& text) : Name(std::string_view(text)) {}

    const std::string& str() const;
    uint32_t id() const { return id_; }
    bool empty() const { return id_ == 0; }
    bool operator==(const Name&) const = default;
    auto operator<=>(const Name&) const = default;

private:
    uint32_t id_ = 0;  // 0 is the empty text
};

}  // namespace engine

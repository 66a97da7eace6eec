#pragma once
// A read-only view of one value of a content file (JSON underneath), and the error every content
// reader raises. The JSON library stays behind this view so game code that declares its fields for
// loading never sees it.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace gw {

// A fault in content: the message names what was wrong; the loader adds the file and the entry.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ContentValue {
public:
    // `json` points at an nlohmann::json that must outlive the view.
    explicit ContentValue(const void* json) : value(json) {}

    bool IsNull() const;
    bool IsNumber() const;
    bool IsBool() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    // Each throws ContentError naming the expected kind and showing the value.
    double AsNumber() const;
    bool AsBool() const;
    std::string AsString() const;

    // Arrays.
    std::size_t Size() const;
    ContentValue operator[](std::size_t index) const;

    // Objects; At() throws when the key is absent.
    bool Has(const std::string& key) const;
    ContentValue At(const std::string& key) const;
    std::vector<std::string> Keys() const;

    // The value as compact text, cut short, for messages.
    std::string Describe() const;
    const void* Raw() const { return value; }

private:
    const void* value;
};

} // namespace gw

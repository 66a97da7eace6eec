/*
 * Answers questions about one JSON value through an untyped pointer, which J turns back into the
 * library's type. The readers check the kind first and throw ContentError on a mismatch, so the
 * library's own type errors do not reach the caller. Views made by indexing or At point into the
 * same JSON tree and copy nothing.
 */
#include "platform/loading/ContentValue.h"

#include <nlohmann/json.hpp>

namespace gw {

namespace {
const nlohmann::json& J(const void* p)
{
    return *static_cast<const nlohmann::json*>(p);
}

[[noreturn]] void Expected(const char* kind, const ContentValue& v)
{
    throw ContentError(std::string("expected ") + kind + ", got " + v.Describe());
}
} // namespace

bool ContentValue::IsNull() const { return J(value).is_null(); }
bool ContentValue::IsNumber() const { return J(value).is_number(); }
bool ContentValue::IsBool() const { return J(value).is_boolean(); }
bool ContentValue::IsString() const { return J(value).is_string(); }
bool ContentValue::IsArray() const { return J(value).is_array(); }
bool ContentValue::IsObject() const { return J(value).is_object(); }

double ContentValue::AsNumber() const
{
    if (!IsNumber()) Expected("a number", *this);
    // Integers are accepted too and come back as double.
    return J(value).get<double>();
}

bool ContentValue::AsBool() const
{
    if (!IsBool()) Expected("true or false", *this);
    return J(value).get<bool>();
}

std::string ContentValue::AsString() const
{
    if (!IsString()) Expected("a string", *this);
    return J(value).get<std::string>();
}

std::size_t ContentValue::Size() const
{
    if (!IsArray()) Expected("a list", *this);
    return J(value).size();
}

ContentValue ContentValue::operator[](std::size_t index) const
{
    // Size() throws first when this is not a list, so the index is only compared for real lists.
    if (index >= Size()) throw ContentError("list index " + std::to_string(index) + " out of range");
    return ContentValue(&J(value)[index]);
}

bool ContentValue::Has(const std::string& key) const
{
    // False for a value that is not an object, where At and Keys throw.
    return IsObject() && J(value).contains(key);
}

ContentValue ContentValue::At(const std::string& key) const
{
    if (!IsObject()) Expected("an object", *this);
    auto it = J(value).find(key);
    if (it == J(value).end()) throw ContentError("missing \"" + key + "\"");
    return ContentValue(&*it);
}

std::vector<std::string> ContentValue::Keys() const
{
    if (!IsObject()) Expected("an object", *this);
    std::vector<std::string> keys;
    // The library's default object type keeps its keys sorted, so they come in that order and not
    // in the file's.
    for (auto it = J(value).begin(); it != J(value).end(); ++it) keys.push_back(it.key());
    return keys;
}

std::string ContentValue::Describe() const
{
    std::string text = J(value).dump();
    constexpr std::size_t MaxLength = 60;
    // Counted in bytes: a longer text becomes 60 bytes and three dots.
    if (text.size() > MaxLength) text = text.substr(0, MaxLength) + "...";
    return text;
}

} // namespace gw

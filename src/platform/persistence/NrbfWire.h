#pragma once
// The building blocks of an [MS-NRBF] stream: record and type codes, little-endian integers and
// length-prefixed UTF-8 strings whose length is written 7 bits per byte, low bits first, with the
// high bit set on every byte but the last (1 to 5 bytes, at most 2^31 - 1).
//
// The reader works on a byte span it never copies. It checks every length against the bytes that
// are left and against a caller's limit before it looks at them, so nothing is ever allocated from
// a length read from the input. The first failure is kept with the offset where the field starts.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gw::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithMembersAndTypes = 5,
    MessageEnd = 11,
    BinaryLibrary = 12,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Int32 = 8,
};

// Names for messages; "unknown" for codes the format does not define.
const char* RecordTypeName(std::uint8_t code);
const char* BinaryTypeName(std::uint8_t code);
const char* PrimitiveTypeName(std::uint8_t code);

// The largest length a length prefix can carry.
inline constexpr std::uint32_t MaxStringBytes = 0x7FFFFFFF;

class Writer {
public:
    void Byte(std::uint8_t value) { bytes.push_back(value); }
    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Int32(std::int32_t value);
    // `length` must not exceed MaxStringBytes.
    void LengthPrefix(std::uint32_t length);
    void String(std::string_view utf8);

    const std::vector<std::uint8_t>& Bytes() const { return bytes; }
    std::vector<std::uint8_t> Take() { return std::move(bytes); }

private:
    std::vector<std::uint8_t> bytes;
};

struct Error {
    std::size_t offset = 0;   // where the offending field starts, in bytes from the stream's start
    std::string message;      // names the field and what was wrong with it
    // "at byte <offset>: <message>"
    std::string Describe() const;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> input) : bytes(input) {}

    // Each read names its field for the error message and returns false, reading nothing, once
    // any read has failed.
    bool Byte(const char* field, std::uint8_t& out);
    bool Int32(const char* field, std::int32_t& out);
    // A view into the input, valid as long as the input; longer than `maxBytes` is an error.
    bool String(const char* field, std::size_t maxBytes, std::string_view& out);

    // Records a failure at `at` (the first one wins) and returns false.
    bool Fail(std::size_t at, std::string message);
    // The 7-bit length of a string on its own; more than 5 bytes, a value over 2^31 - 1 or a
    // padded (not shortest) form is an error.
    bool LengthPrefix(const char* field, std::uint32_t& out);

    std::size_t Offset() const { return offset; }
    std::size_t Remaining() const { return bytes.size() - offset; }
    bool Failed() const { return failed; }
    const Error& GetError() const { return error; }

private:
    bool Need(const char* field, std::size_t count);

    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    bool failed = false;
    Error error;
};

// Whether `text` is well-formed UTF-8, as the format's strings are: no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// `text` quoted for a message, with bytes outside printable ASCII as \xNN, cut after `maxChars`.
std::string Quote(std::string_view text, std::size_t maxChars = 48);

} // namespace gw::nrbf

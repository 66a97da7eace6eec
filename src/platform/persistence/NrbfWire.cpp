/*
 * Encodes and decodes the primitive fields of the stream. The writer appends to a vector it owns;
 * the reader moves an offset over bytes it borrows. A failed read sticks: the first error is kept
 * and later reads return false, so callers can chain reads with && and look at the error once at
 * the end. The name tables and Quote turn raw codes and bytes into text for those errors.
 */
#include "platform/persistence/NrbfWire.h"

#include <cstdio>
#include <iterator>

#include "platform/core/Assert.h"

namespace gw::nrbf {

const char* RecordTypeName(std::uint8_t code)
{
    // The position in the table is the code, so entries cannot be reordered or dropped. It covers
    // 0 to 17; 21 and 22 are handled below, and 18 to 20 come out as "unknown".
    static const char* const names[] = {
        "SerializedStreamHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
        "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString",
        "BinaryArray", "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd",
        "BinaryLibrary", "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive",
        "ArraySingleObject", "ArraySingleString"};
    if (code < std::size(names)) return names[code];
    if (code == 21) return "MethodCall";
    if (code == 22) return "MethodReturn";
    return "unknown";
}

const char* BinaryTypeName(std::uint8_t code)
{
    static const char* const names[] = {"Primitive", "String", "Object", "SystemClass",
                                        "Class", "ObjectArray", "StringArray", "PrimitiveArray"};
    return code < std::size(names) ? names[code] : "unknown";
}

const char* PrimitiveTypeName(std::uint8_t code)
{
    // 4 is unused by the format.
    static const char* const names[] = {
        "unknown", "Boolean", "Byte", "Char", "unknown", "Decimal", "Double", "Int16", "Int32",
        "Int64", "SByte", "Single", "TimeSpan", "DateTime", "UInt16", "UInt32", "UInt64", "Null",
        "String"};
    return code < std::size(names) ? names[code] : "unknown";
}

void Writer::Int32(std::int32_t value)
{
    // Shifting the unsigned form gives negative numbers a fixed byte pattern: -1 becomes FF FF FF
    // FF, and 160 becomes A0 00 00 00.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(bits >> shift));
}

void Writer::LengthPrefix(std::uint32_t length)
{
    GW_ASSERT(length <= MaxStringBytes, "NRBF strings hold at most 2^31 - 1 bytes; split the text");
    // The cast keeps the low 8 bits, of which the top one is the "more follows" mark. 300 (0x12C)
    // gives AC, then 300 >> 7 = 2 gives 02. Lengths below 128, zero included, take one byte.
    while (length >= 0x80) {
        Byte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
}

void Writer::String(std::string_view utf8)
{
    LengthPrefix(static_cast<std::uint32_t>(utf8.size()));
    bytes.insert(bytes.end(), utf8.begin(), utf8.end());
}

std::string Error::Describe() const
{
    return "at byte " + std::to_string(offset) + ": " + message;
}

bool Reader::Fail(std::size_t at, std::string message)
{
    // Callers may add their own failure after a read has already failed; the earlier one lies
    // closer to the cause, so it stays.
    if (!failed) {
        failed = true;
        error = {at, std::move(message)};
    }
    return false;
}

// The gate in front of each access to the input: no byte is touched unless this returned true. It
// compares with what remains instead of adding to the offset, so a large count cannot wrap around.
bool Reader::Need(const char* field, std::size_t count)
{
    if (failed) return false;
    if (Remaining() >= count) return true;
    return Fail(offset, std::string("stream ends inside ") + field + ": it needs " +
                            std::to_string(count) + " bytes, " + std::to_string(Remaining()) +
                            " left");
}

bool Reader::Byte(const char* field, std::uint8_t& out)
{
    if (!Need(field, 1)) return false;
    out = bytes[offset++];
    return true;
}

bool Reader::Int32(const char* field, std::int32_t& out)
{
    // All four bytes are asked for at once, so a truncated integer leaves the offset where the
    // field starts.
    if (!Need(field, 4)) return false;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    offset += 4;
    out = static_cast<std::int32_t>(bits);
    return true;
}

bool Reader::LengthPrefix(const char* field, std::uint32_t& out)
{
    const std::size_t start = offset;
    std::uint32_t value = 0;
    for (int index = 0; index < 5; ++index) {
        std::uint8_t b = 0;
        if (!Need(field, 1)) return false;
        b = bytes[offset++];
        // Four bytes carry 28 bits, which leaves 3 of the 31 for the fifth, so 07 is its largest
        // value: FF FF FF FF 07 is 2^31 - 1. The same test catches a fifth byte that still has its
        // continuation bit set.
        if (index == 4 && b > 0x07) {
            return Fail(start, std::string("length prefix of ") + field +
                                   " runs past 5 bytes or past 2^31 - 1");
        }
        // Low groups come first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
        value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * index);
        if ((b & 0x80) == 0) {
            // A writer uses the fewest bytes; a zero last byte after the first means padding.
            if (index > 0 && b == 0) {
                // 85 00 would mean 5, just like the single byte 05. Refusing it leaves one
                // encoding per length; a lone 00 is still the valid empty string.
                return Fail(start, std::string("length prefix of ") + field +
                                       " is not in its shortest form");
            }
            out = value;
            return true;
        }
    }
    return false;   // not reached: the fifth byte either ends the prefix or fails above
}

bool Reader::String(const char* field, std::size_t maxBytes, std::string_view& out)
{
    if (failed) return false;
    const std::size_t start = offset;
    std::uint32_t length = 0;
    if (!LengthPrefix(field, length)) return false;
    // Both limits are tested before the view is made, and both errors point at the length prefix,
    // where the wrong number stands.
    if (length > maxBytes) {
        return Fail(start, std::string(field) + " claims " + std::to_string(length) +
                               " bytes, more than the " + std::to_string(maxBytes) + " allowed");
    }
    if (length > Remaining()) {
        return Fail(start, std::string(field) + " claims " + std::to_string(length) +
                               " bytes, only " + std::to_string(Remaining()) + " left");
    }
    // No copy is made: the view points into the input and must not outlive it.
    out = std::string_view(reinterpret_cast<const char*>(bytes.data() + offset), length);
    offset += length;
    return true;
}

// Decodes each sequence to its code point and then judges the number, since the bit patterns alone
// let through forms that are not allowed. E2 82 AC, for example, builds 0x02, 0x82, 0x20AC, which
// is above the 0x800 minimum for three bytes. Empty text is valid.
bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t lowest = 0;   // below it the form is overlong
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, lowest = 0x80, code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, lowest = 0x800, code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, lowest = 0x10000, code = lead & 0x07u;
        } else {
            return false;   // a continuation byte, or a lead of a form UTF-8 no longer has
        }
        // The lead byte and its followers must all fit, so the loop below cannot read past the
        // end.
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // C0 80 decodes to 0, below the 0x80 minimum, and is refused as overlong. Leads F5 to F7
        // pass the mask test above and are caught here, as F5 already means at least 0x140000.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string Quote(std::string_view text, std::size_t maxChars)
{
    std::string out = "\"";
    std::size_t shown = 0;
    for (const char c : text) {
        // The limit counts input bytes, not output characters: with 48, a text of exactly 48 bytes
        // is shown whole and the 49th byte brings the dots.
        if (shown++ == maxChars) {
            out += "...";
            break;
        }
        const auto u = static_cast<unsigned char>(c);
        // Quotes and backslashes are escaped too (a quote becomes \x22), so the closing quote in a
        // message is unambiguous.
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            out += escaped;
        }
    }
    return out + "\"";
}

} // namespace gw::nrbf

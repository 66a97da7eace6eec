/*
 * Translates progress to and from a stream of one fixed shape: header, library, class description,
 * values, end mark. The encoder writes these parts in order and the decoder demands the same ones,
 * leaving only the ids, the library name and the values free to vary. The Members table drives the
 * names and types on both sides, but the values are handled by hand, so a new field means changing
 * the table, ReadValues and EncodeProgressRecord together, in the same order. The reading helpers
 * share one Reader and depend on being called in stream order.
 */
#include "platform/persistence/ProgressRecord.h"

#include <iterator>

#include "platform/core/Assert.h"

namespace gw {

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// One row of the class description, as it is both written and expected.
struct Member {
    std::string_view name;
    PrimitiveType type;
};

// In the order the class declares them, which is also the order of the values.
constexpr Member Members[] = {
    {"maxLevel", PrimitiveType::Int32},
    {"okLevel", PrimitiveType::Int32},
    {"isCompleteLevel1", PrimitiveType::Boolean},
};
constexpr std::int32_t MemberCount = static_cast<std::int32_t>(std::size(Members));
// Longest member or class name worth comparing; anything longer is wrong anyway.
constexpr std::size_t MaxNameBytes = 256;

std::string Code(std::uint8_t code, const char* name)
{
    return std::to_string(code) + " (" + name + ")";
}

bool ExpectRecord(nrbf::Reader& in, RecordType expected, const char* what)
{
    // Taken before the read, so that an unexpected value is reported where its field starts and
    // not at the byte after it. The other helpers do the same.
    const std::size_t at = in.Offset();
    std::uint8_t code = 0;
    if (!in.Byte(what, code)) return false;
    if (code == static_cast<std::uint8_t>(expected)) return true;
    return in.Fail(at, std::string(what) + ": record type " +
                           Code(code, nrbf::RecordTypeName(code)) + ", expected " +
                           Code(static_cast<std::uint8_t>(expected),
                                nrbf::RecordTypeName(static_cast<std::uint8_t>(expected))));
}

bool ExpectInt32(nrbf::Reader& in, const char* field, std::int32_t expected)
{
    const std::size_t at = in.Offset();
    std::int32_t value = 0;
    if (!in.Int32(field, value)) return false;
    if (value == expected) return true;
    return in.Fail(at, std::string(field) + " is " + std::to_string(value) + ", expected " +
                           std::to_string(expected));
}

// The number is stored in `out` even when it is refused; the false result tells the caller not to
// use it.
bool ReadPositive(nrbf::Reader& in, const char* field, std::int32_t& out)
{
    const std::size_t at = in.Offset();
    if (!in.Int32(field, out)) return false;
    if (out > 0) return true;
    return in.Fail(at, std::string(field) + " is " + std::to_string(out) + ", expected a positive id");
}

// Compares the view into the input directly, without a copy. A name over MaxNameBytes already
// fails inside String, before the comparison.
bool ExpectName(nrbf::Reader& in, const char* field, std::string_view expected)
{
    const std::size_t at = in.Offset();
    std::string_view name;
    if (!in.String(field, MaxNameBytes, name)) return false;
    if (name == expected) return true;
    return in.Fail(at, std::string(field) + " is " + nrbf::Quote(name) + ", expected " +
                           nrbf::Quote(expected));
}

bool ReadHeader(nrbf::Reader& in, std::int32_t& rootId)
{
    // && runs strictly left to right, which keeps the reads in stream order and stops at the first
    // mismatch. The header takes 17 bytes: the record type and four integers.
    return ExpectRecord(in, RecordType::SerializedStreamHeader, "serialisation header") &&
           ReadPositive(in, "root id", rootId) && ExpectInt32(in, "header id", -1) &&
           ExpectInt32(in, "major version", 1) && ExpectInt32(in, "minor version", 0);
}

bool ReadLibrary(nrbf::Reader& in, ProgressRecord& out)
{
    if (!ExpectRecord(in, RecordType::BinaryLibrary, "library record")) return false;
    // Kept for ReadClassShape, which checks that the class refers to this same library.
    if (!ReadPositive(in, "library id", out.libraryId)) return false;
    const std::size_t at = in.Offset();
    std::string_view name;
    if (!in.String("library name", MaxLibraryNameBytes, name)) return false;
    if (name.empty()) return in.Fail(at, "library name is empty");
    // .NET refuses a name it cannot decode; so do we, rather than carry bytes it would not write.
    if (!nrbf::IsUtf8(name)) return in.Fail(at, "library name " + nrbf::Quote(name) + " is not valid UTF-8");
    out.libraryName.assign(name);   // bounded by MaxLibraryNameBytes above
    return true;
}

// Checks the class description and returns with the reader at the first value. Both ids come from
// the earlier parts, so the header and the library must have been read first.
bool ReadClassShape(nrbf::Reader& in, std::int32_t rootId, std::int32_t libraryId)
{
    if (!ExpectRecord(in, RecordType::ClassWithMembersAndTypes, "class record")) return false;
    std::size_t at = in.Offset();
    std::int32_t objectId = 0;
    if (!in.Int32("object id", objectId)) return false;
    // The stream holds a single object, so it has to be the one the header names as root.
    if (objectId != rootId) {
        return in.Fail(at, "object id " + std::to_string(objectId) +
                               " is not the header's root id " + std::to_string(rootId));
    }
    if (!ExpectName(in, "class name", GameDataClassName)) return false;
    if (!ExpectInt32(in, "member count", MemberCount)) return false;
    for (const Member& m : Members) {
        if (!ExpectName(in, "member name", m.name)) return false;
    }
    // The format lists all names, then all binary types, then all primitive types, hence three
    // passes over the table instead of one. For these members the type bytes are 00 00 00, then 08
    // 08 01.
    for (const Member& m : Members) {
        at = in.Offset();
        std::uint8_t code = 0;
        if (!in.Byte("binary type", code)) return false;
        if (code != static_cast<std::uint8_t>(BinaryType::Primitive)) {
            return in.Fail(at, "member \"" + std::string(m.name) + "\" has binary type " +
                                   Code(code, nrbf::BinaryTypeName(code)) + ", expected 0 (Primitive)");
        }
    }
    for (const Member& m : Members) {
        at = in.Offset();
        std::uint8_t code = 0;
        if (!in.Byte("primitive type", code)) return false;
        const auto expected = static_cast<std::uint8_t>(m.type);
        if (code != expected) {
            return in.Fail(at, "member \"" + std::string(m.name) + "\" has primitive type " +
                                   Code(code, nrbf::PrimitiveTypeName(code)) + ", expected " +
                                   Code(expected, nrbf::PrimitiveTypeName(expected)));
        }
    }
    at = in.Offset();
    std::int32_t classLibrary = 0;
    if (!in.Int32("class library id", classLibrary)) return false;
    if (classLibrary != libraryId) {
        return in.Fail(at, "class refers to library " + std::to_string(classLibrary) +
                               ", but the stream defines library " + std::to_string(libraryId));
    }
    return true;
}

// The values follow the description without names or tags, so only their order tells them apart.
// Levels are taken as they are, whatever their size or sign.
bool ReadValues(nrbf::Reader& in, GameData& out)
{
    if (!in.Int32("value of maxLevel", out.maxLevel)) return false;
    if (!in.Int32("value of okLevel", out.okLevel)) return false;
    const std::size_t at = in.Offset();
    std::uint8_t flag = 0;
    if (!in.Byte("value of isCompleteLevel1", flag)) return false;
    // Other nonzero bytes are refused and not read as true, since the encoder could not write them
    // back.
    if (flag > 1) {
        return in.Fail(at, "value of isCompleteLevel1 is " + std::to_string(flag) +
                               ", expected 0 or 1");
    }
    out.isCompleteLevel1 = flag == 1;
    return true;
}

} // namespace

// For the result to be readable by DecodeProgressRecord, the library name must be non-empty, valid
// UTF-8 and no longer than MaxLibraryNameBytes; the caller sees to that, as only the ids are
// checked here.
std::vector<std::uint8_t> EncodeProgressRecord(const ProgressRecord& record)
{
    GW_ASSERT(record.objectId > 0 && record.libraryId > 0, "NRBF object and library ids must be positive");
    nrbf::Writer out;

    out.Record(RecordType::SerializedStreamHeader);
    // The same id is written again in the class record, where the decoder compares the two.
    out.Int32(record.objectId);   // root id
    out.Int32(-1);                // header id: no headers
    out.Int32(1);                 // major version
    out.Int32(0);                 // minor version

    out.Record(RecordType::BinaryLibrary);
    out.Int32(record.libraryId);
    out.String(record.libraryName);

    out.Record(RecordType::ClassWithMembersAndTypes);
    out.Int32(record.objectId);
    out.String(GameDataClassName);
    out.Int32(MemberCount);
    // Each name costs one length byte plus its text: 9 + 8 + 17 = 34 bytes.
    for (const Member& m : Members) out.String(m.name);
    for (std::size_t i = 0; i < std::size(Members); ++i) out.Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
    for (const Member& m : Members) out.Byte(static_cast<std::uint8_t>(m.type));
    out.Int32(record.libraryId);
    // Must follow the order of Members: 4 + 4 + 1 = 9 bytes of values.
    out.Int32(record.data.maxLevel);
    out.Int32(record.data.okLevel);
    out.Byte(record.data.isCompleteLevel1 ? 1 : 0);

    out.Record(RecordType::MessageEnd);
    return out.Take();
}

// Uses the default ids and library name of ProgressRecord, so equal data gives equal bytes.
std::vector<std::uint8_t> EncodeGameData(const GameData& data)
{
    ProgressRecord record;
    record.data = data;
    return EncodeProgressRecord(record);
}

// Accepts just what the encoder can produce: with fixed fields, shortest length prefixes and flags
// of 0 or 1, encoding a decoded record gives the same bytes again.
ProgressDecodeResult DecodeProgressRecord(std::span<const std::uint8_t> bytes)
{
    nrbf::Reader in(bytes);
    ProgressRecord record;
    std::int32_t rootId = 0;
    // The order matters beyond the layout: rootId and libraryId are filled by the first two steps
    // and compared in the third.
    const bool ok = ReadHeader(in, rootId) && ReadLibrary(in, record) &&
                    ReadClassShape(in, rootId, record.libraryId) && ReadValues(in, record.data) &&
                    ExpectRecord(in, RecordType::MessageEnd, "message end");
    // Bytes after the end mark mean the file is not what was saved, so they fail the whole decode;
    // the offset reported is that of the first extra byte.
    if (ok && in.Remaining() > 0) {
        const std::size_t extra = in.Remaining();
        in.Fail(in.Offset(), std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") +
                                 " the message end");
    }
    // The reader is asked instead of `ok`, which does not know about the trailing bytes. A partly
    // filled record is dropped here.
    if (in.Failed()) return {std::nullopt, in.GetError()};
    // ReadClassShape has shown that the class carries this same id.
    record.objectId = rootId;
    return {std::move(record), {}};
}

} // namespace gw

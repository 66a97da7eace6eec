// The progress stream byte by byte. The expected bytes below were derived by hand from the
// [MS-NRBF] record layouts, not produced by our writer: record type ids, little-endian INT32s,
// length prefixes of 7 bits per byte, binary type 0 (Primitive), primitive types 8 (Int32) and 1
// (Boolean).

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/persistence/NrbfWire.h"
#include "platform/persistence/ProgressRecord.h"

namespace gw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives the bare characters, with no length prefix and no terminator; callers put the prefix in
// front.
Bytes Ascii(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Offsets of the stored stream (160 bytes), used by the error table below.
constexpr std::size_t AtLibraryRecord = 17;
// The record type (1 byte) and the library id (4 bytes) come first: 17 + 5 = 22. The name offsets
// point to the length prefix, so the text itself starts one byte later, here at 23.
constexpr std::size_t AtLibraryName = 22;
// 22 + 1 length byte + 65 characters = 88.
constexpr std::size_t AtClassRecord = 88;
constexpr std::size_t AtObjectId = 89;
constexpr std::size_t AtClassName = 93;
// 93 + 1 length byte + 8 letters of GameData = 102.
constexpr std::size_t AtMemberCount = 102;
constexpr std::size_t AtFirstMemberName = 106;
// The three member names with their length bytes: 106 + (1 + 8) + (1 + 7) + (1 + 16) = 140.
constexpr std::size_t AtBinaryTypes = 140;
constexpr std::size_t AtPrimitiveTypes = 143;
constexpr std::size_t AtClassLibraryId = 146;
constexpr std::size_t AtValues = 150;
// Two Int32s and one Boolean byte: 150 + 4 + 4 + 1 = 159.
constexpr std::size_t AtMessageEnd = 159;
constexpr std::size_t StreamBytes = 160;

Bytes HeaderRecord()
{
    return {0x00,                     // SerializedStreamHeader
            0x01, 0x00, 0x00, 0x00,   // root id 1
            0xFF, 0xFF, 0xFF, 0xFF,   // header id -1
            0x01, 0x00, 0x00, 0x00,   // major version 1
            0x00, 0x00, 0x00, 0x00};  // minor version 0
}

// The id fills the low byte of a little-endian INT32. The name length is written as one byte,
// which works up to 127; from 128 on the prefix needs a second byte. It isn't compared with the
// name, so callers have to count.
Bytes LibraryRecord(std::uint8_t id, std::uint8_t nameLength, std::string_view name)
{
    return Join({{0x0C, id, 0x00, 0x00, 0x00, nameLength}, Ascii(name)});
}

Bytes OurLibraryRecord()
{
    // "Gatewarden, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null" is 65 bytes: 0x41.
    return LibraryRecord(0x02, 0x41, "Gatewarden, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
}

// In a valid stream the object id equals the root id in the header, and the library id equals the
// one in the library record. The parameters let a test use other numbers.
Bytes ClassRecordBeforeValues(std::uint8_t objectId, std::uint8_t libraryId)
{
    return Join({
        {0x05, objectId, 0x00, 0x00, 0x00},   // ClassWithMembersAndTypes, object id
        {0x08}, Ascii("GameData"),            // class name, 8 bytes
        {0x03, 0x00, 0x00, 0x00},             // member count 3
        {0x08}, Ascii("maxLevel"),
        {0x07}, Ascii("okLevel"),
        {0x10}, Ascii("isCompleteLevel1"),    // 16 bytes
        {0x00, 0x00, 0x00},                   // binary types: Primitive x3
        {0x08, 0x08, 0x01},                   // primitive types: Int32, Int32, Boolean
        {libraryId, 0x00, 0x00, 0x00},        // library id
    });
}

// Takes the nine bytes of maxLevel, okLevel and isCompleteLevel1, in that order and without type
// marks, since the class record has already given the types.
Bytes StoredStream(Bytes values)
{
    return Join({HeaderRecord(), OurLibraryRecord(), ClassRecordBeforeValues(0x01, 0x02), values,
                 {0x0B}});   // MessageEnd
}

TEST(ProgressRecord, WritesTheHandDerivedBytes)
{
    struct Case {
        const char* name;
        GameData data;
        Bytes values;
    };
    // In the last row 0x01020304 is stored lowest byte first as 04 03 02 01, and -2 as FE FF FF FF
    // in two's complement. The values needn't be plausible levels.
    const Case cases[] = {
        {"new player", {1, 0, false}, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"level -1 won", {2, 1, false}, {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}},
        {"all won, tutorial done", {14, 14, true}, {0x0E, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x01}},
        {"byte order and sign", {0x01020304, -2, true}, {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes expected = StoredStream(c.values);
        // The offset table above counts on this size, so a slip in the hand-written helpers stops
        // the test here.
        ASSERT_EQ(expected.size(), StreamBytes);
        EXPECT_EQ(EncodeGameData(c.data), expected);

        // Decodes the hand-made bytes rather than the encoder's output, so that a mistake shared
        // by writer and reader can't cancel itself out.
        const ProgressDecodeResult read = DecodeProgressRecord(expected);
        ASSERT_TRUE(read.record) << read.error.Describe();
        EXPECT_EQ(read.record->data, c.data);
    }
}

TEST(ProgressRecord, ReadsWhatADotNetFormatterWrote)
{
    // Written by Mono 6.8's BinaryFormatter for a [Serializable] class GameData with the fields
    // int maxLevel, int okLevel and bool isCompleteLevel1 (12, 11, true), compiled into an
    // assembly named SaveTool. That formatter also read our own stream back, given a binder.
    const Bytes written = {
        0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x0C, 0x02, 0x00, 0x00, 0x00, 0x3F, 0x53, 0x61, 0x76, 0x65, 0x54, 0x6F, 0x6F, 0x6C, 0x2C,
        0x20, 0x56, 0x65, 0x72, 0x73, 0x69, 0x6F, 0x6E, 0x3D, 0x30, 0x2E, 0x30, 0x2E, 0x30, 0x2E, 0x30,
        0x2C, 0x20, 0x43, 0x75, 0x6C, 0x74, 0x75, 0x72, 0x65, 0x3D, 0x6E, 0x65, 0x75, 0x74, 0x72, 0x61,
        0x6C, 0x2C, 0x20, 0x50, 0x75, 0x62, 0x6C, 0x69, 0x63, 0x4B, 0x65, 0x79, 0x54, 0x6F, 0x6B, 0x65,
        0x6E, 0x3D, 0x6E, 0x75, 0x6C, 0x6C, 0x05, 0x01, 0x00, 0x00, 0x00, 0x08, 0x47, 0x61, 0x6D, 0x65,
        0x44, 0x61, 0x74, 0x61, 0x03, 0x00, 0x00, 0x00, 0x08, 0x6D, 0x61, 0x78, 0x4C, 0x65, 0x76, 0x65,
        0x6C, 0x07, 0x6F, 0x6B, 0x4C, 0x65, 0x76, 0x65, 0x6C, 0x10, 0x69, 0x73, 0x43, 0x6F, 0x6D, 0x70,
        0x6C, 0x65, 0x74, 0x65, 0x4C, 0x65, 0x76, 0x65, 0x6C, 0x31, 0x00, 0x00, 0x00, 0x08, 0x08, 0x01,
        0x02, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x01, 0x0B,
    };
    const ProgressDecodeResult read = DecodeProgressRecord(written);
    ASSERT_TRUE(read.record) << read.error.Describe();
    EXPECT_EQ(read.record->data, (GameData{12, 11, true}));
    EXPECT_EQ(read.record->objectId, 1);
    EXPECT_EQ(read.record->libraryId, 2);
    // Takes the whole record, ids and library name included, where EncodeGameData is given the
    // three values only. That is what lets a foreign stream come back byte for byte.
    EXPECT_EQ(EncodeProgressRecord(*read.record), written) << "the same bytes as ours but for the library name";
}

TEST(ProgressRecord, ReadsAStreamWrittenForAnotherLibraryWithOtherIds)
{
    // The format lets a writer number its object and library as it likes; the ids need only
    // agree with each other.
    const std::string_view library = "SaveTool, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // LibraryRecord is given this length below as a plain number, so it is checked first.
    ASSERT_EQ(library.size(), 0x3Fu);
    // The header's root id 5 matches the object id 5, and library id 9 appears in the library
    // record and again at the end of the class record's fixed part.
    const Bytes stream = Join({
        {0x00, 0x05, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        LibraryRecord(0x09, 0x3F, library),
        ClassRecordBeforeValues(0x05, 0x09),
        {0x05, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01},
        {0x0B},
    });
    const ProgressDecodeResult read = DecodeProgressRecord(stream);
    ASSERT_TRUE(read.record) << read.error.Describe();
    EXPECT_EQ(read.record->data, (GameData{5, 4, true}));
    EXPECT_EQ(read.record->libraryName, library);
    EXPECT_EQ(read.record->objectId, 5);
    EXPECT_EQ(read.record->libraryId, 9);
    EXPECT_EQ(EncodeProgressRecord(*read.record), stream);
}

TEST(ProgressRecord, ReadsAnyLibraryNameThatIsUtf8HoweverLong)
{
    // As .NET's reader does: a name is a UTF-8 string of any length the stream holds.
    struct Case {
        const char* name;
        std::string library;
    };
    // The first name mixes characters of two, three and four bytes. The second needs a two-byte
    // length prefix: 3000 = 23 * 128 + 56, stored as B8 17. It is also longer than the 256 bytes
    // allowed for a class name, so that limit must not apply to library names.
    const Case cases[] = {
        {"accented and beyond the basic plane", "Gatew\xC3\xA4rden \xE2\x9A\x94 \xF0\x9F\x8F\xB0, Version=1.0.0.0"},
        {"over a kilobyte", std::string(3000, 'n')},
        {"one byte", "G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressRecord record;
        record.data = {4, 3, false};
        record.libraryName = c.library;
        // Comes from the encoder, because LibraryRecord above can write only a one-byte length.
        const Bytes stream = EncodeProgressRecord(record);
        const ProgressDecodeResult read = DecodeProgressRecord(stream);
        ASSERT_TRUE(read.record) << read.error.Describe();
        EXPECT_EQ(read.record->libraryName, c.library);
        EXPECT_EQ(read.record->data, record.data);
    }
}

TEST(NrbfWire, LengthPrefixesUseSevenBitsPerByte)
{
    struct Case {
        std::uint32_t length;
        Bytes encoded;
    };
    // The lowest seven bits come first, and the top bit is set while more bytes follow: 300 = 2 *
    // 128 + 44 gives 0x2C | 0x80 = 0xAC, then 0x02. The pairs 127 and 128, 16383 and 16384 sit on
    // either side of a step to a longer prefix; the last row is the largest INT32.
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
        {2097152, {0x80, 0x80, 0x80, 0x01}},
        {268435456, {0x80, 0x80, 0x80, 0x80, 0x01}},
        {2147483647, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        nrbf::Writer writer;
        writer.LengthPrefix(c.length);
        EXPECT_EQ(writer.Bytes(), c.encoded);

        nrbf::Reader reader(c.encoded);
        std::uint32_t decoded = 0;
        ASSERT_TRUE(reader.LengthPrefix("length", decoded)) << reader.GetError().Describe();
        EXPECT_EQ(decoded, c.length);
        // Neither too few nor too many bytes were taken, so a following field would be read from
        // the right place.
        EXPECT_EQ(reader.Remaining(), 0u);
    }
}

TEST(NrbfWire, RefusesMalformedLengthPrefixes)
{
    struct Case {
        const char* name;
        Bytes encoded;
        const char* fragment;
    };
    // The fifth byte may use three bits only, since four bytes already hold 28 of the 31: 0x07
    // still fits, 0x08 would be 2^31. 0x80 0x00 decodes to 0 and 0x81 0x80 0x00 to 1, which both
    // fit in one byte, so the longer spelling is refused.
    const Case cases[] = {
        {"six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, "past 5 bytes"},
        {"over 2^31 - 1", {0xFF, 0xFF, 0xFF, 0xFF, 0x08}, "past 5 bytes"},
        {"padded zero", {0x80, 0x00}, "shortest form"},
        {"padded value", {0x81, 0x80, 0x00}, "shortest form"},
        {"cut short", {0x80, 0x80}, "stream ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nrbf::Reader reader(c.encoded);
        std::uint32_t decoded = 0;
        EXPECT_FALSE(reader.LengthPrefix("length", decoded));
        // A prefix that runs out of bytes is reported where the stream ends, the others at their
        // first byte. The string_view makes == compare the text; two char pointers would be
        // compared by address.
        EXPECT_EQ(reader.GetError().offset, c.name == std::string_view("cut short") ? 2u : 0u);
        EXPECT_NE(reader.GetError().message.find(c.fragment), std::string::npos) << reader.GetError().message;
    }
}

// Each case breaks the stored stream in one way; the reader must name the field and its offset.
TEST(ProgressRecord, RefusesEveryOtherShapeWithTheOffsetOfTheFault)
{
    const Bytes good = StoredStream({0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00});
    // Returns a copy of the good stream with some bytes replaced. The replacement may be longer or
    // shorter, which moves everything behind it: five bytes in place of the one-byte name length
    // make 164 bytes, the name then starts at 27, and 164 - 27 = 137 are left, as that row
    // expects.
    auto with = [&](std::size_t at, Bytes replacement, std::size_t replaced) {
        Bytes out = good;
        out.erase(out.begin() + at, out.begin() + at + replaced);
        out.insert(out.begin() + at, replacement.begin(), replacement.end());
        return out;
    };
    // Keeps the first bytes only. cut(50) leaves 27 of the library name's 65 bytes, which start at
    // 23.
    auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + size); };

    struct Case {
        const char* name;
        Bytes input;
        // Counts from the start of the broken input and marks where the field at fault begins, not
        // the byte that was changed: okLevel starts at 154, so a stream cut at 156 is reported at
        // 154.
        std::size_t offset;
        const char* fragment;
    };
    // Rows that swap whole strings replace the length prefix along with the text: 9 bytes for
    // GameData, 17 for the first two member names, 66 for the library name. Among the UTF-8 rows,
    // C0 AF spells a slash in two bytes instead of one, ED A0 80 is the surrogate U+D800, and F4
    // 90 80 80 is U+110000, one past the last code point.
    const Case cases[] = {
        {"empty file", {}, 0, "stream ends inside serialisation header"},
        {"not a header", with(0, {0x01}, 1), 0, "record type 1 (ClassWithId), expected 0"},
        {"root id 0", with(1, {0x00}, 1), 1, "root id is 0"},
        {"header id 0", with(5, {0x00, 0x00, 0x00, 0x00}, 4), 5, "header id is 0, expected -1"},
        {"format version 2.0", with(9, {0x02}, 1), 9, "major version is 2"},
        {"format version 1.1", with(13, {0x01}, 1), 13, "minor version is 1"},
        {"string instead of library", with(AtLibraryRecord, {0x06}, 1), AtLibraryRecord,
         "library record: record type 6 (BinaryObjectString), expected 12 (BinaryLibrary)"},
        {"library id -1", with(AtLibraryRecord + 1, {0xFF, 0xFF, 0xFF, 0xFF}, 4), AtLibraryRecord + 1,
         "library id is -1"},
        {"library name of 2^31 - 1 bytes", with(AtLibraryName, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}, 1),
         AtLibraryName, "claims 2147483647 bytes, only 137 left"},
        {"library name with a byte UTF-8 never uses", with(AtLibraryName + 1, {0xFF}, 1), AtLibraryName,
         "library name \"\\xFFatewarden, Version=1.0.0.0, Culture=neutral, Pu...\" is not valid UTF-8"},
        {"library name with a lone continuation byte", with(AtLibraryName + 1, {0x80}, 1), AtLibraryName,
         "is not valid UTF-8"},
        {"library name with an overlong slash", with(AtLibraryName + 1, {0xC0, 0xAF}, 2), AtLibraryName,
         "is not valid UTF-8"},
        {"library name with a surrogate", with(AtLibraryName + 1, {0xED, 0xA0, 0x80}, 3), AtLibraryName,
         "is not valid UTF-8"},
        {"library name above U+10FFFF", with(AtLibraryName + 1, {0xF4, 0x90, 0x80, 0x80}, 4), AtLibraryName,
         "is not valid UTF-8"},
        {"library name cut inside a character", with(AtLibraryName + 1, {0xE2, 0x82}, 2), AtLibraryName,
         "is not valid UTF-8"},
        {"library name ending inside a character", with(AtLibraryName + 63, {0xC3}, 1), AtLibraryName,
         "is not valid UTF-8"},
        {"library name past the end", cut(50), AtLibraryName, "claims 65 bytes, only 27 left"},
        {"empty library name", with(AtLibraryName, {0x00}, 66), AtLibraryName, "library name is empty"},
        {"system class record", with(AtClassRecord, {0x04}, 1), AtClassRecord,
         "class record: record type 4 (SystemClassWithMembersAndTypes), expected 5"},
        {"class without types", with(AtClassRecord, {0x03}, 1), AtClassRecord, "record type 3 (ClassWithMembers)"},
        {"object id not the root", with(AtObjectId, {0x07}, 1), AtObjectId, "object id 7 is not the header's root id 1"},
        {"other class of the same length", with(AtClassName + 8, {'X'}, 1), AtClassName,
         "class name is \"GameDatX\", expected \"GameData\""},
        {"a system type", with(AtClassName, Join({{0x0D}, Ascii("System.Object")}), 9), AtClassName,
         "class name is \"System.Object\""},
        {"class name of 300 bytes", with(AtClassName, {0xAC, 0x02}, 1), AtClassName,
         "claims 300 bytes, more than the 256 allowed"},
        {"padded class name length", with(AtClassName, {0x88, 0x00}, 1), AtClassName, "shortest form"},
        {"four members", with(AtMemberCount, {0x04}, 1), AtMemberCount, "member count is 4, expected 3"},
        {"huge member count", with(AtMemberCount, {0xFF, 0xFF, 0xFF, 0x7F}, 4), AtMemberCount,
         "member count is 2147483647"},
        {"renamed member", with(AtFirstMemberName + 2, {'i', 'n'}, 2), AtFirstMemberName,
         "member name is \"minLevel\", expected \"maxLevel\""},
        {"members swapped", with(AtFirstMemberName, Join({{0x07}, Ascii("okLevel"), {0x08}, Ascii("maxLevel")}), 17),
         AtFirstMemberName, "member name is \"okLevel\", expected \"maxLevel\""},
        {"string member", with(AtBinaryTypes + 1, {0x01}, 1), AtBinaryTypes + 1,
         "member \"okLevel\" has binary type 1 (String), expected 0 (Primitive)"},
        {"class member", with(AtBinaryTypes + 2, {0x04}, 1), AtBinaryTypes + 2, "binary type 4 (Class)"},
        {"Int64 level", with(AtPrimitiveTypes, {0x09}, 1), AtPrimitiveTypes,
         "member \"maxLevel\" has primitive type 9 (Int64), expected 8 (Int32)"},
        {"Int32 flag", with(AtPrimitiveTypes + 2, {0x08}, 1), AtPrimitiveTypes + 2,
         "member \"isCompleteLevel1\" has primitive type 8 (Int32), expected 1 (Boolean)"},
        {"undefined library", with(AtClassLibraryId, {0x03}, 1), AtClassLibraryId,
         "class refers to library 3, but the stream defines library 2"},
        {"flag neither 0 nor 1", with(AtValues + 8, {0x02}, 1), AtValues + 8,
         "value of isCompleteLevel1 is 2, expected 0 or 1"},
        {"cut inside a value", cut(AtValues + 6), AtValues + 4, "stream ends inside value of okLevel"},
        {"no message end", cut(AtMessageEnd), AtMessageEnd, "stream ends inside message end"},
        {"another record instead of the end", with(AtMessageEnd, {0x0C}, 1), AtMessageEnd,
         "message end: record type 12 (BinaryLibrary), expected 11 (MessageEnd)"},
        {"one trailing byte", Join({good, {0x00}}), StreamBytes, "1 byte follows the message end"},
        {"a second stream", Join({good, good}), StreamBytes, "160 bytes follow the message end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgressDecodeResult read = DecodeProgressRecord(c.input);
        ASSERT_FALSE(read.record);
        EXPECT_EQ(read.error.offset, c.offset) << read.error.message;
        EXPECT_NE(read.error.message.find(c.fragment), std::string::npos) << read.error.message;
        // rfind with position 0 tries only the start of the text, so this checks that the
        // description begins with the offset.
        EXPECT_EQ(read.error.Describe().rfind("at byte " + std::to_string(c.offset) + ": ", 0), 0u);
    }
}

} // namespace
} // namespace gw

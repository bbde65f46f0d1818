// The field reader: the reading rules shared by map files and tables, and the
// promise that no input, however damaged or large, makes it read without end.
#include "common/core/errors.h"
#include "common/core/fields.h"

#include "support/fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QIODevice>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using common::FieldReader;

namespace {

// With a size, the byte array keeps every byte, NULs included. For example, bytes("1\0,\"\0\"", 6)
// holds six bytes. Without a size it stops at the first NUL.
QByteArray bytes(const char* text, qsizetype size = -1)
{
    return size < 0 ? QByteArray(text) : QByteArray(text, size);
}

// Every field the reader gives until it has no more (with a generous stop, so
// a reader that never ends fails instead of hanging).
std::vector<QByteArray> allFields(FieldReader& reader, std::size_t stopAfter = 100000)
{
    // Collects fields until next() gives an empty optional, or until stopAfter fields are held.
    // The cap bounds both time and memory, so a reader that keeps producing fields ends the test
    // instead of filling memory.
    std::vector<QByteArray> fields;
    while (fields.size() < stopAfter) {
        auto field = reader.next();
        if (!field)
            break;
        fields.push_back(*field);
    }
    return fields;
}

std::vector<QByteArray> fieldsFromMemory(const QByteArray& input)
{
    // Reads from a byte array held in memory. The device path below must give the same fields for
    // the same bytes.
    FieldReader reader(input);
    return allFields(reader);
}

std::vector<QByteArray> fieldsFromDevice(const QByteArray& input)
{
    // The QBuffer holds its own copy of the input and is opened read-only before the reader takes
    // it. This sends the same bytes through the reader's device path, which reads in chunks.
    QBuffer buffer;
    buffer.setData(input);
    buffer.open(QIODevice::ReadOnly);
    FieldReader reader(&buffer);
    return allFields(reader);
}

// Brackets around each field make empty fields and blanks visible in a failure message. For
// example, {"a", "", " 7 "} shows as "[a][][ 7 ]".
std::string show(const std::vector<QByteArray>& fields)
{
    std::string out;
    for (const auto& field : fields)
        out += "[" + field.toStdString() + "]";
    return out;
}

// One rule's case: a name shown by SCOPED_TRACE, the raw input, and the fields expected in order.
struct FieldCase {
    const char* name;
    QByteArray input;
    std::vector<QByteArray> expected;
};

} // namespace

TEST(FieldReader, ReadsFieldsByTheRules)
{
    const std::vector<FieldCase> cases = {
        {"editor line", bytes("\"2\",\"0\"\r\n"), {"2", "0"}},
        {"two editor lines", bytes("\"15\",\"-3\"\r\n\"\",\"0\"\r\n"), {"15", "-3", "", "0"}},
        {"unquoted reads like quoted", bytes("2,0\r\n7,-2\r\n"), {"2", "0", "7", "-2"}},
        {"comma inside quotes belongs to the field", bytes("\"a,b\",c\r\n"), {"a,b", "c"}},
        {"line end inside quotes belongs to the field", bytes("\"a\r\nb\",c"), {"a\r\nb", "c"}},
        {"blanks before a field are skipped", bytes("  \"2\",\t 0\r\n   7,  \"-1\"\r\n"), {"2", "0", "7", "-1"}},
        {"blanks after an unquoted field are dropped", bytes("7 ,-2 \r\n"), {"7", "-2"}},
        {"blanks inside quotes are kept", bytes("\" 7 \",\"\"\r\n"), {" 7 ", ""}},
        {"fields pair across lines, not per line", bytes("1\r\n2,3\r\n4"), {"1", "2", "3", "4"}},
        {"long line is not cut at the line's fields",
         bytes("\"7\",\"0\",\"3\"\r\n\"8\",\"0\"\r\n"),
         {"7", "0", "3", "8", "0"}},
        {"comma then line end is an empty field", bytes("2,\r\n3,4\r\n"), {"2", "", "3", "4"}},
        {"two commas give an empty field", bytes("1,,2"), {"1", "", "2"}},
        {"empty lines between fields are skipped", bytes("1\r\n\r\n\r\n2\r\n"), {"1", "2"}},
        {"lone LF and lone CR end a line", bytes("1\n2\r3\n\r4"), {"1", "2", "3", "4"}},
        {"no line end after the last field", bytes("\"2\",\"0\""), {"2", "0"}},
        {"text between closing quote and separator is dropped", bytes("\"2\"xy,\"0\" \r\n5"), {"2", "0", "5"}},
        {"quote inside an unquoted field is kept", bytes("a\"b,c"), {"a\"b", "c"}},
        {"quote that never closes runs to the end", bytes("\"2,0\r\n3"), {"2,0\r\n3"}},
        {"NUL bytes are ordinary bytes", bytes("1\0,\"\0\"", 6), {bytes("1\0", 2), bytes("\0", 1)}},
        {"bytes above 127 pass unchanged", bytes("\xbf\xd5,\xff"), {"\xbf\xd5", "\xff"}},
        {"empty input has no field", QByteArray(), {}},
        {"only blanks and line ends have no field", bytes("  \r\n\t\n\r\n  "), {}},
    };
    // Every case runs through both the memory reader and the device reader, so a rule that holds
    // in only one path still fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fromMemory = fieldsFromMemory(c.input);
        EXPECT_EQ(fromMemory, c.expected) << show(fromMemory);
        const auto fromDevice = fieldsFromDevice(c.input);
        EXPECT_EQ(fromDevice, c.expected) << show(fromDevice);
    }
}

TEST(FieldReader, FieldsThatCrossReadChunksStayWhole)
{
    // A device is read in chunks; a field, a quote or a CR LF that straddles a
    // chunk boundary must read as if the input were one piece.
    for (qsizetype length : {65534, 65535, 65536, 65537, 200000}) {
        SCOPED_TRACE(length);
        // Lengths just below, at and above 65536, plus a much longer one, move the closing quote,
        // the comma and the CR LF to different offsets around that size. The unquoted second copy
        // and the final "7" without a line end test the same thing for plain fields and for the
        // end of input.
        const QByteArray longText(length, 'x');
        const QByteArray input = "\"" + longText + "\",\"0\"\r\n" + longText + "\r\n7";
        const std::vector<QByteArray> expected = {longText, "0", longText, "7"};
        EXPECT_EQ(fieldsFromDevice(input), expected);
        EXPECT_EQ(fieldsFromMemory(input), expected);
    }
}

TEST(FieldReader, OverlongFieldEndsTheInput)
{
    // Ten bytes over the limit. In each input below, only "1" comes back: the reader stops at the
    // overlong field and gives nothing after it, not even the "2".
    const QByteArray overlong(FieldReader::maxFieldBytes + 10, 'x');
    const std::vector<QByteArray> inputs = {
        "1,\"" + overlong + "\",2",  // quoted
        "1," + overlong + ",2",      // unquoted
        "1,\"a\"" + overlong + ",2", // dropped text after a closing quote
    };
    for (const auto& input : inputs) {
        // Only the first eight bytes go into the trace, so the message names the case without
        // dumping the whole overlong field.
        SCOPED_TRACE(input.left(8).toStdString());
        const std::vector<QByteArray> expected = {"1"};
        EXPECT_EQ(fieldsFromMemory(input), expected);
        EXPECT_EQ(fieldsFromDevice(input), expected);
    }
}

namespace {
// A device that never ends: a prefix, then one unit repeated. It serves at
// most `limit` bytes, so a reader that would read for ever fails the test
// instead of hanging it.
class EndlessDevice : public QIODevice {
public:
    // A limit of zero makes the device empty from the start. Opening in the constructor means the
    // device can be read as soon as it is built.
    EndlessDevice(QByteArray prefix, QByteArray unit, qint64 limit)
        : m_prefix(std::move(prefix))
        , m_unit(std::move(unit))
        , m_limit(limit)
    {
        // Unbuffered keeps QIODevice from reading ahead. served() then counts the bytes the reader
        // itself asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Being sequential tells readers that the device has no known size and cannot seek.
    bool isSequential() const override { return true; }
    qint64 served() const { return m_served; }

protected:
    // Once the limit is reached, -1 reports the end of the device. Otherwise it serves bytes up to
    // maxSize without passing the limit.
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_served >= m_limit)
            return -1;
        qint64 n = 0;
        for (; n < maxSize && m_served < m_limit; ++n, ++m_served) {
            const qint64 at = m_served;
            // Prefix bytes come first, then the unit repeats. With prefix "1,2\r\n" (five bytes)
            // and unit "\r\n", byte 6 is unit[(6-5)%2] = '\n'.
            data[n] = at < m_prefix.size() ? m_prefix[at] : m_unit[(at - m_prefix.size()) % m_unit.size()];
        }
        return n;
    }
    // The device is read-only, so every write is refused.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_prefix;
    QByteArray m_unit;
    qint64 m_limit;
    qint64 m_served = 0;
};
} // namespace

TEST(FieldReader, EndlessInputIsNotReadWithoutEnd)
{
    struct EndlessCase {
        const char* name;
        QByteArray prefix;
        QByteArray unit;
        std::vector<QByteArray> expected; // the fields before the reader gives up
    };
    const std::vector<EndlessCase> cases = {
        {"NUL bytes", "1,", bytes("\0", 1), {"1"}},
        {"one long unquoted field", "1,", "x", {"1"}},
        {"quote that never closes", "1,\"", "x", {"1"}},
        {"text after a closing quote", "1,\"a\"", "x", {"1"}},
        {"blanks", "1,2\r\n", " ", {"1", "2"}},
        {"empty lines", "1,2\r\n", "\r\n", {"1", "2"}},
        {"blank lines", "1,2\r\n", " \t\r\n", {"1", "2"}},
    };
    // The limit allows sixteen times the largest field. A reader that stops on its own stays under
    // it. One that reads on until the input is cut off reaches it exactly.
    const qint64 limit = 16 * FieldReader::maxFieldBytes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessDevice device(c.prefix, c.unit, limit);
        FieldReader reader(&device);
        // The cap of 1000 fields catches a reader that keeps giving fields, such as empty ones,
        // without end.
        EXPECT_EQ(allFields(reader, 1000), c.expected);
        EXPECT_LT(device.served(), limit) << "the reader read on until the input was cut off";
        // Giving up must be final. A later next() must not start reading the endless input again.
        EXPECT_FALSE(reader.next()) << "after giving up, the reader stays at the end";
    }
}

TEST(FieldReader, GarbageIsReadWithinBounds)
{
    // Random bytes drawn mostly from the characters the rules care about.
    const char alphabet[] = {'"', '"', ',', ',', '\r', '\n', ' ', '\t', '\0', 'a', '7', '-', '\xff', '\x80'};
    // A fixed seed makes the same 300 inputs come back on every run, so a failing round can be
    // replayed by its number.
    std::uint32_t state = 12345;
    auto random = [&state] {
        state = state * 1664525u + 1013904223u;
        // The low bits of this generator repeat with short periods, so they are shifted away
        // before taking remainders.
        return state >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        QByteArray input;
        // Sizes run from 0 to 399 bytes, so empty input is among those that can come up.
        const int size = int(random() % 400);
        for (int i = 0; i < size; ++i)
            input.append(alphabet[random() % sizeof alphabet]);
        SCOPED_TRACE(round);
        const auto fromMemory = fieldsFromMemory(input);
        // On garbage, both reading paths must agree field for field.
        EXPECT_EQ(fieldsFromDevice(input), fromMemory);
        qsizetype total = 0;
        for (const auto& field : fromMemory)
            total += field.size();
        // Fields are made only from input bytes. Their total size cannot exceed the input, so no
        // byte appears twice.
        EXPECT_LE(total, input.size());
        // The number of fields is bounded by the number of input bytes. This rules out endless
        // empty fields.
        EXPECT_LE(qsizetype(fromMemory.size()), input.size());
    }
}

TEST(FieldFile, DecodesFieldsAsGbk)
{
    testing_support::DataTree tree;
    // A first line with one field, then a line with three fields, two of them quoted GBK bytes.
    // They must decode to the Chinese text shown below.
    tree.write("t.txt", "0\r\n0,\"\xbf\xd5\",\"\xb5\xd8\xcd\xbc\"\r\n");
    common::FieldFile file(tree.path("t.txt"));
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.nextOrFail(), QStringLiteral("0"));
    EXPECT_EQ(file.nextOrFail(), QStringLiteral("0"));
    EXPECT_EQ(file.nextOrFail(), QStringLiteral("空"));
    EXPECT_EQ(file.nextOrFail(), QStringLiteral("地图"));
    // After the last field, next() gives nothing rather than throwing.
    EXPECT_FALSE(file.next());
}

TEST(FieldFile, FailuresNameTheFile)
{
    testing_support::DataTree tree;
    tree.write("short.txt", "1,2");
    // A folder with a file's name exists, so opening it fails in a different way from a missing
    // file.
    QDir().mkpath(tree.path("folder.txt"));
    struct FailCase {
        const char* name;
        QString path;
        // The number of fields that read without a failure before the failing call.
        int fieldsBefore;
        // The error number the failing nextOrFail() must carry.
        int number;
    };
    const std::vector<FailCase> cases = {
        {"missing file", tree.path("missing.txt"), 0, common::ErrFileNotFound},
        {"a folder in the file's place", tree.path("folder.txt"), 0, common::ErrPathFileAccess},
        {"reading past the end", tree.path("short.txt"), 2, common::ErrInputPastEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        common::FieldFile file(c.path);
        // short.txt holds "1,2", so both fields read cleanly before the end is reached.
        for (int k = 0; k < c.fieldsBefore; ++k)
            EXPECT_NO_THROW(file.nextOrFail());
        // In all three cases next() gives an empty result, while nextOrFail() must throw.
        EXPECT_FALSE(file.next()); // the skipping style just gets nothing
        try {
            file.nextOrFail();
            ADD_FAILURE() << "no failure";
        } catch (const common::GameError& error) {
            EXPECT_EQ(error.number(), c.number);
            // The failure's description must contain the full path, so the message shows which
            // file failed.
            EXPECT_TRUE(error.description().contains(c.path)) << error.what();
        }
    }
}

// ASCII fields skip the GBK converter; every field still decodes exactly as
// the converter decodes it, ASCII or not, at the edge of ASCII included.
TEST(DecodeText, EqualsTheGbkDecoderForAsciiAndChineseAlike)
{
    // Cases include empty input, control bytes and DEL at the top of ASCII, a byte just above
    // ASCII, and a lead byte with no trail byte.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("-45"),
        QByteArray("\t 0 \x01\x7f", 6),
        QByteArray("pic\\2.jpg"),
        QByteArray("\xc9\xbd\xb9\xc8"), // 山谷
        QByteArray("id \xc9\xbd 7"),    // ASCII around a Chinese character
        QByteArray("\x80"),             // the euro sign of GBK's code page
        QByteArray("\x81"),             // a lead byte without its trail
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        // A new decoder for each case keeps a dangling lead byte, such as "\x81", from carrying
        // state into the next comparison.
        QStringDecoder gbk("GBK");
        ASSERT_TRUE(gbk.isValid());
        EXPECT_EQ(common::decodeText(bytes), gbk.decode(bytes));
    }
}

// Data paths and picture ids: only a text in the written form of an id ever
// becomes part of a file name, so no id read from a file reaches another
// folder; every valid id goes into the name verbatim (the same for ids read
// from a map file onto cells: tests/common/mapcells_test.cpp).
#include "common/core/paths.h"

#include <gtest/gtest.h>

#include <vector>

using common::isSafeId;
using common::picturePath;

namespace {
// Size -1 reads up to the terminating null, while an explicit size keeps embedded nulls, as in
// "1\0" with size 2.
QString text(const char* utf8, qsizetype size = -1)
{
    return QString::fromUtf8(utf8, size);
}

// Built once as a static and shared by three tests. It covers empty text, bare, doubled or plus
// signs, blanks, seven digits, dots and separators, drive prefixes, control characters and an
// embedded null, decimal and exponent forms, a trailing minus, non-ASCII characters, hex and a
// comma.
const std::vector<QString>& unsafeIds()
{
    static const std::vector<QString> ids = {
        text(""),
        text("-"),
        text("--1"),
        text("+1"),
        text(" 1"),
        text("1 "),
        text("1234567"),
        text("-1234567"),
        text("."),
        text(".."),
        text("../1"),
        text("..\\1"),
        text("1/2"),
        text("1\\2"),
        text("/1"),
        text("\\1"),
        text("C:"),
        text("C:1"),
        text("c:\\1"),
        text("1\t"),
        text("1\n"),
        text("\x01"
             "1"),
        text("1\0", 2),
        text("1.5"),
        text("1e2"),
        text("1-"),
        text("-1-"),
        text("一"),
        text("１"),
        text("٣"),
        text("0x1"),
        text("1,2"),
    };
    return ids;
}
} // namespace

// The valid cases are an optional single minus followed by one to six ASCII digits, so "123456"
// passes and "1234567" fails; leading zeros and "-0" pass unchanged.
TEST(Paths, SafeIdIsTheWrittenFormOfAnId)
{
    for (const char* id : {"0", "2", "15", "-3", "-0", "007", "123456", "-123456", "32767", "-32768"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(isSafeId(text(id)));
    }
    for (const QString& id : unsafeIds()) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(isSafeId(id));
    }
}

// Backslashes become forward slashes, and the parts are joined with exactly one separator whether
// the folder ends with '/' or the relative part starts with one. For example, "/" joined with
// "\data\maps\44.txt" gives "/data/maps/44.txt". Spaces and non-ASCII names pass unchanged.
TEST(Paths, DataPathJoinsBelowTheProgramFolder)
{
    struct JoinCase {
        const char* folder;
        const char* relative;
        const char* expected;
    };
    const std::vector<JoinCase> cases = {
        {"/game", "\\bases\\man\\u3.gif", "/game/bases/man/u3.gif"},
        {"/game/", "\\story.txt", "/game/story.txt"},
        {"/game", "story.txt", "/game/story.txt"},
        {"/", "\\data\\maps\\44.txt", "/data/maps/44.txt"},
        {"/game", "\\pic\\块数量.txt", "/game/pic/块数量.txt"},
        {"/game", "\\bases\\Runtime\\Gstart\\START Pure.gif", "/game/bases/Runtime/Gstart/START Pure.gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        common::setProgramFolder(text(c.folder));
        EXPECT_EQ(common::programFolder(), text(c.folder));
        EXPECT_EQ(common::dataPath(text(c.relative)), text(c.expected));
    }
    // Resets the global program folder so later tests start without one.
    common::setProgramFolder(QString());
}

// A valid id goes in verbatim ("007" stays "007"), while every unsafe id gives nullopt instead of
// being cleaned up.
TEST(Paths, PicturePathTakesAValidIdVerbatimAndNoOtherText)
{
    common::setProgramFolder(QStringLiteral("/game"));
    EXPECT_EQ(picturePath(u"\\bases\\pic\\", u"2", u".jpg"), QStringLiteral("/game/bases/pic/2.jpg"));
    EXPECT_EQ(picturePath(u"\\bases\\pic\\", u"007", u".jpg"), QStringLiteral("/game/bases/pic/007.jpg"));
    EXPECT_EQ(picturePath(u"\\bases\\thi\\", u"-3", u".gif"), QStringLiteral("/game/bases/thi/-3.gif"));
    EXPECT_EQ(picturePath(u"\\thi\\", u"-0", u".gif"), QStringLiteral("/game/thi/-0.gif"));
    for (const QString& id : unsafeIds()) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(picturePath(u"\\bases\\pic\\", id, u".jpg"), std::nullopt);
    }
    common::setProgramFolder(QString());
}

// Covers 3 program folders × 4 picture folders × every unsafe and valid id, including a picture
// folder with no trailing separator and an empty one. PictureFolder::path must match picturePath
// in every case, nullopt included.
TEST(Paths, APictureFolderMakesThePathsPicturePathMakes)
{
    // Program folders with and without a trailing separator, folders with
    // and without one of their own: each id's path is picturePath()'s.
    const char* const programFolders[] = {"/game", "/game/", "/"};
    const struct {
        const char16_t* folder;
        const char16_t* extension;
    } folders[] = {{u"\\bases\\pic\\", u".jpg"}, {u"\\thi\\", u".gif"}, {u"\\pic", u".jpg"}, {u"", u".gif"}};
    std::vector<QString> ids = unsafeIds();
    for (const char* valid : {"2", "007", "-3", "-0", "123456"})
        ids.push_back(text(valid));
    for (const char* program : programFolders) {
        common::setProgramFolder(text(program));
        for (const auto& f : folders) {
            // Made inside the program-folder loop after setProgramFolder, so each folder object is
            // built under the program folder it is checked against.
            const common::PictureFolder folder(f.folder, f.extension);
            for (const QString& id : ids) {
                SCOPED_TRACE(std::string(program) + " " + QString::fromUtf16(f.folder).toStdString() + " "
                             + id.toStdString());
                EXPECT_EQ(folder.path(id), picturePath(f.folder, id, f.extension));
            }
        }
    }
    common::setProgramFolder(QString());
}

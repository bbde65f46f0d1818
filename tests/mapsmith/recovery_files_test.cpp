// Recovery files are the user's own: whatever else stands under their names
// (a link, a folder, a FIFO, another user's file) is set aside and told,
// never written through or read as work; the folder must be the user's;
// and whatever the editor keeps it reads back, however long the ids.
#include "model.h"
#include "scripted_prompts.h"
#include "recovery/recovery.h"
#include "recovery/recoveryfile.h"

#include "common/core/mapfile.h"

#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace mapsmith;
using mapsmith_testing::ScriptedPrompts;
using mapsmith_testing::Unscripted;

namespace {

// Any user but this one (tests run as root can give files away).
constexpr uid_t OtherUser = 65534;

RecoveryData sample(const QString& first = QStringLiteral("7"))
{
    RecoveryData data;
    data.fileName = QStringLiteral("/maps/mine.txt");
    for (std::size_t k = 0; k < std::size_t(common::MapCellCount); ++k) {
        data.ids.background[k] = first;
        data.ids.thing[k] = QStringLiteral("-1");
    }
    return data;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

struct stat lstatOf(const QString& path)
{
    struct stat info { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

// The one entry beside `name` in the folder whose name starts with `prefix`.
QString onlyEntryStartingWith(const QString& folder, const QString& prefix)
{
    const QStringList found
        = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    QString match;
    for (const QString& entry : found) {
        if (entry.startsWith(prefix)) {
            EXPECT_TRUE(match.isEmpty()) << "two entries start with " << prefix.toStdString();
            match = entry;
        }
    }
    return match.isEmpty() ? QString() : QDir(folder).filePath(match);
}

class RecoveryFiles : public ::testing::Test {
public: // the case tables below reach these
    QString folder() const { return dir.filePath(QStringLiteral("recovery")); }
    QString own() const { return QDir(folder()).filePath(QStringLiteral("recovery-own.mapsmith")); }
    // A file outside the recovery folder that must never change.
    QString victim() const { return dir.filePath(QStringLiteral("notes.txt")); }
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0700), 0);
        writeBytes(victim(), "my own notes\n");
    }

    QTemporaryDir dir;
};

// What stands at the recovery file's name when a write comes: it is moved
// aside as it is and told; the write goes into a new file of the user's.
TEST_F(RecoveryFiles, WhatStandsInTheFilesPlaceIsSetAsideNeverWrittenThrough)
{
    struct Case {
        const char* name;
        std::function<void(const RecoveryFiles& t)> place;
        const char* told;
        mode_t kind; // what is found set aside
    };
    const Case cases[] = {
        {"a dangling link",
         [](const RecoveryFiles& t) { ASSERT_TRUE(QFile::link(t.dir.filePath(QStringLiteral("nowhere")), t.own())); },
         "符号链接", S_IFLNK},
        {"a link to the user's file", [](const RecoveryFiles& t) { ASSERT_TRUE(QFile::link(t.victim(), t.own())); },
         "符号链接", S_IFLNK},
        {"a link to another user's file",
         [](const RecoveryFiles& t) {
             ASSERT_EQ(::chown(QFile::encodeName(t.victim()).constData(), OtherUser, OtherUser), 0);
             ASSERT_TRUE(QFile::link(t.victim(), t.own()));
         },
         "符号链接", S_IFLNK},
        {"a folder", [](const RecoveryFiles& t) { ASSERT_TRUE(QDir().mkpath(t.own() + QStringLiteral("/inside"))); },
         "文件夹", S_IFDIR},
        {"a FIFO", [](const RecoveryFiles& t) { ASSERT_EQ(::mkfifo(QFile::encodeName(t.own()).constData(), 0600), 0); },
         "命名管道", S_IFIFO},
        {"another user's file",
         [](const RecoveryFiles& t) {
             writeBytes(t.own(), "theirs");
             ASSERT_EQ(::chown(QFile::encodeName(t.own()).constData(), OtherUser, OtherUser), 0);
         },
         "其他用户的文件", S_IFREG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (::geteuid() != 0 && std::string(c.name).find("another user") != std::string::npos)
            continue; // only root can give a file away
        QDir(folder()).removeRecursively();
        SetUp();
        c.place(*this);

        QString notice;
        const auto failure = RecoveryFile(own()).write(sample(), &notice);
        ASSERT_FALSE(failure) << failure->what();
        EXPECT_TRUE(notice.contains(QString::fromUtf8(c.told))) << notice.toStdString();
        EXPECT_EQ(contentOf(victim()), QByteArray("my own notes\n"));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));

        // The work is in a regular file of the user's, and reads back.
        const struct stat written = lstatOf(own());
        EXPECT_TRUE(S_ISREG(written.st_mode));
        EXPECT_EQ(written.st_uid, ::geteuid());
        EXPECT_EQ(written.st_mode & 0777, 0600u);
        RecoveryData back;
        ASSERT_FALSE(RecoveryFile(own()).read(back));
        EXPECT_EQ(back.ids.background, sample().ids.background);

        // What stood there is kept as it was, under the name told.
        const QString aside = onlyEntryStartingWith(folder(), QStringLiteral("recovery-own.mapsmith.unsafe-"));
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_TRUE(notice.contains(aside)) << notice.toStdString();
        EXPECT_EQ(lstatOf(aside).st_mode & S_IFMT, c.kind);
        // No temporary file stays behind.
        EXPECT_EQ(
            QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    }
}

// What stands under a recovery file's name when it is read is no work:
// refused with what it is, and nothing it points to is opened.
TEST_F(RecoveryFiles, OnlyTheUsersOwnRegularFileIsRead)
{
    const QString real = dir.filePath(QStringLiteral("real.mapsmith"));
    ASSERT_FALSE(RecoveryFile(real).write(sample()));
    struct Case {
        const char* name;
        std::function<void(const QString& path)> place;
        const char* reason;
    };
    const Case cases[] = {
        {"a link to a good recovery file", [&](const QString& path) { ASSERT_TRUE(QFile::link(real, path)); },
         "符号链接"},
        {"a dangling link",
         [&](const QString& path) { ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), path)); },
         "符号链接"},
        {"a FIFO without a writer",
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }, "命名管道"},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, "文件夹"},
        {"another user's good recovery file",
         [&](const QString& path) {
             ASSERT_TRUE(QFile::copy(real, path));
             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), OtherUser, OtherUser), 0);
         },
         "其他用户的文件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (::geteuid() != 0 && std::string(c.name).find("another user") != std::string::npos)
            continue;
        const QString path = QDir(folder()).filePath(QStringLiteral("recovery-%1.mapsmith").arg(&c - cases));
        c.place(path);
        RecoveryData data;
        const auto failure = RecoveryFile(path).read(data);
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->description().contains(QString::fromUtf8(c.reason))) << failure->what();
        // Set aside as it is: the link, not what it names.
        const QString aside = RecoveryFile(path).setAside(QStringLiteral("damaged"));
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_FALSE(RecoveryFile(path).exists());
    }
    RecoveryData still;
    EXPECT_FALSE(RecoveryFile(real).read(still)) << "the file a link named is untouched";
}

TEST_F(RecoveryFiles, TheFolderMustBeTheUsersOwn)
{
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));

    // A link in the folder's place: nothing is written where it points.
    const QString linked = dir.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(elsewhere, linked));
    auto failure = RecoveryFile(QDir(linked).filePath(QStringLiteral("recovery-x.mapsmith"))).write(sample());
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->description().contains(QStringLiteral("符号链接"))) << failure->what();
    EXPECT_TRUE(QDir(elsewhere).isEmpty());

    // Open to others: closed to them first, then written.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
    ASSERT_FALSE(RecoveryFile(own()).write(sample()));
    EXPECT_EQ(lstatOf(folder()).st_mode & 0777, 0755u);

    // Another user's folder is not used at all.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(elsewhere).constData(), OtherUser, OtherUser), 0);
        failure = RecoveryFile(QDir(elsewhere).filePath(QStringLiteral("recovery-x.mapsmith"))).write(sample());
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->description().contains(QStringLiteral("其他用户"))) << failure->what();
        EXPECT_TRUE(QDir(elsewhere).isEmpty());
    }

    // A folder made for recovery is the user's alone.
    const QString fresh = dir.filePath(QStringLiteral("a/b/recovery"));
    ASSERT_FALSE(RecoveryFile(QDir(fresh).filePath(QStringLiteral("recovery-x.mapsmith"))).write(sample()));
    EXPECT_EQ(lstatOf(fresh).st_mode & 0777, 0700u);
}

// The largest file the writer may write is the largest the reader takes:
// beyond it the reader refuses before reading a byte.
TEST_F(RecoveryFiles, TheReaderTakesEverythingUpToTheWritersLimit)
{
    // What a document can hold at most fits under the limit.
    EXPECT_GE(MaxRecoveryBytes, qint64(2) * common::MapCellCount * 2 * common::FieldReader::maxFieldBytes);
    // Sparse: no disk is used for it.
    QFile huge(own());
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(MaxRecoveryBytes + 1));
    huge.close();
    RecoveryData data;
    const auto failure = RecoveryFile(own()).read(data);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->description().contains(QStringLiteral("大得不正常"))) << failure->what();
}

// One editor's model on a small data tree and a recovery folder.
struct Session {
    explicit Session(const QString& recoveryFolder)
    {
        model.palettes().load();
        model.actions().setProgramEnd([](int) {});
        model.setRecoveryFolder(recoveryFolder);
        model.recovery()->onSetAside = [this](const QString& notice) { setAside.push_back(notice); };
    }
    void writeRecovery()
    {
        model.recovery()->writer().writeNow();
        model.recovery()->writer().finishWrite();
    }
    void paint(int cell) { model.document().paint(Layer::Thing, cell, CellValue{QStringLiteral("-1"), QString()}); }

    // A question beyond the script is closed, as a map maker may.
    ScriptedPrompts prompts{Unscripted{.questions = true}};
    EditorModel model{prompts};
    std::vector<QString> setAside;
};

class RecoveryOfAnEditor : public RecoveryFiles {
protected:
    void SetUp() override
    {
        RecoveryFiles::SetUp();
        tree.writePicture(QStringLiteral("pic/1.jpg"));
        tree.writePicture(QStringLiteral("thi/0.gif"));
        tree.writePicture(QStringLiteral("thi/-1.gif"));
        tree.write(QStringLiteral("pic/块数量.txt"), "1\r\n");
        tree.write(QStringLiteral("thi/块数量.txt"), "1\r\n");
    }
    testing_support::DataTree tree;
};

// A link swapped in for the running editor's own file while it works: the
// next write sets it aside, tells the editor, and never writes through it.
TEST_F(RecoveryOfAnEditor, ALinkSwappedInWhileRunningIsSetAsideAndTold)
{
    Session editor(folder());
    editor.paint(3);
    editor.writeRecovery();
    const QString path = editor.model.recovery()->own().path();
    ASSERT_TRUE(S_ISREG(lstatOf(path).st_mode));

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(victim(), path));
    editor.paint(4);
    editor.writeRecovery();

    EXPECT_EQ(contentOf(victim()), QByteArray("my own notes\n"));
    ASSERT_EQ(editor.setAside.size(), 1u);
    EXPECT_TRUE(editor.setAside[0].startsWith(QStringLiteral("自动恢复文件的位置上有符号链接，已移到：")))
        << editor.setAside[0].toStdString();
    RecoveryData back;
    ASSERT_FALSE(RecoveryFile(path).read(back));
    EXPECT_EQ(back.ids.thing[4], QStringLiteral("-1"));
    // The next write finds its own file and has nothing to tell.
    editor.paint(5);
    editor.writeRecovery();
    EXPECT_EQ(editor.setAside.size(), 1u);
}

// A link left under a recovery file's name is never offered as work: told,
// set aside, and the file it names stays as it was.
TEST_F(RecoveryOfAnEditor, ALinkLeftBehindIsToldAndSetAsideNotOffered)
{
    const QString good = dir.filePath(QStringLiteral("good.mapsmith"));
    ASSERT_FALSE(RecoveryFile(good).write(sample()));
    const QByteArray goodBytes = contentOf(good);
    const QString left = QDir(folder()).filePath(QStringLiteral("recovery-20260101-000000-1.mapsmith"));
    ASSERT_TRUE(QFile::link(good, left));

    Session editor(folder());
    editor.model.actions().offerRecovery();
    EXPECT_TRUE(editor.prompts.asked.empty());
    ASSERT_EQ(editor.prompts.told.size(), 1u);
    EXPECT_TRUE(editor.prompts.told[0].startsWith(QStringLiteral("自动恢复文件无法使用，已移到：")));
    EXPECT_TRUE(editor.prompts.told[0].contains(QStringLiteral("符号链接"))) << editor.prompts.told[0].toStdString();
    EXPECT_FALSE(RecoveryFile(left).exists());
    EXPECT_EQ(contentOf(good), goodBytes);
    EXPECT_FALSE(editor.model.document().isModified());
}

// A damaged map whose ids are as long as a map file's field can be, some
// 40 MB of them: the recovery file holds them all (twice the old limit) and
// the next editor brings every id back exactly.
TEST_F(RecoveryOfAnEditor, AMapOfHugeIdsComesBackExactly)
{
    const qsizetype longest = common::FieldReader::maxFieldBytes;
    QByteArray map;
    for (int k = 0; k < common::MapCellCount; ++k) {
        if (k < 40)
            map += '"' + QByteArray(longest, char('a' + k % 26)) + "\",\"0\"\r\n";
        else
            map += "\"1\",\"0\"\r\n";
    }
    tree.write(QStringLiteral("damaged.txt"), map);
    common::MapIds left;
    QString leftFile;
    {
        Session editor(folder());
        ASSERT_TRUE(editor.model.actions().loadMapFile(tree.path(QStringLiteral("damaged.txt"))));
        editor.paint(100);
        editor.writeRecovery();
        left = editor.model.document().ids();
        ASSERT_EQ(left.background[0].size(), longest);
        leftFile = editor.model.recovery()->own().path();
        EXPECT_GT(QFileInfo(leftFile).size(), 64 * 1024 * 1024);
    }
    // The editor is gone without a save: its file stays for the next one.
    ASSERT_TRUE(RecoveryFile(leftFile).exists());

    Session next(folder());
    next.prompts.answers = {Answer::Yes};
    next.model.actions().offerRecovery();
    ASSERT_EQ(next.prompts.asked.size(), 1u);
    EXPECT_TRUE(next.prompts.told.empty()) << next.prompts.told[0].toStdString();
    const common::MapIds back = next.model.document().ids();
    EXPECT_TRUE(back.background == left.background);
    EXPECT_TRUE(back.thing == left.thing);
    EXPECT_TRUE(next.model.document().isModified());
}

} // namespace

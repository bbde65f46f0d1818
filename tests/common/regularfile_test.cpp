// Opening a data file never waits and takes nothing but a regular file: a
// FIFO without a writer (where a plain open() blocks for ever), a socket, a
// device or a folder in a data file's place is refused at once, like a
// missing file. Every reader of the programs opens its files this way.
#include "common/core/fields.h"
#include "common/core/mapfile.h"
#include "common/core/pictures.h"
#include "common/core/regularfile.h"

#include "support/bad_files.h"
#include "support/fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using testing_support::Damage;
using testing_support::DataTree;

namespace {

// Each thing that is no data file, made in place of a good file.
const Damage NoFile[] = {Damage::Missing, Damage::Directory, Damage::Fifo, Damage::Socket, Damage::Device};

class RegularFileOnly : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override
    {
        tree.write(QStringLiteral("table.txt"), "\"1\",\"2\"\r\n");
        tree.writePicture(QStringLiteral("face.gif"));
        common::MapIds map;
        map.background[0] = QStringLiteral("2");
        tree.write(QStringLiteral("map.txt"), common::mapFileBytes(map));
        for (const char* name : {"table.txt", "face.gif", "map.txt"}) {
            const std::optional<QString> problem
                = testing_support::applyDamage(tree.path(QString::fromLatin1(name)), GetParam());
            ASSERT_FALSE(problem) << problem->toStdString();
        }
    }

    DataTree tree;
};

TEST_P(RegularFileOnly, IsRefusedAtOnceByEveryReader)
{
    const QString table = tree.path(QStringLiteral("table.txt"));
    EXPECT_EQ(common::openRegularFileDescriptor(table), -1);
    QFile file;
    EXPECT_FALSE(common::openRegularFile(file, table));
    EXPECT_FALSE(file.isOpen());

    // The readers: a table reports that it cannot open the file and names
    // it; a picture is not there; a map reads as no map.
    common::FieldFile fields(table);
    EXPECT_FALSE(fields.isOpen());
    try {
        fields.nextOrFail();
        ADD_FAILURE() << "a refused table gives no field";
    } catch (const common::GameError& error) {
        EXPECT_TRUE(error.description().contains(table)) << error.what();
    }
    EXPECT_FALSE(common::readPicture(tree.path(QStringLiteral("face.gif"))).has_value());
    const common::MapIds map = common::readMapFile(tree.path(QStringLiteral("map.txt")));
    EXPECT_TRUE(map.background[0].isEmpty());
}

INSTANTIATE_TEST_SUITE_P(NoDataFile, RegularFileOnly, ::testing::ValuesIn(NoFile),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return std::string(testing_support::damageName(info.param));
                         });

TEST(RegularFile, OpensForOrdinaryBlockingReads)
{
    DataTree tree;
    tree.write(QStringLiteral("table.txt"), "\"1\",\"2\"\r\n");
    common::MapIds map;
    map.background[0] = QStringLiteral("2");
    tree.write(QStringLiteral("map.txt"), common::mapFileBytes(map));
    EXPECT_EQ(common::readMapFile(tree.path(QStringLiteral("map.txt"))).background[0], QStringLiteral("2"));
    QFile file;
    ASSERT_TRUE(common::openRegularFile(file, tree.path(QStringLiteral("table.txt"))));
    EXPECT_EQ(file.readAll(), QByteArray("\"1\",\"2\"\r\n"));
    const int fd = common::openRegularFileDescriptor(tree.path(QStringLiteral("table.txt")));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "no program started later inherits it";
    ::close(fd);
}

} // namespace

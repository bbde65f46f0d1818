// The map-making core on its own: no widgets linked, no display, only a
// QCoreApplication. A map is read, changed and written back, and the pictures
// its ids name are read as images, as the command-line tools do.
#include "common/core/errors.h"
#include "common/core/mapfile.h"
#include "common/core/paths.h"
#include "common/core/pictures.h"

#include "support/fixtures.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class CoreOnly : public ::testing::Test {
protected:
    void TearDown() override { common::setProgramFolder(QString()); }
};

TEST_F(CoreOnly, RunsWithoutAnyDisplay)
{
    // A QPixmap made anywhere on the way would end the program here: Qt
    // refuses pixmaps without a QGuiApplication.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));
}

TEST_F(CoreOnly, ReadsChangesAndWritesAMap)
{
    testing_support::DataTree tree(QStringLiteral("wanderer"));
    const QString shipped = common::dataPath(u"\\data\\maps\\44.txt");
    const common::MapIds original = common::readMapFile(shipped);
    common::MapIds ids = original;
    ASSERT_FALSE(ids.background[0].isEmpty());
    ASSERT_FALSE(ids.thing[449].isEmpty());

    // Every cell's pictures can be read without a display.
    for (int k = 0; k < common::MapCellCount; ++k) {
        const auto background = common::picturePath(u"\\bases\\pic\\", ids.background[k], u".jpg");
        const auto thing = common::picturePath(u"\\bases\\thi\\", ids.thing[k], u".gif");
        ASSERT_TRUE(background && thing) << k;
        const auto image = common::readImage(*background);
        ASSERT_TRUE(image) << background->toStdString();
        EXPECT_EQ(image->size(), QSize(32, 32)) << k;
        ASSERT_TRUE(common::readImage(*thing)) << thing->toStdString();
    }

    ids.background[0] = QStringLiteral("3");
    ids.thing[0] = QStringLiteral("-2");
    ids.thing[449] = QString(); // written as "0"
    const QString changed = tree.path("data/maps/45.txt");
    ASSERT_EQ(common::writeMapFile(changed, ids), std::nullopt);

    const common::MapIds back = common::readMapFile(changed);
    EXPECT_EQ(back.background, ids.background);
    EXPECT_EQ(back.thing[0], QStringLiteral("-2"));
    EXPECT_EQ(back.thing[449], QStringLiteral("0"));
    for (int k = 1; k < common::MapCellCount - 1; ++k)
        ASSERT_EQ(back.thing[k], ids.thing[k]) << k;
    // The map it was read from is untouched.
    EXPECT_EQ(common::readMapFile(shipped).background, original.background);
    EXPECT_EQ(common::readMapFile(shipped).thing, original.thing);
}

TEST_F(CoreOnly, ImageReadingFailsLikePictureReading)
{
    testing_support::DataTree tree;
    tree.write("broken.gif", "not a picture at all");
    tree.writePicture("face.gif", 7, 9);
    struct Case {
        const char* name;
        QString path;
        int number; // 0: read
    };
    const Case cases[] = {
        {"a picture", tree.path("face.gif"), 0},
        {"missing", tree.path("missing.gif"), common::ErrFileNotFound},
        {"a folder", tree.root(), common::ErrFileNotFound},
        {"no picture", tree.path("broken.gif"), common::ErrInvalidPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::readImage(c.path).has_value(), c.number == 0);
        try {
            const QImage image = common::readImageOrFail(c.path);
            EXPECT_EQ(c.number, 0) << "no failure";
            EXPECT_EQ(image.size(), QSize(7, 9));
        } catch (const common::GameError& error) {
            EXPECT_EQ(error.number(), c.number);
            EXPECT_TRUE(error.description().contains(c.path)) << error.what();
        }
    }
}

} // namespace

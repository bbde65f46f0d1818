#include "world/gsub.h"
#include "world/session.h"

#include "common/core/errors.h"
#include "common/core/fields.h"
#include "common/core/numbers.h"
#include "common/core/paths.h"
#include "common/core/pictures.h"

#include <QFileInfo>

#include <cmath>

namespace GSub {

namespace {

// A failure that comes from the bag file itself (it is missing, or what it
// says cannot be put into the bag). The player can be told about it and the
// game can go on; any other failure on the way means a broken installation.
class BagFileError : public common::GameError {
public:
    using common::GameError::GameError;
};

constexpr int BagCells = world::BagContents::CellCount;

class BagReader {
public:
    BagReader()
        : m_file(common::dataPath(u"\\data\\savegames\\bag.txt"))
    {
    }

    [[noreturn]] void fail(int number, const QString& problem) const
    {
        throw BagFileError(number, QStringLiteral("背包文件 %1 %2").arg(m_file.path(), problem));
    }

    QString nextField(const QString& whatIsMissing)
    {
        if (!m_file.isOpen()) {
            const bool there = QFileInfo::exists(m_file.path());
            throw BagFileError(there ? common::ErrPathFileAccess : common::ErrFileNotFound,
                               there ? QStringLiteral("无法打开背包文件 %1").arg(m_file.path())
                                     : QStringLiteral("找不到背包文件 %1").arg(m_file.path()));
        }
        if (auto field = m_file.next())
            return *field;
        fail(common::ErrInputPastEnd, whatIsMissing);
    }

    // The number of items; 0 or less leaves the bag as it is.
    int count()
    {
        const QString text = nextField(QStringLiteral("是空的，缺少物品数量"));
        const auto value = common::strictNumber(text);
        if (!value)
            fail(common::ErrTypeMismatch, QStringLiteral("中的物品数量“%1”不是数字").arg(text.left(40)));
        const double n = common::roundHalfEven(*value);
        if (n < -32768 || n > 32767)
            fail(common::ErrOverflow, QStringLiteral("中的物品数量 %1 超出范围").arg(text.left(40)));
        if (n > BagCells)
            fail(common::ErrSubscriptOutOfRange,
                 QStringLiteral("中的物品数量为 %1，背包最多只能放 %2 件物品").arg(n).arg(BagCells));
        return int(n);
    }

    struct Item {
        int index = 0; // the catalog record
        QString id;    // the id written plainly, as Tag and file name
        QPixmap picture;
    };

    // Item number j (from 0) of count: a whole number that names a catalog
    // record and has a picture.
    Item item(int j, int count)
    {
        const int ordinal = j + 1;
        const QString text = nextField(QStringLiteral("写明有 %1 件物品，却只列出了 %2 个物品编号").arg(count).arg(j));
        const auto value = common::strictNumber(text);
        if (!value || *value != std::trunc(*value))
            fail(common::ErrTypeMismatch,
                 QStringLiteral("中的第 %1 个物品编号“%2”不是整数").arg(ordinal).arg(text.left(40)));
        const double number = *value;
        const int highest = world::session().ItemMaxIndex();
        if (!world::session().itemRecord(number))
            fail(common::ErrSubscriptOutOfRange,
                 QStringLiteral("中的第 %1 个物品编号 %2 不在物品目录中（编号 0 到 %3）")
                     .arg(ordinal)
                     .arg(text.trimmed().left(40))
                     .arg(highest));
        Item result;
        result.index = int(number);
        result.id = QString::number(result.index);
        const QString picturePath
            = common::dataPath(QStringLiteral("\\bases\\props\\") + result.id + QStringLiteral(".gif"));
        try {
            result.picture = common::readPictureOrFail(picturePath);
        } catch (const common::GameError& error) {
            fail(error.number(), error.number() == common::ErrFileNotFound
                                     ? QStringLiteral("中的第 %1 个物品（编号 %2）没有物品图片 %3")
                                           .arg(ordinal)
                                           .arg(result.id, picturePath)
                                     : QStringLiteral("中的第 %1 个物品（编号 %2）的图片 %3 无法读取")
                                           .arg(ordinal)
                                           .arg(result.id, picturePath));
        }
        return result;
    }

private:
    common::FieldFile m_file;
};

void fillBag(const BuildBagScreen& buildBagScreen)
{
    BagReader bag;
    const int count = bag.count();
    if (count <= 0)
        return; // the bag screen is not even built

    // The catalog is read with the map screen; LOAD pressed before the map
    // screen was ever opened finds none yet, so it is read here.
    world::GameSession& game = world::session();
    if (game.ItemCatalog.empty())
        common::passOn(LoadItemCatalog());

    for (int j = 0; j < count; ++j) {
        // The bag screen is built before the first item goes in: its
        // construction sets up every cell (and fails the load when the
        // screen cannot be built). Later calls find it built.
        if (buildBagScreen)
            common::passOn(buildBagScreen());
        // The whole item is checked before the cell changes, so a failing
        // item leaves its cell as it was and the cells before it filled.
        const auto item = bag.item(j, count);
        game.Bag.put(j, world::BagCell{item.id, game.ItemCatalog[std::size_t(item.index)].TipText, item.picture});
    }
}

} // namespace

std::optional<BagLoadFailure> LoadBag(const BuildBagScreen& buildBagScreen)
{
    try {
        fillBag(buildBagScreen);
        return std::nullopt;
    } catch (const BagFileError& error) {
        return BagLoadFailure{common::GameError(error.number(), error.description()), true};
    } catch (const common::GameError& error) {
        return BagLoadFailure{error, false};
    }
}

} // namespace GSub

/*
 * Counts the cells of an import plan that add a picture, and gives the name an imported file
 * takes.
 */
#include "pictures/pictureimport.h"

#include <QFileInfo>

// UNFINISHED: first version of the interface only; the bodies follow.

namespace mapsmith {

// A cell whose sameAs is set adds nothing; for example, four cells with one such cell give 3.
int ImportPlan::addedCount() const
{
    int added = 0;
    for (const ImportCell& cell : cells)
        added += cell.sameAs ? 0 : 1;
    return added;
}

ImportPlan planImport(const PictureSet&, const QStringList&, const ImportOptions&, const ImportProgress&)
{
    ImportPlan plan;
    plan.problems << QStringLiteral("尚未完成");
    return plan;
}

void applyImport(PictureSet&, const ImportPlan&, const ImportOptions&) {}

QString importName(const QString& file, const ImportOptions& options)
{
    // An empty options.name keeps each file's own name. completeBaseName drops only the last
    // suffix, so "a.b.png" gives "a.b".
    return options.name.isEmpty() ? QFileInfo(file).completeBaseName() : options.name;
}

std::optional<QString> tableNameProblem(const QString&) { return std::nullopt; }

} // namespace mapsmith

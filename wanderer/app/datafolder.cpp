/*
 * Reads --data into a Parsed: without the option both fields stay empty; a folder that
 * dataTreeProblem objects to yields only that error, otherwise its absolute path.
 */
#include "app/datafolder.h"

#include "common/core/gamefolder.h"

#include <QFileInfo>

namespace datafolder {

Parsed fromCommandLine(const common::CommandLine& line)
{
    Parsed parsed;
    if (!line.isSet(QStringLiteral("data")))
        return parsed;
    const QString given = line.value(QStringLiteral("data"));
    if (const auto problem = common::dataTreeProblem(given)) {
        parsed.error = *problem;
        return parsed;
    }
    parsed.folder = QFileInfo(given).absoluteFilePath();
    return parsed;
}

} // namespace datafolder

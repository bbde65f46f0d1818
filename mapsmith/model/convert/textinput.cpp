#include "convert/textinput.h"

#include "check/mapcheck.h"
#include "formats/mapfileprefix.h"
#include "common/core/regularfile.h"

#include <QFile>

namespace mapsmith {

namespace {
// A garbage file can give a finding per line: the first ones say enough.
constexpr qsizetype SaidFindings = 20;
} // namespace

TextInputVerdict checkTextInput(const QString& path)
{
    TextInputVerdict verdict;
    QFile file;
    if (!common::openRegularFile(file, path))
        return verdict;
    const auto prefix = common::readMapFilePrefix(file);
    if (!prefix)
        return verdict;
    const common::MapChecker checker({});
    qsizetype said = 0;
    qsizetype more = 0;
    for (const common::CheckFinding& finding : checker.check(prefix->bytes, prefix->linesBeyond)) {
        const bool error = finding.severity == common::CheckSeverity::Error;
        // Of the warnings only content never read matters here: it is not
        // carried over. The others (encoding, empty lines) change nothing.
        if (!error && finding.rule != u"shape.unread")
            continue;
        if (error && finding.rule.startsWith(u"shape."))
            verdict.refused = true;
        if (said++ >= SaidFindings) {
            ++more;
            continue;
        }
        verdict.said << QStringLiteral("第 %1 行：%2：%3")
                            .arg(finding.line)
                            .arg(error ? QStringLiteral("错误") : QStringLiteral("警告"), finding.text);
    }
    if (more > 0)
        verdict.said << QStringLiteral("……另有 %1 条").arg(more);
    return verdict;
}

} // namespace mapsmith

/*
 * Parses the command line the programs share, and answers help, version and usage errors before
 * any window exists. handleCommandLine runs the chain in order: argumentList decodes argv, and
 * parseCommandLine sorts it into one CommandLine outcome. Then answerCommandLine prints help,
 * version or the error and gives the exit code. Last, requireDisplay stops a run with no display.
 * The caller goes on only when every step gives nothing, and it then gets the file argument as an
 * absolute path. All output here goes through writeText, which escapes control characters.
 */
#include "common/core/cli.h"

#include "common/core/displaycheck.h"
#include "common/core/elide.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

#ifndef PROGRAM_VERSION
// The build may define PROGRAM_VERSION; without it, --version prints "0".
#define PROGRAM_VERSION "0"
#endif

namespace common {

namespace {

QString tryHelp(const CommandLineSpec& spec)
{
    // Every command-line error ends with this pointer to --help.
    return QStringLiteral("用 %1 --help 查看用法。").arg(spec.program);
}

} // namespace

bool writeText(std::FILE* stream, const QString& text)
{
    // Messages quote file content (ids, layer names, paths): an escape
    // sequence among it must reach the terminal as text, never as a command.
    const QByteArray bytes = escapedControls(text).toLocal8Bit();
    // Empty text writes 0 of 0 bytes, which still counts as fully written when the flush succeeds.
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushing here makes a failed buffered write, such as a full disk, show up in this result
    // rather than unnoticed at exit. ferror also catches earlier failures on the stream.
    const bool flushed = std::fflush(stream) == 0;
    return written == size_t(bytes.size()) && flushed && !std::ferror(stream);
}

QStringList argumentList(int argc, char** argv)
{
    QStringList arguments;
    // Starts at 1 to leave out argv[0]; parseCommandLine puts spec.program back in front.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

CommandLine parseCommandLine(const CommandLineSpec& spec, const QStringList& arguments)
{
    QCommandLineParser parser;
    // With this mode, "-help" is read as --help instead of as the letters -h -e -l -p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    QList<QCommandLineOption> own;
    for (const OptionSpec& option : spec.options) {
        // The options are kept in `own`, in the order of spec.options, so the loop below can ask
        // the parser about each one by the same index.
        own << (option.valueName.isEmpty() ? QCommandLineOption(option.name)
                                           : QCommandLineOption(option.name, option.help, option.valueName));
        parser.addOption(own.last());
    }

    CommandLine result;
    // The parser wants the program name in front.
    if (!parser.parse(QStringList{spec.program} + arguments)) {
        result.outcome = CommandLine::Outcome::Error;
        const QStringList unknown = parser.unknownOptionNames();
        // Unknown options are listed, joined with a Chinese comma. Other parse failures, such as
        // an option missing its value, keep the parser's own text.
        result.message = unknown.isEmpty() ? parser.errorText()
                                           : QStringLiteral("未知选项：%1").arg(unknown.join(QStringLiteral("，")));
        return result;
    }
    // Help is checked before version. Both end parsing before the program's own options and the
    // positional arguments are looked at, so those are never checked then.
    if (parser.isSet(help)) {
        result.outcome = CommandLine::Outcome::Help;
        return result;
    }
    if (parser.isSet(version)) {
        result.outcome = CommandLine::Outcome::Version;
        return result;
    }

    bool modeTakesFiles = false;
    for (qsizetype i = 0; i < spec.options.size(); ++i) {
        if (!parser.isSet(own[i]))
            continue;
        result.options.insert(spec.options[i].name, spec.options[i].valueName.isEmpty() ? QString()
                                                                                         : parser.value(own[i]));
        // Any given option marked takesFiles lets every positional argument through unchecked, in
        // result.positional.
        modeTakesFiles = modeTakesFiles || spec.options[i].takesFiles;
    }
    const QStringList positional = parser.positionalArguments();
    result.positional = positional;
    // With no positional arguments, the outcome stays the default Run with an empty file.
    if (positional.isEmpty() || modeTakesFiles)
        return result;
    result.outcome = CommandLine::Outcome::Error;
    // From here the positional arguments are read as the one file argument. Each failed check
    // keeps the Error outcome and sets its message.
    if (spec.fileArgument.isEmpty()) {
        result.message = QStringLiteral("不接受参数：%1").arg(positional.join(QLatin1Char(' ')));
        return result;
    }
    if (positional.size() > 1) {
        result.message = QStringLiteral("只能给一个%1：%2").arg(spec.fileArgument, positional.join(QLatin1Char(' ')));
        return result;
    }
    const QString& given = positional.first();
    if (given.isEmpty()) {
        result.message = QStringLiteral("%1为空").arg(spec.fileArgument);
        return result;
    }
    // Resolved against the directory the program was started in; the program
    // never changes it, but the path is kept whole all the same.
    const QFileInfo info(given);
    // Only a directory is refused here. A path that does not exist is not a directory, so it
    // passes.
    if (info.isDir()) {
        result.message = QStringLiteral("“%1”是文件夹，不是%2").arg(given, spec.fileArgument);
        return result;
    }
    // A file that is missing or unreadable is not refused here: it goes to
    // the load, which treats it as the load command does.
    result.outcome = CommandLine::Outcome::Run;
    // Started in /home/u, "maps/44.txt" becomes /home/u/maps/44.txt.
    result.file = info.absoluteFilePath();
    return result;
}

QString helpText(const CommandLineSpec& spec)
{
    QString text;
    if (spec.fileArgument.isEmpty())
        text += QStringLiteral("用法：%1 [选项]\n").arg(spec.program);
    else
        text += QStringLiteral("用法：%1 [选项] [%2]\n").arg(spec.program, spec.fileArgument);
    text += spec.summary + QLatin1Char('\n');
    text += QStringLiteral("\n选项：\n"
                           "  -h, --help     显示本帮助后退出\n"
                           "  -v, --version  显示版本后退出\n");
    for (const OptionSpec& option : spec.options) {
        const QString name = option.valueName.isEmpty()
                                 ? QStringLiteral("--%1").arg(option.name)
                                 : QStringLiteral("--%1 %2").arg(option.name, option.valueName);
        text += QStringLiteral("  %1  %2\n").arg(name, option.help);
    }
    if (!spec.fileArgument.isEmpty())
        text += QStringLiteral("\n参数：\n  %1  %2\n").arg(spec.fileArgument, spec.fileHelp);
    else
        text += QStringLiteral("\n不接受其他参数。\n");
    // The codes are filled in from ExitCode (0, 1, 2), so the help always matches the values the
    // program returns.
    text += QStringLiteral("\n退出码：\n"
                           "  %1  正常结束（包括 --help 和 --version）\n"
                           "  %2  出现未处理的错误：错误号和说明写在标准错误上\n"
                           "  %3  命令行有误，或找不到显示器\n")
                .arg(int(ExitOk))
                .arg(int(ExitFailure))
                .arg(int(ExitUsage));
    if (!spec.moreHelp.isEmpty())
        text += QLatin1Char('\n') + spec.moreHelp;
    return text;
}

QString versionText(const CommandLineSpec& spec)
{
    return QStringLiteral("%1 %2\n").arg(spec.program, QStringLiteral(PROGRAM_VERSION));
}

std::optional<int> answerCommandLine(const CommandLineSpec& spec, const CommandLine& line)
{
    // Help and version text go to stdout. If that write fails, the end is ExitFailure instead of
    // ExitOk.
    const auto answer = [&spec](const QString& text) -> int {
        if (writeText(stdout, text))
            return ExitOk;
        writeText(stderr, QStringLiteral("%1：无法写出到标准输出\n").arg(spec.program));
        return ExitFailure;
    };
    switch (line.outcome) {
    case CommandLine::Outcome::Help: return answer(helpText(spec));
    case CommandLine::Outcome::Version: return answer(versionText(spec));
    case CommandLine::Outcome::Error:
        writeText(stderr, QStringLiteral("%1：%2\n%3\n").arg(spec.program, line.message, tryHelp(spec)));
        return ExitUsage;
    // Run leaves the switch and gives nothing, so the caller goes on.
    case CommandLine::Outcome::Run: break;
    }
    return std::nullopt;
}

std::optional<int> requireDisplay(const CommandLineSpec& spec)
{
    if (!common::lacksDisplay())
        return std::nullopt;
    writeText(stderr, QStringLiteral("%1: no display found (set DISPLAY, or run under Xvfb).\n").arg(spec.program));
    return ExitUsage;
}

std::optional<int> handleCommandLine(const CommandLineSpec& spec, int argc, char** argv, QString* file)
{
    const CommandLine line = parseCommandLine(spec, argumentList(argc, argv));
    // Help, version and usage errors are answered before the display check, so they work on a
    // machine without a display.
    if (const auto code = answerCommandLine(spec, line))
        return code;
    if (const auto code = requireDisplay(spec))
        return code;
    // *file is written only when the program goes on.
    if (file)
        *file = line.file;
    return std::nullopt;
}

} // namespace common

// zv-ics: a base folder's plans out to an iCalendar file, and iCalendar
// files into its Plan.txt, by the same rules as Korvel's settings page.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "interop/PlanFolderTransfer.h"
#include "platform/texts/AtomicFile.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"

namespace {

constexpr const char* kUsage =
    "使い方:\n"
    "  zv-ics export [-d FOLDER] [-o FILE] [--from YYYY-MM-DD]\n"
    "  zv-ics import [-d FOLDER] [--today YYYY-MM-DD] FILE...\n"
    "  zv-ics --help | --version\n"
    "\n"
    "export  FOLDER の Plan.txt の予定を iCalendar (RFC 5545) で書き出します。\n"
    "        FILE を省くと標準出力へ。--from の日より前の予定は書き出しません。\n"
    "import  iCalendar ファイルの予定を FOLDER の Plan.txt に加えます (FILE が - なら標準入力)。\n"
    "        すでにある予定は加えません。--today は今日とする日です (既定はシステムの今日)。\n"
    "FOLDER の既定は今のフォルダです。結果は標準エラー (export) か標準出力 (import) に出ます。\n"
    "読めないファイルがあると何も書かずに終了コード 1 で終わります。\n";

struct UsageError {
    std::string what;
};

struct Arguments {
    std::string command;
    std::string folder;
    std::optional<std::string> output;
    std::optional<zv::TDateTime> from, today;
    std::vector<std::string> files;
};

zv::TDateTime ParseDay(const std::string& option, const std::string& text) {
    int year = 0, month = 0, day = 0;
    char tail = 0;
    if (text.size() == 10 && std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) == 3) {
        try {
            return zv::EncodeDate(year, month, day);
        } catch (const zv::ConversionError&) {
        }
    }
    throw UsageError{option + " には YYYY-MM-DD の日付を指定してください: " + text};
}

Arguments Parse(int argc, char** argv) {
    Arguments parsed;
    if (argc < 2) throw UsageError{"コマンドがありません"};
    parsed.command = argv[1];
    if (parsed.command != "export" && parsed.command != "import")
        throw UsageError{"知らないコマンドです: " + parsed.command};
    const bool importing = parsed.command == "import";
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError{arg + " の後に値がありません"};
            return argv[++i];
        };
        if (arg == "-d" || arg == "--folder") {
            parsed.folder = value();
        } else if (!importing && (arg == "-o" || arg == "--output")) {
            parsed.output = value();
        } else if (!importing && arg == "--from") {
            parsed.from = ParseDay(arg, value());
        } else if (importing && arg == "--today") {
            parsed.today = ParseDay(arg, value());
        } else if (importing && (arg == "-" || arg.empty() || arg[0] != '-')) {
            parsed.files.push_back(arg);
        } else {
            throw UsageError{"知らないオプションです: " + arg};
        }
    }
    if (importing && parsed.files.empty()) throw UsageError{"読み込むファイルがありません"};
    return parsed;
}

std::string BaseDirOf(const std::string& folder) {
    if (folder.empty()) {
        std::string current = zv::CurrentDirWithSeparator();
        if (current.empty()) throw zv::FileOpenError(".");
        return current;
    }
    return folder.back() == '/' ? folder : folder + "/";
}

std::string ReadInput(const std::string& name) {
    if (name != "-") return zv::ReadWholeFile(name);
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

int Export(const Arguments& args) {
    const zv::PlanExport done = zv::ExportPlanFolder(BaseDirOf(args.folder), args.from);
    if (args.output) {
        zv::SaveFileAtomically(*args.output, done.Calendar);
    } else {
        std::cout.write(done.Calendar.data(), static_cast<std::streamsize>(done.Calendar.size()));
        std::cout.flush();
        if (!std::cout) throw zv::StreamWriteError();
    }
    std::cerr << zv::ExportReport(done) << "\n";
    return 0;
}

int Import(const Arguments& args) {
    std::vector<zv::IcsSource> sources;
    for (const std::string& name : args.files)
        sources.push_back({name == "-" ? "標準入力" : zv::PathToUtf8Lossy(name), ReadInput(name)});
    const zv::TDateTime today = args.today.value_or(zv::Today());
    const zv::FolderImport done = zv::ImportIntoFolder(BaseDirOf(args.folder), sources, today);
    std::cout << zv::ImportReport(done) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << "zv-ics " << ZV_VERSION << "\n";
        return 0;
    }
    try {
        const Arguments args = Parse(argc, argv);
        return args.command == "export" ? Export(args) : Import(args);
    } catch (const UsageError& error) {
        std::cerr << "zv-ics: " << error.what << "\n" << kUsage;
        return 2;
    } catch (const zv::PlatformError& error) {
        std::cerr << "zv-ics: " << error.Message() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "zv-ics: " << error.what() << "\n";
        return 1;
    }
}

/*
 * Checks the data files of a test and returns the problems found, sorted by file and line. Each
 * file's raw bytes are looked at first; a file that is missing, unreadable or in UTF-16 gets no
 * closer look from the checks here. The questions, blocks and keys are then judged as TestContent
 * loaded them, while the mark-up files are gone through line by line from the bytes kept in
 * m_bytes.
 */
#include "ContentCheck.h"

#include "ContentText.h"
#include "ErrorText.h"
#include "Cp1251.h"
#include "PlatformError.h"
#include "StrToInt.h"
#include "TestContent.h"
#include "TextLines.h"
#include "WholeFile.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace fs = std::filesystem;

namespace {

using Severity = ContentProblem::Severity;

constexpr const char* Files[] = {"questions.txt", "blocks.txt", "keys.txt", "help.txt", "welcome.txt"};

// The server's welcome may be left out: its first page then shows the button alone.
constexpr const char* WelcomeName = "welcome.txt";

// The place in Files decides the order of the report: keys.txt gives 2, and a name not listed
// gives 5 and sorts behind the rest.
int fileOrder(const fs::path& file)
{
    const auto name = file.filename();
    return int(std::find(std::begin(Files), std::end(Files), name.string()) - std::begin(Files));
}

class Checker {
public:
    Checker(const fs::path& dataDir, const ContentCheck::PictureProblem& pictureProblem)
        : m_dataDir(dataDir)
        , m_pictureProblem(pictureProblem)
    {
    }

    ContentProblems run()
    {
        const bool questions = checkFile("questions.txt");
        const bool blocks = checkFile("blocks.txt");
        const bool keys = checkFile("keys.txt");
        TestContent content;
        content.Problems = &m_problems;
        // The load runs even when a file failed its check. Only the checks of that file's content
        // are skipped, so a missing questions.txt does not also bring a warning for each empty
        // question.
        content.loadData(m_dataDir);
        if (questions)
            checkQuestions(content);
        if (blocks)
            checkBlocks(content);
        if (keys)
            checkKeys(content);
        if (checkFile("help.txt"))
            checkMarkup("help.txt");
        std::error_code error;
        // With the error code, exists returns false on a failure instead of throwing.
        if (fs::exists(m_dataDir / WelcomeName, error) && checkFile(WelcomeName))
            checkMarkup(WelcomeName);
        std::stable_sort(m_problems.begin(), m_problems.end(), [](const auto& a, const auto& b) {
            return std::pair(fileOrder(a.File), a.Line) < std::pair(fileOrder(b.File), b.Line);
        });
        return std::move(m_problems);
    }

private:
    void add(Severity level, const fs::path& file, int line, std::string message)
    {
        m_problems.push_back({level, file, line, std::move(message)});
    }

    // The file's own problems: missing, unreadable, in neither encoding, lone CRs. True when the
    // file can be read further.
    bool checkFile(const char* name)
    {
        const fs::path file = m_dataDir / name;
        WholeFile whole = readWholeFile(file);
        // ENOTDIR means that a part of the path is not a directory, so the file cannot exist
        // either.
        if (whole.Error == ENOENT || whole.Error == ENOTDIR) {
            add(Severity::Error, file, 0, "файла нет: программа покажет вместо его содержимого пустоту");
            return false;
        }
        if (whole.Error != 0) {
            add(Severity::Error, file, 0, "файл не читается: " + systemErrorText(whole.Error));
            return false;
        }
        m_bytes[name] = whole.Bytes;
        const std::string_view bytes = whole.Bytes;
        // Notepad's "Unicode": every character reads wrong, which says all there is about its lines.
        if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
            add(Severity::Warning, file, 0,
                "файл в кодировке UTF-16: программа читает только UTF-8 и Windows-1251, и все символы будут "
                "показаны неверно; сохраните его в одной из них");
            return false;
        }
        if (!inEitherEncoding(bytes))
            add(Severity::Warning, file, 0,
                "файл ни в UTF-8, ни в Windows-1251: часть символов будет показана неверно");
        // The help viewer ends a line at a lone CR too, as does the server's reading of the same
        // mark-up; the other files drop it.
        if (std::string_view(name) == "help.txt" || std::string_view(name) == WelcomeName)
            return true;
        int line = 1;
        // A CR just before an LF belongs to a normal line end. One before another character, or as
        // the last byte of the file, is reported under the current line, which only an LF
        // advances.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n')
                ++line;
            else if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
                add(Severity::Warning, file, line,
                    "одиночный символ CR (возврат каретки): программа его пропускает, строка не кончается");
        }
        return true;
    }

    static bool inEitherEncoding(std::string_view bytes)
    {
        if (ContentText::detect(bytes) == ContentEncoding::Utf8)
            return Cp1251::isValidUtf8(withoutByteOrderMark(bytes));
        // The byte 0x98 has no letter in Windows-1251, and control characters other than the tab
        // and the line ends belong in no text.
        return std::none_of(bytes.begin(), bytes.end(), [](char c) {
            // Where char is signed, bytes from 0x80 up would be negative without the cast, and
            // Cyrillic letters would count as control characters.
            const auto byte = static_cast<unsigned char>(c);
            return byte == 0x98 || byte == 0x7F || (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n');
        });
    }

    void checkQuestions(const TestContent& content)
    {
        const fs::path file = m_dataDir / "questions.txt";
        // Question k stands on line k of the file, so k serves as the line number too.
        for (int k = 1; k <= QuestionCount; ++k)
            if (content.Questions[k].empty())
                add(Severity::Warning, file, k, "вопрос " + std::to_string(k) + " пуст");
    }

    void checkBlocks(const TestContent& content)
    {
        const fs::path file = m_dataDir / "blocks.txt";
        for (int i = 1; i <= BlockCount; ++i) {
            const TBlockInfo& block = content.Blocks[i];
            const int line = content.BlockLines[i];
            if (block.First > block.Last)
                add(Severity::Warning, file, line,
                    "блок " + std::to_string(i) + ": первый вопрос больше последнего, в блоке нет вопросов");
            if (block.Text.empty())
                add(Severity::Warning, file, line, "блок " + std::to_string(i) + ": нет вступления");
            // Comparing with earlier blocks only reports each pair once, at the later block.
            for (int j = 1; j < i; ++j) {
                const TBlockInfo& other = content.Blocks[j];
                // The shared questions run from the larger First to the smaller Last, cut to
                // 1..QuestionCount: with at least 20 questions, blocks 1–20 and 15–30 share 15–20.
                // A block whose First is past its Last leaves an empty range and no message.
                const int from = std::max({block.First, other.First, 1});
                const int to = std::min({block.Last, other.Last, QuestionCount});
                if (from <= to)
                    add(Severity::Warning, file, line,
                        "блок " + std::to_string(i) + " пересекается с блоком " + std::to_string(j) + ": " +
                            range(from, to));
            }
        }
        int k = 1;
        while (k <= QuestionCount) {
            if (inSomeBlock(content, k)) {
                ++k;
                continue;
            }
            // Gathers neighbouring questions outside all blocks into one message. If 41 to 45 are
            // left out, the inner loop stops with k at 46, hence the k - 1 below.
            const int from = k;
            while (k <= QuestionCount && !inSomeBlock(content, k))
                ++k;
            add(Severity::Warning, file, 0, range(from, k - 1) + " не входят ни в один блок");
        }
    }

    static bool inSomeBlock(const TestContent& content, int question)
    {
        return std::any_of(content.Blocks.begin(), content.Blocks.end(),
                           [&](const TBlockInfo& b) { return b.First <= question && question <= b.Last; });
    }

    static std::string range(int from, int to)
    {
        return from == to ? "вопрос " + std::to_string(from)
                          : "вопросы " + std::to_string(from) + "–" + std::to_string(to);
    }

    void checkKeys(const TestContent& content)
    {
        const fs::path file = m_dataDir / "keys.txt";
        std::array<bool, QuestionCount + 1> used{};
        for (int i = 1; i <= KeyCount; ++i) {
            const TKeyInfo& key = content.Keys[i];
            // The title of the last key is shown nowhere.
            if (i <= IndicatorCount && key.Title.empty())
                add(Severity::Warning, file, 2 * i - 1, "ключ " + std::to_string(i) + ": пустое название");
            std::map<int, int> seen;
            for (std::int32_t item : key.Items) {
                used[std::size_t(item)] = true;
                // Testing for exactly 2 gives one message per question and key, even when the
                // question is listed three times or more.
                if (++seen[item] == 2)
                    add(Severity::Warning, file, 2 * i,
                        "ключ " + std::to_string(i) + ": вопрос " + std::to_string(item) +
                            " указан не один раз и считается каждый раз");
            }
        }
        for (int k = 1; k <= QuestionCount; ++k)
            if (!used[std::size_t(k)])
                add(Severity::Warning, file, 0, "вопрос " + std::to_string(k) + " не входит ни в один ключ");
    }

    // A file in the viewer mark-up: the help text, or the server's welcome.
    void checkMarkup(const char* name)
    {
        const fs::path file = m_dataDir / name;
        // checkFile must have stored the bytes under this name, or the text is empty. Windows-1251
        // has one byte per character, which lets checkHelpLine pick out the command letter and
        // argument by position.
        const std::string text = ContentText::toCp1251(m_bytes[name]);
        int line = 0;
        for (std::string_view helpLine : splitLines(text))
            checkHelpLine(file, ++line, helpLine);
    }

    // A command is a #, a letter, one byte that is skipped and the argument: "#C 255" gives C and
    // 255. Lines without the # or too short for a letter pass unchecked.
    void checkHelpLine(const fs::path& file, int line, std::string_view text)
    {
        if (text.size() < 2 || text[0] != '#')
            return;
        const char letter = text[1];
        const std::string argument(text.size() > 3 ? text.substr(3) : std::string_view());
        switch (letter) {
        case 'A':
        case 'B':
        case 'L':
        case 'M':
        case 'W': return;
        case 'C':
        case 'S':
        // The number itself is dropped; only whether it converts matters. An empty argument is
        // tried as well.
        case 'X': try { strToInt(argument);
            } catch (const EConvertError& error) {
                add(Severity::Error, file, line, error.what());
            }
            return;
        case 'I': {
            const fs::path picture = ContentText::picturePath(m_dataDir, argument);
            // Without a callback, pictures go unchecked; with one, an empty result means there is
            // nothing to report.
            if (auto why = m_pictureProblem ? m_pictureProblem(picture) : std::nullopt)
                add(Severity::Error, file, line, "рисунок «" + Cp1251::toUtf8(argument) + "» не загружается: " + *why);
            return;
        }
        default:
            add(Severity::Warning, file, line,
                "неизвестная команда «#" + Cp1251::toUtf8(std::string(1, letter)) + "»: строка ничего не делает");
        }
    }

    fs::path m_dataDir;
    // Held by reference, so the callback must outlive the Checker.
    const ContentCheck::PictureProblem& m_pictureProblem;
    ContentProblems m_problems;
    std::map<std::string, std::string> m_bytes;
};

} // namespace

ContentProblems ContentCheck::run(const fs::path& dataDir, const PictureProblem& pictureProblem)
{
    return Checker(dataDir, pictureProblem).run();
}

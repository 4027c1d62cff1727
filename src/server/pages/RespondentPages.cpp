#include "RespondentPages.h"

#include "HtmlText.h"
#include "ReportIndicators.h"
#include "Scoring.h"

#include <tuple>

namespace {

constexpr const char* AtRoot = "../"; // from /t/TOKEN
constexpr const char* BelowRoot = "../../"; // from /t/TOKEN/about

std::string page(const char* kind, const std::string& title, const std::string& root, const std::string& main)
{
    return "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           title + " — Кординель</title>\n<link rel=\"stylesheet\" href=\"" + root +
           "static/kordinel.css\">\n<script src=\"" + root + "static/keys.js\" defer></script>\n</head>\n" +
           "<body data-page=\"" + kind + "\">\n<main>\n" + main + "</main>\n</body>\n</html>\n";
}

std::string hiddenAt(const std::string& at)
{
    return "<input type=\"hidden\" name=\"at\" value=\"" + htmlText(at) + "\">\n";
}

std::string button(const std::string& value, const std::string& label, bool enabled, const std::string& extra = "")
{
    return "<button type=\"submit\" name=\"action\" value=\"" + value + "\"" + (enabled ? "" : " disabled") + extra +
           ">" + label + "</button>\n";
}

std::string aboutLink(const std::string& token)
{
    return "<p><a href=\"" + htmlText(token) + "/about\">О программе</a></p>\n";
}

} // namespace

std::string RespondentPages::welcome(const std::string& token) const
{
    // The page keeps the "about" kind and step of the window's first page, so that a link works
    // the same whichever text a practice gives it.
    std::string main = "<h1>Тест «Кординель»</h1>\n";
    if (!m_site.Welcome.BodyParts.empty())
        main += "<div class=\"help\" id=\"welcome\">\n" + m_site.Welcome.body(AtRoot) + "</div>\n";
    main += "<form method=\"post\">\n" + hiddenAt("about") + "<div class=\"row\">" +
            button("start", "Начать тест", true, " class=\"primary\"") + "</div>\n</form>\n" + aboutLink(token);
    return page("about", "Тест", AtRoot, main);
}

std::string RespondentPages::about(const std::string& token) const
{
    std::string main = "<h1>О программе</h1>\n<div class=\"help\">\n" + m_site.Help.body(BelowRoot) + "</div>\n";
    main += "<p><a href=\"../" + htmlText(token) + "\">Вернуться к тесту</a></p>\n";
    return page("about", "О программе", BelowRoot, main);
}

std::string RespondentPages::blockTitle(int block)
{
    return "Блок " + std::to_string(block) + ": " + htmlTextOfCp1251(BlockNames()[block]);
}

std::string RespondentPages::intro(const Respondent& respondent, const std::string& token) const
{
    const std::string title = blockTitle(respondent.CurBlock);
    const std::string main = "<h1>" + title + "</h1>\n<p class=\"intro\">" +
                             htmlTextOfCp1251(m_site.Content.Blocks[respondent.CurBlock].Text) + "</p>\n<form method=\"post\">\n" +
                             hiddenAt("intro") + "<div class=\"row\">" +
                             button("continue", "Продолжить", true, " class=\"primary\" autofocus") +
                             "</div>\n</form>\n" + aboutLink(token);
    return page("intro", title, AtRoot, main);
}

std::string RespondentPages::question(const Respondent& respondent, const ProgressRecorder& view,
                                      const std::string& token) const
{
    const int n = respondent.CurQuestion;
    const std::string number = "Вопрос " + std::to_string(n) + " из " + std::to_string(QuestionCount);
    const bool answered = n < respondent.MaxQuestion;
    const bool yes = answered && respondent.Answers[n] == 1;
    const auto pressed = [answered](bool given) {
        return std::string(answered ? (given ? " aria-pressed=\"true\"" : " aria-pressed=\"false\"") : "");
    };
    // The heading names the block; the question itself stays the form's legend.
    std::string main = "<h1>" + blockTitle(respondent.CurBlock) + "</h1>\n<p id=\"progress\">" + number + "</p>\n<form method=\"post\">\n" +
                       hiddenAt("q" + std::to_string(n)) + "<fieldset>\n<legend id=\"question\">" +
                       htmlTextOfCp1251(m_site.Content.Questions[n]) + "</legend>\n";
    if (answered)
        main += std::string("<p id=\"given\">Ваш ответ: ") + (yes ? "да" : "нет") + "</p>\n";
    main += "<div class=\"row\">" + button("yes", "Да", true, pressed(yes)) + button("no", "Нет", true, pressed(!yes && answered)) +
            "</div>\n</fieldset>\n<div class=\"row\">" + button("prev", "‹ Предыдущий", view.PrevEnabled) +
            button("next", "Следующий &gt;", view.NextEnabled) + "</div>\n<nav class=\"row\" aria-label=\"Блоки\">";
    for (int block = 1; block <= BlockCount; ++block) {
        const std::string current = block == respondent.CurBlock ? " aria-current=\"step\"" : "";
        main += button("block" + std::to_string(block), "Блок " + std::to_string(block),
                       view.BlockEnabled.at(std::size_t(block)), current);
    }
    main += "</nav>\n</form>\n";
    return page("question", number, AtRoot, main + aboutLink(token));
}

std::string RespondentPages::result(const Respondent& respondent, const std::string& token) const
{
    std::string main = "<h1>Результат</h1>\n";
    if (!respondent.Name.empty())
        main += "<p id=\"name\">" + htmlText(respondent.Name) + "</p>\n";
    if (m_site.Results == ResultsShown::Yes) {
        TResults results;
        ComputeResults(respondent.Answers, m_site.Content.Keys, results);
        const ReportIndicators indicators(m_site.Content.Keys, results);
        const std::string base = htmlText(token);
        // The indicators come first as text, readable on any screen; each picture is drawn for a
        // fixed size, so on a narrow screen it is shrunk and opens at its own size from its link.
        main += "<table id=\"indicators\">\n<caption>Показатели</caption>\n"
                "<tr><th scope=\"col\">№</th><th scope=\"col\">Показатель</th><th scope=\"col\">%</th></tr>\n";
        for (int i = 1; i <= ReportIndicators::Count; ++i) {
            const ReportIndicator& indicator = indicators[i];
            main += std::string("<tr") + (indicator.Marked ? " class=\"marked\"" : "") + "><td>" + std::to_string(i) +
                    "</td><td>" + htmlTextOfCp1251(indicator.Title) + "</td><td>" +
                    std::to_string(indicator.Percent) + "</td></tr>\n";
        }
        main += "</table>\n<p>Рисунки открываются в полном размере по нажатию.</p>\n";
        for (const auto& [file, alt, size] :
             {std::tuple{"table.png", "Таблица показателей", "width=\"399\" height=\"424\""},
              std::tuple{"graph.png", "График показателей", "width=\"465\" height=\"329\""}}) {
            const std::string source = base + "/" + file;
            main += "<figure><a href=\"" + source + "\"><img src=\"" + source + "\" alt=\"" + alt + "\" " + size +
                    "></a></figure>\n";
        }
    }
    main += "<p id=\"thanks\">Спасибо! Ваши ответы сохранены.</p>\n";
    return page("result", "Результат", AtRoot, main);
}

std::string RespondentPages::notFound(const std::string& root)
{
    return page("notfound", "Страница не найдена", root,
                "<h1>Страница не найдена</h1>\n<p>Такой ссылки нет. Проверьте, что ссылка из приглашения "
                "скопирована целиком.</p>\n");
}

std::string RespondentPages::failure(int status, const std::string& message, const std::string& root)
{
    return page("error", "Ошибка " + std::to_string(status), root,
                "<h1>Ошибка " + std::to_string(status) + "</h1>\n<p>" + htmlText(message) + "</p>\n");
}

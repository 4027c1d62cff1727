/*
 * Builds the respondent's HTML pages, from the welcome through the introductions and questions to
 * the result, and the error pages. Each method puts its body together and hands it to page(),
 * which adds the shell with the key script. The steps of the test are forms without an action, so
 * they post to the page's own address: the hidden "at" field names the step and the pressed button
 * sends "action". Which moves a question page offers is read from a ProgressRecorder, not worked
 * out here.
 */
#include "RespondentPages.h"

#include "HtmlText.h"
#include "IndicatorTable.h"
#include "PageParts.h"
#include "ResultPictures.h"

namespace {

constexpr Html::Literal AtRoot = "../"; // from /t/TOKEN
constexpr Html::Literal BelowRoot = "../../"; // from /t/TOKEN/about

std::string page(Html::Literal kind, const Html& title, const Html& root, const Html& main)
{
    return htmlPage(kind, title, root, PageKeys::Added, main).bytes();
}

// The step travels with the form as "about", "intro" or, for question 12, "q12", so a post says
// which page it was sent from.
Html hiddenAt(const Html& at) { return hiddenField("at", at); }

enum class Enabled { Yes, No };

Enabled enabledIf(bool enabled) { return enabled ? Enabled::Yes : Enabled::No; }

// The buttons share the name "action", and a browser sends the value of the pressed one only.
// `extra` is put right after the other attributes, so it must begin with a space.
Html button(const Html& value, const Html& label, Enabled enabled, const Html& extra = {})
{
    return "<button type=\"submit\" name=\"action\" value=\"" + value + "\"" +
           (enabled == Enabled::Yes ? Html() : Html(" disabled")) + extra + ">" + label + "</button>\n";
}

Html aboutLink(const std::string& token)
{
    // From /t/TOKEN this leads to /t/TOKEN/about; on a page of another depth the same link would
    // miss.
    return "<p><a href=\"" + htmlText(token) + "/about\">О программе</a></p>\n";
}

} // namespace

std::string RespondentPages::welcome(const std::string& token) const
{
    // The page keeps the "about" kind and step of the window's first page, so that a link works
    // the same whichever text a practice gives it.
    Html main = Html("<h1>Тест «Кординель»</h1>\n");
    // Without a welcome text the empty box is left out, and the heading and the start form remain.
    if (!m_site.Welcome.BodyParts.empty())
        main += "<div class=\"help\" id=\"welcome\">\n" + m_site.Welcome.body(AtRoot) + "</div>\n";
    main += "<form method=\"post\">\n" + hiddenAt(Html("about")) + "<div class=\"row\">" +
            button(Html("start"), Html("Начать тест"), Enabled::Yes, Html(" class=\"primary\"")) +
            "</div>\n</form>\n" + aboutLink(token);
    return page("about", Html("Тест"), AtRoot, main);
}

std::string RespondentPages::about(const std::string& token) const
{
    // The page lies one level deeper than the others, so the help text gets the deeper root, and
    // "../TOKEN" leads back to /t/TOKEN.
    const Html main = "<h1>О программе</h1>\n<div class=\"help\">\n" + m_site.Help.body(BelowRoot) +
                      "</div>\n<p><a href=\"../" + htmlText(token) + "\">Вернуться к тесту</a></p>\n";
    return page("about", Html("О программе"), BelowRoot, main);
}

Html RespondentPages::blockTitle(int block)
{
    // The block's name is Windows-1251 content and is converted, while the words around it are
    // already UTF-8.
    return "Блок " + Html::number(block) + ": " + htmlTextOfCp1251(BlockNames()[block]);
}

std::string RespondentPages::intro(const Respondent& respondent, const std::string& token) const
{
    const Html title = blockTitle(respondent.CurBlock);
    // The button has the focus when the page opens, so the keyboard can go on at once.
    const Html main = "<h1>" + title + "</h1>\n<p class=\"intro\">" +
                      htmlTextOfCp1251(m_site.Content.Blocks[respondent.CurBlock].Text) +
                      "</p>\n<form method=\"post\">\n" + hiddenAt(Html("intro")) + "<div class=\"row\">" +
                      button(Html("continue"), Html("Продолжить"), Enabled::Yes,
                             Html(" class=\"primary\" autofocus")) +
                      "</div>\n</form>\n" + aboutLink(token);
    return page("intro", title, AtRoot, main);
}

std::string RespondentPages::question(const Respondent& respondent, const ProgressRecorder& view,
                                      const std::string& token) const
{
    const int n = respondent.CurQuestion;
    const Html number = "Вопрос " + Html::number(n) + " из " + Html::number(QuestionCount);
    // The furthest question reached is the first one not answered yet.
    const bool answered = n < respondent.MaxQuestion;
    // With MaxQuestion at 12, question 11 is answered and question 12 is not. The stored value
    // counts only for an answered question, so an open one is not taken for a "no".
    const bool yes = answered && respondent.Answers[n] == 1;
    // Before an answer neither button has aria-pressed, as nothing has been chosen; after a "no",
    // "Да" has "false" and "Нет" has "true".
    const auto pressed = [answered](bool given) {
        if (!answered)
            return Html();
        return given ? Html(" aria-pressed=\"true\"") : Html(" aria-pressed=\"false\"");
    };
    // The heading names the block; the question itself stays the form's legend.
    Html main = "<h1>" + blockTitle(respondent.CurBlock) + "</h1>\n<p id=\"progress\">" + number +
                "</p>\n<form method=\"post\">\n" + hiddenAt("q" + Html::number(n)) +
                "<fieldset>\n<legend id=\"question\">" + htmlTextOfCp1251(m_site.Content.Questions[n]) + "</legend>\n";
    if (answered)
        main += "<p id=\"given\">Ваш ответ: " + (yes ? Html("да") : Html("нет")) + "</p>\n";
    // "Да" and "Нет" stay enabled on an answered question too; only the moves back and forward
    // depend on the view.
    main += "<div class=\"row\">" + button(Html("yes"), Html("Да"), Enabled::Yes, pressed(yes)) +
            button(Html("no"), Html("Нет"), Enabled::Yes, pressed(!yes && answered)) +
            "</div>\n</fieldset>\n<div class=\"row\">" +
            button(Html("prev"), Html("‹ Предыдущий"), enabledIf(view.PrevEnabled)) +
            button(Html("next"), Html("Следующий &gt;"), enabledIf(view.NextEnabled)) +
            "</div>\n<nav class=\"row\" aria-label=\"Блоки\">";
    for (int block = 1; block <= BlockCount; ++block) {
        // BlockEnabled is indexed by the block's number, its place 0 being unused here; at()
        // throws for a number past its five places.
        main += button("block" + Html::number(block), "Блок " + Html::number(block),
                       enabledIf(view.BlockEnabled.at(std::size_t(block))),
                       block == respondent.CurBlock ? Html(" aria-current=\"step\"") : Html());
    }
    main += "</nav>\n</form>\n" + aboutLink(token);
    return page("question", number, AtRoot, main);
}

std::string RespondentPages::result(const Respondent& respondent, const std::string& token) const
{
    Html main = Html("<h1>Результат</h1>\n");
    if (!respondent.Name.empty())
        main += "<p id=\"name\">" + htmlText(respondent.Name) + "</p>\n";
    // When results are not to be shown, the respondent gets the name, if there is one, and the
    // thanks, and nothing is computed.
    if (m_site.Results == ResultsShown::Yes) {
        // The indicators come first as text, readable on any screen; each picture is drawn for a
        // fixed size, so on a narrow screen it is shrunk and opens at its own size from its link.
        main += indicatorTable(indicatorsOf(m_site.Content, respondent.Answers)) +
                "<p>Рисунки открываются в полном размере по нажатию.</p>\n" +
                resultFigures(htmlText(token), FigureLink::ToPicture);
    }
    main += "<p id=\"thanks\">Спасибо! Ваши ответы сохранены.</p>\n";
    return page("result", Html("Результат"), AtRoot, main);
}

std::string RespondentPages::notFound(const std::string& root)
{
    // The root comes from the caller, because an address that was not found can have any depth.
    return page("notfound", Html("Страница не найдена"), htmlText(root),
                Html("<h1>Страница не найдена</h1>\n<p>Такой ссылки нет. Проверьте, что ссылка из приглашения "
                     "скопирована целиком.</p>\n"));
}

std::string RespondentPages::failure(int status, const std::string& message, const std::string& root)
{
    // The status is only printed here; setting the response's own status is left to the caller.
    const Html title = "Ошибка " + Html::number(status);
    return page("error", title, htmlText(root), "<h1>" + title + "</h1>\n<p>" + htmlText(message) + "</p>\n");
}

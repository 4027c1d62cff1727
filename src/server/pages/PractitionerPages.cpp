#include "PractitionerPages.h"

#include "HtmlText.h"
#include "PageDate.h"
#include "ReportIndicators.h"
#include "Scoring.h"

#include <algorithm>

namespace {

constexpr const char* DeskRoot = "../"; // from /admin/ and /admin/login
constexpr const char* RespondentRoot = "../../"; // from /admin/r/ID
constexpr const char* DeleteRoot = "../../../"; // from /admin/r/ID/delete

std::string page(const char* kind, const std::string& title, const std::string& root, const std::string& main)
{
    return "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           title + " — Кординель</title>\n<link rel=\"stylesheet\" href=\"" + root +
           "static/kordinel.css\">\n</head>\n<body data-page=\"" + kind + "\">\n<main>\n" + main +
           "</main>\n</body>\n</html>\n";
}

std::string csrf(const std::string& formToken)
{
    return "<input type=\"hidden\" name=\"csrf\" value=\"" + htmlText(formToken) + "\">\n";
}

// The links every page of a signed-in practitioner starts with.
std::string header(const std::string& root, const std::string& formToken)
{
    return "<nav class=\"row\" aria-label=\"Разделы\"><a href=\"" + root +
           "admin/\">Приглашения</a>\n<form method=\"post\" action=\"" + root + "admin/logout\">\n" + csrf(formToken) +
           "<button type=\"submit\">Выйти</button>\n</form></nav>\n";
}

std::string nameOf(const Respondent& respondent)
{
    return respondent.Name.empty() ? std::string("<span class=\"muted\">без имени</span>") : htmlText(respondent.Name);
}

// The list's search: a name and a state, sent as the address's query.
std::string searchForm(const ListQuery& query)
{
    static constexpr std::pair<ListQuery::State, const char*> states[] = {
        {ListQuery::State::Any, "все"},
        {ListQuery::State::NotStarted, "не начатые"},
        {ListQuery::State::InProgress, "начатые"},
        {ListQuery::State::Finished, "завершенные"},
    };
    std::string form = "<form method=\"get\" action=\"./\" role=\"search\" class=\"row\">\n"
                       "<p><label for=\"q\">ФИО содержит</label><br>\n<input type=\"search\" id=\"q\" name=\"q\" "
                       "maxlength=\"200\" value=\"" +
                       htmlText(query.NameHas) +
                       "\"></p>\n<p><label for=\"state\">Состояние</label><br>\n<select id=\"state\" name=\"state\">\n";
    for (std::size_t i = 0; i < std::size(states); ++i) {
        form += "<option value=\"" + std::string(ListQuery::nameOf(states[i].first)) + "\"" +
                (states[i].first == query.Shown ? " selected" : "") + ">" + states[i].second + "</option>\n";
    }
    return form + "</select></p>\n<p><br><button type=\"submit\">Найти</button></p>\n</form>\n";
}

} // namespace

std::string PractitionerPages::stateOf(const Respondent& respondent)
{
    if (!respondent.Started)
        return "не начат";
    if (respondent.finished())
        return "завершен " + pageDate(respondent.FinishedDate);
    return "Вопрос " + std::to_string(respondent.CurQuestion) + " из " + std::to_string(QuestionCount);
}

std::string PractitionerPages::login(const std::string& formToken, const std::string& problem)
{
    std::string main = "<h1>Вход для специалиста</h1>\n";
    if (!problem.empty())
        main += "<p id=\"problem\" role=\"alert\">" + htmlText(problem) + "</p>\n";
    main += "<form method=\"post\" action=\"login\">\n" + csrf(formToken) +
            "<p><label for=\"password\">Пароль</label><br>\n<input type=\"password\" id=\"password\" name=\"password\" "
            "autocomplete=\"current-password\" required autofocus></p>\n"
            "<div class=\"row\"><button type=\"submit\" class=\"primary\">Войти</button></div>\n</form>\n";
    return page("login", "Вход", DeskRoot, main);
}

std::string PractitionerPages::noPassword()
{
    return page("login", "Вход", DeskRoot,
                "<h1>Вход для специалиста</h1>\n<p id=\"problem\">Пароль еще не задан. Задайте его на сервере командой "
                "<code>kordinel-server password --db ФАЙЛ</code> и откройте эту страницу снова.</p>\n");
}

std::string PractitionerPages::list(const ListPage& listed, const std::string& formToken)
{
    std::string main =
        header(DeskRoot, formToken) +
        "<h1>Приглашения</h1>\n<h2>Новые приглашения</h2>\n<form method=\"post\" action=\"invite\">\n" +
        csrf(formToken) +
        "<p><label for=\"name\">ФИО респондента (необязательно)</label><br>\n"
        "<input type=\"text\" id=\"name\" name=\"name\" maxlength=\"200\" autocomplete=\"off\"></p>\n"
        "<p><label for=\"count\">Сколько ссылок создать</label><br>\n"
        "<input type=\"number\" id=\"count\" name=\"count\" min=\"1\" max=\"100\" value=\"1\" required></p>\n"
        "<div class=\"row\"><button type=\"submit\" class=\"primary\">Создать</button></div>\n</form>\n"
        "<h2>Респонденты</h2>\n";
    const ListQuery& query = listed.Query;
    const bool everything = query == ListQuery{};
    if (listed.Shown.empty() && everything)
        return page("list", "Приглашения", DeskRoot, main + "<p id=\"empty\">Приглашений пока нет.</p>\n");
    main += "<p><a href=\"summary.csv\">Сводка всех завершивших тест (summary.csv)</a></p>\n" + searchForm(query);
    if (listed.Shown.empty()) {
        main += "<p id=\"empty\">Таких приглашений нет.</p>\n<p><a href=\"./\">Все приглашения</a></p>\n";
        return page("list", "Приглашения", DeskRoot, main);
    }
    // A long name widens the table rather than break: on a narrow screen it scrolls in its box.
    main += "<div class=\"wide\" role=\"region\" aria-label=\"Респонденты\" tabindex=\"0\">\n"
            "<table id=\"respondents\">\n<tr><th scope=\"col\">ФИО</th><th scope=\"col\">Приглашение</th>"
            "<th scope=\"col\">Состояние</th><th scope=\"col\">Данные</th></tr>\n";
    for (const Respondent& respondent : listed.Shown) {
        const std::string id = std::to_string(respondent.Id);
        main += "<tr data-id=\"" + id + "\"><td>" + nameOf(respondent) + "</td><td>" +
                pageDateOf(respondent.CreatedAt) + "</td><td>" + htmlText(stateOf(respondent)) +
                "</td><td><a href=\"r/" + id + "\">" + (respondent.finished() ? "Результат" : "Открыть") +
                "</a></td></tr>\n";
    }
    main += "</table>\n</div>\n";
    if (listed.NewerAfter != 0 || listed.OlderBefore != 0) {
        main += "<nav class=\"row\" aria-label=\"Страницы списка\">";
        if (listed.NewerAfter != 0)
            main += "<a href=\"./" + htmlText(query.query(0, 0)) + "\">В начало</a> <a rel=\"prev\" href=\"./" +
                    htmlText(query.query(0, listed.NewerAfter)) + "\">‹ Более новые</a> ";
        if (listed.OlderBefore != 0)
            main +=
                "<a rel=\"next\" href=\"./" + htmlText(query.query(listed.OlderBefore, 0)) + "\">Более ранние ›</a>";
        main += "</nav>\n";
    }
    return page("list", "Приглашения", DeskRoot, main);
}

std::string PractitionerPages::invited(const std::vector<std::string>& links, const std::string& name,
                                       const std::string& formToken)
{
    std::string text;
    for (const std::string& link : links)
        text += htmlText(link) + "\n";
    std::string main = header(DeskRoot, formToken) + "<h1>Приглашения созданы</h1>\n<p>";
    main += name.empty() ? std::string("Ссылок без имени: ") + std::to_string(links.size()) + "."
                         : "Для «" + htmlText(name) + "», ссылок: " + std::to_string(links.size()) + ".";
    main += " Скопируйте их и передайте респондентам: сервер хранит только их отпечатки, и показать ссылки снова "
            "он не сможет.</p>\n<p><label for=\"links\">Ссылки, по одной в строке</label><br>\n"
            "<textarea id=\"links\" readonly rows=\"" +
            std::to_string(std::min<std::size_t>(links.size(), 10) + 1) + "\" cols=\"60\">" + text +
            "</textarea></p>\n<p><a href=\"./\">К списку приглашений</a></p>\n";
    return page("invited", "Приглашения созданы", DeskRoot, main);
}

std::string PractitionerPages::respondent(const Respondent& respondent, const std::string& formToken) const
{
    const std::string id = std::to_string(respondent.Id);
    std::string main = header(RespondentRoot, formToken) + "<h1>Респондент</h1>\n<p id=\"name\">" + nameOf(respondent) +
                       "</p>\n<p id=\"state\">" + htmlText(stateOf(respondent)) + "</p>\n";
    if (respondent.finished()) {
        TResults results;
        ComputeResults(respondent.Answers, m_site.Content.Keys, results);
        const ReportIndicators indicators(m_site.Content.Keys, results);
        main += "<h2>Отчет</h2>\n<ul id=\"downloads\">\n";
        for (const char* extension : {"html", "jpg", "xml", "pdf"})
            main += "<li><a href=\"" + id + "/report." + extension + "\">Скачать " + extension + "</a></li>\n";
        main += "</ul>\n<h2>Результат</h2>\n<figure><img src=\"" + id +
                "/table.png\" alt=\"Таблица показателей\" width=\"399\" height=\"424\"></figure>\n<figure><img src=\"" +
                id +
                "/graph.png\" alt=\"График показателей\" width=\"465\" height=\"329\"></figure>\n"
                "<table id=\"indicators\">\n<caption>Показатели</caption>\n"
                "<tr><th scope=\"col\">№</th><th scope=\"col\">Показатель</th><th scope=\"col\">%</th></tr>\n";
        for (int i = 1; i <= ReportIndicators::Count; ++i) {
            const ReportIndicator& indicator = indicators[i];
            main += std::string("<tr") + (indicator.Marked ? " class=\"marked\"" : "") + "><td>" + std::to_string(i) +
                    "</td><td>" + htmlTextOfCp1251(indicator.Title) + "</td><td>" + std::to_string(indicator.Percent) +
                    "</td></tr>\n";
        }
        main += "</table>\n<h2>Ответы</h2>\n<table id=\"answers\">\n<caption>Ответы на 99 вопросов</caption>\n"
                "<tr><th scope=\"col\">№</th><th scope=\"col\">Вопрос</th><th scope=\"col\">Ответ</th></tr>\n";
        for (int k = 1; k <= QuestionCount; ++k) {
            main += "<tr><td>" + std::to_string(k) + "</td><td>" + htmlTextOfCp1251(m_site.Content.Questions[k]) +
                    "</td><td>" + (respondent.Answers[k] == 1 ? "да" : "нет") + "</td></tr>\n";
        }
        main += "</table>\n";
    }
    main += "<h2>Удаление</h2>\n<p><a href=\"" + id + "/delete\">Удалить данные респондента</a></p>\n";
    return page("respondent", "Респондент", RespondentRoot, main);
}

std::string PractitionerPages::confirmDelete(const Respondent& respondent, const std::string& formToken)
{
    const std::string id = std::to_string(respondent.Id);
    const std::string main = header(DeleteRoot, formToken) + "<h1>Удалить данные респондента?</h1>\n<p>" +
                             nameOf(respondent) + ": " + htmlText(stateOf(respondent)) +
                             ".</p>\n<p>Ответы и результат будут удалены, а ссылка респондента перестанет работать. "
                             "Отменить это нельзя.</p>\n<form method=\"post\" action=\"delete\">\n" +
                             csrf(formToken) +
                             "<div class=\"row\"><button type=\"submit\" class=\"primary\">Удалить</button>"
                             "<a href=\"../" +
                             id + "\">Отмена</a></div>\n</form>\n";
    return page("delete", "Удаление", DeleteRoot, main);
}

/*
 * Builds the practitioner's HTML pages: the login, the list of invitations, the links just
 * created, one respondent's result and the question before a deletion. Each method puts its body
 * together as Html and hands it to page(), which adds the shell without the key script and returns
 * the bytes. The pages of a signed-in practitioner begin with header(), whose logout form needs
 * the form token. Links are relative, so each page must pass the root constant that fits the depth
 * of its own address.
 */
#include "PractitionerPages.h"

#include "HtmlText.h"
#include "IndicatorTable.h"
#include "PageDate.h"
#include "PageParts.h"
#include "ResultPictures.h"

#include <algorithm>

namespace {

// A browser resolves a relative link against the address up to its last slash: for
// /admin/r/5/delete that is /admin/r/5/, so three steps up reach the root. A page served at
// another depth needs another constant, or its style sheet and header links break.
constexpr Html::Literal DeskRoot = "../"; // from /admin/ and /admin/login
constexpr Html::Literal RespondentRoot = "../../"; // from /admin/r/ID
constexpr Html::Literal DeleteRoot = "../../../"; // from /admin/r/ID/delete

std::string page(Html::Literal kind, Html::Literal title, Html::Literal root, const Html& main)
{
    return htmlPage(kind, title, root, PageKeys::None, main).bytes();
}

Html csrf(const std::string& formToken) { return hiddenField("csrf", htmlText(formToken)); }

// The links every page of a signed-in practitioner starts with.
Html header(Html::Literal root, const std::string& formToken)
{
    // The addresses climb to the root and come down again through "admin/", so one header serves
    // every depth: from /admin/r/5 the form posts to "../../admin/logout", which is /admin/logout.
    return "<nav class=\"row\" aria-label=\"Разделы\"><a href=\"" + root +
           "admin/\">Приглашения</a>\n<form method=\"post\" action=\"" + root + "admin/logout\">\n" + csrf(formToken) +
           "<button type=\"submit\">Выйти</button>\n</form></nav>\n";
}

// An empty name becomes a muted note, so that a table cell or a heading line is not left blank.
// The note is fixed markup, while a stored name is escaped.
Html nameOf(const Respondent& respondent)
{
    return respondent.Name.empty() ? Html("<span class=\"muted\">без имени</span>") : htmlText(respondent.Name);
}

// stateOf gives plain text, so it is escaped here before it enters a page.
Html stateText(const Respondent& respondent) { return htmlText(PractitionerPages::stateOf(respondent)); }

// The list's search: a name and a state, sent as the address's query.
Html searchForm(const ListQuery& query)
{
    struct Choice {
        ListQuery::State State;
        Html::Literal Label;
    };
    static constexpr Choice states[] = {
        {ListQuery::State::Any, "все"},
        {ListQuery::State::NotStarted, "не начатые"},
        {ListQuery::State::InProgress, "начатые"},
        {ListQuery::State::Finished, "завершенные"},
    };
    // Both fields are filled from the query being shown, so a search can be changed without
    // entering it again.
    Html form = "<form method=\"get\" action=\"./\" role=\"search\" class=\"row\">\n"
                "<p><label for=\"q\">ФИО содержит</label><br>\n<input type=\"search\" id=\"q\" name=\"q\" "
                "maxlength=\"200\" value=\"" +
                htmlText(query.NameHas) +
                "\"></p>\n<p><label for=\"state\">Состояние</label><br>\n<select id=\"state\" name=\"state\">\n";
    for (const auto& [state, label] : states) {
        // The value sent comes from ListQuery::nameOf and the label is only for reading, so a
        // label can be reworded without changing the address's query.
        form += "<option value=\"" + htmlText(ListQuery::nameOf(state)) + "\"" +
                (state == query.Shown ? Html(" selected") : Html()) + ">" + label + "</option>\n";
    }
    return std::move(form) + "</select></p>\n<p><br><button type=\"submit\">Найти</button></p>\n</form>\n";
}

// The list's rows, a long name widening the table rather than breaking: on a narrow screen it
// scrolls in its box.
Html respondentTable(const std::vector<Respondent>& shown)
{
    Html table = Html("<div class=\"wide\" role=\"region\" aria-label=\"Респонденты\" tabindex=\"0\">\n"
                      "<table id=\"respondents\">\n<tr><th scope=\"col\">ФИО</th><th scope=\"col\">Приглашение</th>"
                      "<th scope=\"col\">Состояние</th><th scope=\"col\">Данные</th></tr>\n");
    for (const Respondent& respondent : shown) {
        const Html id = Html::number(respondent.Id);
        // The list lies at /admin/, so "r/5" opens /admin/r/5. The address is the same before and
        // after the test is finished; only the link's wording changes.
        table += "<tr data-id=\"" + id + "\"><td>" + nameOf(respondent) + "</td><td>" +
                 htmlText(pageDateOf(respondent.CreatedAt)) + "</td><td>" + stateText(respondent) +
                 "</td><td><a href=\"r/" + id + "\">" +
                 (respondent.finished() ? Html("Результат") : Html("Открыть")) + "</a></td></tr>\n";
    }
    return std::move(table) + "</table>\n</div>\n";
}

// The links to the pages next to this one of the list.
Html pageLinks(const ListPage& listed)
{
    // A list with no page on either side gets no navigation, rather than an empty nav element.
    if (listed.NewerAfter == 0 && listed.OlderBefore == 0)
        return {};
    const ListQuery& query = listed.Query;
    Html links = Html("<nav class=\"row\" aria-label=\"Страницы списка\">");
    // The query takes the "ids below" bound first and the "ids above" bound second, 0 being no
    // bound: (0, 0) is the start of the list, (0, 40) the newer page above id 40, and (40, 0) the
    // older page below it. The links are made from the current query, so the search is kept from
    // page to page.
    if (listed.NewerAfter != 0)
        links += "<a href=\"./" + htmlText(query.query(0, 0)) + "\">В начало</a> <a rel=\"prev\" href=\"./" +
                 htmlText(query.query(0, listed.NewerAfter)) + "\">‹ Более новые</a> ";
    if (listed.OlderBefore != 0)
        links += "<a rel=\"next\" href=\"./" + htmlText(query.query(listed.OlderBefore, 0)) + "\">Более ранние ›</a>";
    return std::move(links) + "</nav>\n";
}

} // namespace

std::string PractitionerPages::stateOf(const Respondent& respondent)
{
    // The order of the checks matters: a respondent who has not started is called so whatever the
    // other fields hold, and the question number is left for a test under way, as in "Вопрос 12 из
    // 99".
    if (!respondent.Started)
        return "не начат";
    // A finishing date that is not yyyy-mm-dd is shown as it is stored, since pageDate gives such
    // text back.
    if (respondent.finished())
        return "завершен " + pageDate(respondent.FinishedDate);
    return "Вопрос " + std::to_string(respondent.CurQuestion) + " из " + std::to_string(QuestionCount);
}

std::string PractitionerPages::login(const std::string& formToken, const std::string& problem)
{
    Html main = Html("<h1>Вход для специалиста</h1>\n");
    if (!problem.empty())
        main += "<p id=\"problem\" role=\"alert\">" + htmlText(problem) + "</p>\n";
    // The action "login" leads to /admin/login from /admin/ and from /admin/login alike, so the
    // form works at both addresses.
    main += "<form method=\"post\" action=\"login\">\n" + csrf(formToken) +
            "<p><label for=\"password\">Пароль</label><br>\n<input type=\"password\" id=\"password\" name=\"password\" "
            "autocomplete=\"current-password\" required autofocus></p>\n"
            "<div class=\"row\"><button type=\"submit\" class=\"primary\">Войти</button></div>\n</form>\n";
    return page("login", "Вход", DeskRoot, main);
}

std::string PractitionerPages::noPassword()
{
    // The kind and title are those of the login form, but there is no form here and so no token to
    // pass.
    return page("login", "Вход", DeskRoot,
                Html("<h1>Вход для специалиста</h1>\n<p id=\"problem\">Пароль еще не задан. Задайте его на сервере "
                     "командой <code>kordinel-server password --db ФАЙЛ</code> и откройте эту страницу снова.</p>\n"));
}

std::string PractitionerPages::list(const ListPage& listed, const std::string& formToken)
{
    // The token is written twice, in the header's logout form and in the invitation form, because
    // a browser sends only the fields of the form that is submitted.
    Html main = header(DeskRoot, formToken) +
                "<h1>Приглашения</h1>\n<h2>Новые приглашения</h2>\n<form method=\"post\" action=\"invite\">\n" +
                csrf(formToken) +
                "<p><label for=\"name\">ФИО респондента (необязательно)</label><br>\n"
                "<input type=\"text\" id=\"name\" name=\"name\" maxlength=\"200\" autocomplete=\"off\"></p>\n"
                "<p><label for=\"count\">Сколько ссылок создать</label><br>\n"
                "<input type=\"number\" id=\"count\" name=\"count\" min=\"1\" max=\"100\" value=\"1\" required></p>\n"
                "<div class=\"row\"><button type=\"submit\" class=\"primary\">Создать</button></div>\n</form>\n"
                "<h2>Респонденты</h2>\n";
    // An empty list can mean two things. With the default query there are no invitations yet, and
    // the summary link and the search are left out; with another query the search found nothing,
    // and the form stays so that it can be changed.
    const bool everything = listed.Query == ListQuery{};
    if (listed.Shown.empty() && everything)
        return page("list", "Приглашения", DeskRoot, std::move(main) + "<p id=\"empty\">Приглашений пока нет.</p>\n");
    main += "<p><a href=\"summary.csv\">Сводка всех завершивших тест (summary.csv)</a></p>\n" + searchForm(listed.Query);
    // The address "./" has no query, so this link drops the search and shows the whole list.
    if (listed.Shown.empty())
        main += "<p id=\"empty\">Таких приглашений нет.</p>\n<p><a href=\"./\">Все приглашения</a></p>\n";
    else
        main += respondentTable(listed.Shown) + pageLinks(listed);
    return page("list", "Приглашения", DeskRoot, main);
}

std::string PractitionerPages::invited(const std::vector<std::string>& links, const std::string& name,
                                       const std::string& formToken)
{
    Html text;
    // Each link ends with a line break, so the text has one more, empty line after the last link.
    for (const std::string& link : links)
        text += htmlText(link) + "\n";
    const Html count = Html::number(std::int64_t(links.size()));
    Html main = header(DeskRoot, formToken) + "<h1>Приглашения созданы</h1>\n<p>";
    main += name.empty() ? "Ссылок без имени: " + count + "." : "Для «" + htmlText(name) + "», ссылок: " + count + ".";
    // The box has a row for each link and one for the empty last line, up to 11 rows: 3 links give
    // 4 rows, 100 links give 11 and the rest is reached by scrolling. The text still holds every
    // link.
    main += " Скопируйте их и передайте респондентам: сервер хранит только их отпечатки, и показать ссылки снова "
            "он не сможет.</p>\n<p><label for=\"links\">Ссылки, по одной в строке</label><br>\n"
            "<textarea id=\"links\" readonly rows=\"" +
            Html::number(std::int64_t(std::min<std::size_t>(links.size(), 10) + 1)) + "\" cols=\"60\">" + text +
            "</textarea></p>\n<p><a href=\"./\">К списку приглашений</a></p>\n";
    return page("invited", "Приглашения созданы", DeskRoot, main);
}

std::string PractitionerPages::respondent(const Respondent& respondent, const std::string& formToken) const
{
    // The id begins the page's relative links, because the page's own address has no slash at its
    // end: from /admin/r/5 the link "5/report.pdf" leads to /admin/r/5/report.pdf, while
    // "report.pdf" alone would lead to /admin/r/report.pdf.
    const Html id = Html::number(respondent.Id);
    Html main = header(RespondentRoot, formToken) + "<h1>Респондент</h1>\n<p id=\"name\">" + nameOf(respondent) +
                "</p>\n<p id=\"state\">" + stateText(respondent) + "</p>\n";
    // The report, the pictures and the answers are for a finished test only. The deletion link
    // stands after this branch, so it is there at any stage.
    if (respondent.finished()) {
        main += Html("<h2>Отчет</h2>\n<ul id=\"downloads\">\n");
        static constexpr Html::Literal extensions[] = {"html", "jpg", "xml", "pdf"};
        for (Html::Literal extension : extensions)
            main += "<li><a href=\"" + id + "/report." + extension + "\">Скачать " + extension + "</a></li>\n";
        // The id is also the pictures' folder, as in "5/table.png". The indicators are computed
        // from the stored answers whenever the page is built.
        main += "</ul>\n<h2>Результат</h2>\n" + resultFigures(id, FigureLink::None) +
                indicatorTable(indicatorsOf(m_site.Content, respondent.Answers)) +
                "<h2>Ответы</h2>\n<table id=\"answers\">\n<caption>Ответы на 99 вопросов</caption>\n"
                "<tr><th scope=\"col\">№</th><th scope=\"col\">Вопрос</th><th scope=\"col\">Ответ</th></tr>\n";
        // Questions and answers are both read from index 1. Any value but 1 is printed as "нет",
        // so the loop could not tell a missing answer from a negative one and has to stay inside
        // the branch for finished tests.
        for (int k = 1; k <= QuestionCount; ++k) {
            main += "<tr><td>" + Html::number(k) + "</td><td>" + htmlTextOfCp1251(m_site.Content.Questions[k]) +
                    "</td><td>" + (respondent.Answers[k] == 1 ? Html("да") : Html("нет")) + "</td></tr>\n";
        }
        main += "</table>\n";
    }
    main += "<h2>Удаление</h2>\n<p><a href=\"" + id + "/delete\">Удалить данные респондента</a></p>\n";
    return page("respondent", "Респондент", RespondentRoot, main);
}

std::string PractitionerPages::confirmDelete(const Respondent& respondent, const std::string& formToken)
{
    // Showing this page deletes nothing; its form posts to the page's own address,
    // /admin/r/5/delete. The cancel link "../5" leads from there back to /admin/r/5.
    const Html main = header(DeleteRoot, formToken) + "<h1>Удалить данные респондента?</h1>\n<p>" + nameOf(respondent) +
                      ": " + stateText(respondent) +
                      ".</p>\n<p>Ответы и результат будут удалены, а ссылка респондента перестанет работать. "
                      "Отменить это нельзя.</p>\n<form method=\"post\" action=\"delete\">\n" + csrf(formToken) +
                      "<div class=\"row\"><button type=\"submit\" class=\"primary\">Удалить</button><a href=\"../" +
                      Html::number(respondent.Id) + "\">Отмена</a></div>\n</form>\n";
    return page("delete", "Удаление", DeleteRoot, main);
}

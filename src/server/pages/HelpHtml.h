#pragma once

#include "Html.h"

#include <filesystem>
#include <string>
#include <vector>

// A text in the viewer mark-up as HTML: the help text for the "О программе" page, the welcome for
// a respondent's first page. Each paragraph is a <p> whose class carries its size, boldness,
// colour, alignment and indent (the style sheet has a rule for every class used, since the pages
// allow no inline style), blank lines are empty paragraphs, and the pictures are PNG files served
// as static/NAME-N.png, N from 1 in the text's order.
struct HelpHtml {
    // The page's HTML, its pictures named relative to `root`, the path from the page to the
    // server's root ("../" or "../../").
    Html body(Html::Literal root) const;

    std::vector<Html> BodyParts; // the body split where the root goes
    std::string Css;
    std::vector<std::string> Pictures; // PNG bytes; an unreadable picture is left out of the page

    // `lines` are the file's lines in Windows-1251; `folder` is where its pictures lie; `name`
    // begins the pictures' file names and the style sheet's classes, so that two texts on one
    // site do not meet.
    static HelpHtml fromLines(const std::vector<std::string>& lines, const std::filesystem::path& folder,
                              const std::string& name = "help");
    // The file, or an empty text when there is none. Throws EFOpenError when it cannot be read.
    static HelpHtml fromFile(const std::filesystem::path& file, const std::string& name = "help");
    // The index from 1 of the picture served as `file` ("help-2.png"), or 0 when it is none of them.
    std::size_t pictureOf(const std::string& file, const std::string& name = "help") const;
};

#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The help text's viewer mark-up as HTML for the "О программе" page: each paragraph a <p> whose
// class carries its size, boldness, colour, alignment and indent (the style sheet has a rule for
// every class used, since the pages allow no inline style), blank lines as empty paragraphs, and
// the pictures as PNG files served beside the page, numbered from 1 in the text's order.
struct HelpHtml {
    // The page's HTML, its pictures named relative to `root`, the path from the page to the
    // server's root ("../" or "../../").
    std::string body(const std::string& root) const;

    std::vector<std::string> BodyParts; // the body split where the root goes
    std::string Css;
    std::vector<std::string> Pictures; // PNG bytes; an unreadable picture is left out of the page

    // `lines` are the help file's lines in Windows-1251; `folder` is where its pictures lie.
    static HelpHtml fromLines(const std::vector<std::string>& lines, const std::filesystem::path& folder);
    // The help file, or an empty help when there is none. Throws std::runtime_error.
    static HelpHtml fromFile(const std::filesystem::path& file);
};

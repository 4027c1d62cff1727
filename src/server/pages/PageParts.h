#pragma once

#include "Html.h"

// What every page of the server is made of.

// Whether a page loads the script that adds the window's keys: the respondent's pages do.
enum class PageKeys { Added, None };

// The whole page around `main`: its kind names the page for the style sheet and the tests
// (data-page), the title is followed by the program's name, and `root` leads from the page's path
// to the server's root, where the style sheet and the script lie.
Html htmlPage(Html::Literal kind, const Html& title, const Html& root, PageKeys keys, const Html& main);
// A form's hidden field.
Html hiddenField(Html::Literal name, const Html& value);

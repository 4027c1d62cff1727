// Compiled by html_refusals.cmake once for each REFUSAL: 0 must compile, every other one must not.
// Each is a way a text known only at run time could reach a page unescaped.
#include "HtmlText.h"

#include <string>

Html page(const std::string& name)
{
    const Html start = Html("<p>");
#if REFUSAL == 0
    return start + htmlText(name) + "</p>";
#elif REFUSAL == 1
    return start + name + "</p>";
#elif REFUSAL == 2
    return start + name.c_str() + "</p>";
#elif REFUSAL == 3
    return Html(name.c_str());
#elif REFUSAL == 4
    Html html = start;
    html += name;
    return html;
#elif REFUSAL == 5
    return Html(Html::Literal(name.data()));
#endif
}

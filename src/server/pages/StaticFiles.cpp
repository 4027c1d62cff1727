/*
 * Keeps the common style sheet and the keyboard script as literals inside the program, so serving
 * them reads no file and cannot fail. The views point to static storage and stay valid as long as
 * the process runs.
 */
#include "StaticFiles.h"

// The selectors must agree with the markup of the pages. A pressed or current button looks like a
// primary one through its aria attribute alone, without a class of its own.
std::string_view baseStyleSheet()
{
    return R"(*{box-sizing:border-box}
html{font-family:"Liberation Sans",Arial,Helvetica,sans-serif;line-height:1.4;color:#1a1a1a;background:#fff}
body{margin:0 auto;max-width:40rem;padding:1rem;overflow-wrap:break-word}
h1{font-size:1.4rem;margin:.5rem 0 1rem}
img{max-width:100%;height:auto}
fieldset{border:0;margin:0;padding:0;min-width:0}
legend{display:block;font-size:1.25rem;font-weight:bold;padding:0;margin-bottom:1rem}
legend:focus{outline:none}
.row{display:flex;flex-wrap:wrap;gap:.5rem;margin:1rem 0;padding:0;border:0}
button{font:inherit;padding:.6rem 1.2rem;min-height:44px;min-width:44px;border:2px solid #1d4f91;border-radius:4px;background:#fff;color:#1d4f91;cursor:pointer}
button.primary,button[aria-pressed=true],button[aria-current=step]{background:#1d4f91;color:#fff}
button:disabled{border-color:#8a8a8a;color:#595959;background:#f2f2f2;cursor:default}
a{color:#1d4f91}
#progress{font-weight:bold;color:#333;margin:.5rem 0}
#given{color:#333}
.intro{font-size:1.1rem;font-weight:bold;text-align:justify}
.help p{margin:0}
.help .blank{height:1em}
figure{margin:1rem 0}
table{border-collapse:collapse}
.wide{overflow-x:auto}
td,th{border:1px solid #8a8a8a;padding:.2rem .4rem;text-align:left}
caption{text-align:left;font-weight:bold;margin:.5rem 0}
.marked{color:#b00000;font-weight:bold}
input,select,textarea{font:inherit;max-width:100%;padding:.4rem;border:1px solid #595959;border-radius:4px}
textarea{width:100%}
nav form{display:inline}
)";
}

// A key clicks the page's own button whose name is "action" and whose value matches, so it does
// just what the mouse would. Without such a button, or with a disabled one, the key keeps its
// usual effect in the browser. Auto-repeat is ignored so that a held key counts once, and the
// question gets tabindex -1 because a script could not focus it otherwise.
std::string_view keysScript()
{
    return R"('use strict';
// Keys of the window: Y or Н answers yes, N or Т no, Space continues after a block's
// introduction, Left and Right move to the previous and the next question.
(function () {
  var question = document.getElementById('question');
  if (question) {
    question.setAttribute('tabindex', '-1');
    question.focus();
  }
  var steps = { y: 'yes', 'н': 'yes', n: 'no', 'т': 'no', ' ': 'continue', arrowleft: 'prev', arrowright: 'next' };
  document.addEventListener('keydown', function (event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.repeat)
      return;
    var step = steps[event.key.toLowerCase()];
    if (!step)
      return;
    var button = document.querySelector('button[name="action"][value="' + step + '"]');
    if (!button || button.disabled)
      return;
    event.preventDefault();
    button.click();
  });
})();
)";
}

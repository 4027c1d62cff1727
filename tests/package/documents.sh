#!/bin/bash
# What a user reads about the window: the help text ("О программе"), both manual pages of
# kordinel and the README name every key the window takes, the PDF report and the file that
# keeps a test in progress.
# Usage: documents.sh SOURCE_DIR PACKAGING_BUILD_DIR
set -euo pipefail
source=$1
build=$2
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# The pages as a reader sees them, on one line each, so that a name broken across lines counts.
shown() { tr '\n' ' ' | sed 's/  */ /g'; }
help=$(iconv -f WINDOWS-1251 -t UTF-8 "$source/data/Data/help.txt" | tr -d '\r' | shown)
man_en=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$build/man/kordinel.1" 2>/dev/null | shown)
man_ru=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$build/man/ru/kordinel.1" 2>/dev/null | shown)
readme=$(shown <"$source/README.md")

common=("Ctrl+Tab" "Ctrl+Page Down" "Ctrl+Shift+Tab" "Ctrl+Page Up" "Ctrl+Alt+Tab" "Ctrl+Alt+Page Down"
    "Ctrl+Alt+Shift+Tab" "Ctrl+Alt+Page Up" "Alt+1" "Alt+4" "Y" "N" "Н" "Т" "Page Up" "Page Down" "Home" "End"
    "Enter" "PDF" "progress.txt")
check() {
    local name=$1 text=$2
    shift 2
    for word in "${common[@]}" "$@"; do
        grep -qF -- "$word" <<<"$text" || fail "$name does not name $word"
    done
}
check "the help text" "$help" "Пробел" "стрелка влево" "стрелка вправо" "~/.local/share/kordinel/progress.txt"
check "kordinel(1)" "$man_en" "Space" "Left" "Right" "~/.local/share/kordinel/progress.txt"
check "kordinel(1) in Russian" "$man_ru" "Пробел" "Стрелка влево" "Стрелка вправо" "~/.local/share/kordinel/progress.txt"
check "the README" "$readme" "Space" "Left" "Right" "~/.local/share/kordinel/progress.txt"
exit $failed

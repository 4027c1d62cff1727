#!/bin/sh
# Writes .clang-tidy (the naming rule) from scripts/given_names.txt, the one list of given names:
# clang-tidy 14 reads no shared option, so the list is repeated there for each kind of name.
#   scripts/clang_tidy_config.sh          rewrites .clang-tidy
#   scripts/clang_tidy_config.sh --check  fails when .clang-tidy is not what the list makes
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
names="$(grep -v -e '^#' -e '^[[:space:]]*$' "$root/scripts/given_names.txt" | paste -s -d '|')"
config() {
  cat <<END
# Made by scripts/clang_tidy_config.sh from scripts/given_names.txt: edit those, not this file.
# One rule for names (readability-identifier-naming): our own functions, methods, variables and
# parameters are camelCase, private members m_camelCase, types CamelCase; named constants are free.
# The names the program was given keep their case: alone, after Set (a setter), after m_ (a member).
# scripts/check_names.sh checks src/ with it and renames what breaks it.
Checks: '-*,readability-identifier-naming'
WarningsAsErrors: '*'
HeaderFilterRegex: '/src/'
CheckOptions:
  - { key: readability-identifier-naming.ClassCase, value: CamelCase }
  - { key: readability-identifier-naming.StructCase, value: CamelCase }
  - { key: readability-identifier-naming.EnumCase, value: CamelCase }
END
  for kind in Function Method; do
    echo "  - { key: readability-identifier-naming.${kind}Case, value: camelBack }"
    echo "  - { key: readability-identifier-naming.${kind}IgnoredRegexp, value: '^(Set)?($names)\$' }"
  done
  echo "  - { key: readability-identifier-naming.PrivateMemberPrefix, value: m_ }"
  echo "  - { key: readability-identifier-naming.PrivateMemberCase, value: camelBack }"
  echo "  - { key: readability-identifier-naming.PrivateMemberIgnoredRegexp, value: '^m_($names)\$' }"
  for kind in Variable Parameter; do
    echo "  - { key: readability-identifier-naming.${kind}Case, value: camelBack }"
    echo "  - { key: readability-identifier-naming.${kind}IgnoredRegexp, value: '^($names)\$' }"
  done
  for kind in ConstexprVariable GlobalConstant StaticConstant; do
    echo "  - { key: readability-identifier-naming.${kind}Case, value: aNy_CasE }"
  done
}
if [ "$1" = --check ]; then
  config | cmp -s - "$root/.clang-tidy" ||
    { echo ".clang-tidy is out of date: run scripts/clang_tidy_config.sh" >&2; exit 1; }
else
  config >"$root/.clang-tidy"
fi

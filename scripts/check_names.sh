#!/bin/sh
# The one rule for names (.clang-tidy, made by scripts/clang_tidy_config.sh from the list of given
# names in scripts/given_names.txt), checked by clang-tidy 14 reading each file as the build in
# BUILD (default build-test, configured with its compile_commands.json) compiles it.
#
#   scripts/check_names.sh [--except DIR]... [BUILD]
#     Checks every file of src/ and prints each name that breaks the rule; fails if one does.
#     Names declared under DIR (e.g. src/server) are let through.
#
#   scripts/check_names.sh --fix [--only DIR]... [--except DIR]... [BUILD]
#     Renames each name declared in src/ (only under DIR with --only) that breaks the rule to
#     clang-tidy's own suggestion, at every use in src/, tests/, bench/ and packaging/ (the fuzz
#     targets through a clang configuration made in BUILD/names-fuzz). Names it cannot rename
#     safely (inside a macro, say) are listed as BY HAND. Then build everything and review the diff:
#       scripts/check_names.sh --fix build-test && cmake --build build-test && git diff --stat
#
# -j N sets how many files are read at once (default: every core).
# Debian's own Python, which holds python3-yaml, whatever python3 comes first on the PATH.
exec /usr/bin/python3 "$(dirname "$0")/check_names.py" "$@"

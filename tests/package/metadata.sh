#!/bin/bash
# What the desktop and the package tools read about the program: the desktop entry, the AppStream
# metainfo, the manual pages and the icon theme files, each checked by the tool made for it.
# Usage: metadata.sh SOURCE_DIR PACKAGING_BUILD_DIR VERSION KORDINEL_REPORT
set -euo pipefail
source=$1
build=$2
version=$3
report=$4
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

out=$(desktop-file-validate "$source/data/kordinel.desktop" 2>&1) && [ -z "$out" ] || fail "desktop entry: $out"
for key in 'Name=' 'Name\[ru\]=' 'Keywords=' 'Keywords\[ru\]=' 'Categories='; do
    grep -q "^$key" "$source/data/kordinel.desktop" || fail "desktop entry lacks $key"
done

# The metainfo is named after its component id, holds no placeholder address, and passes the
# strictest check, alone and in a tree laid out as the package installs it.
metainfo=$(ls "$source"/data/*.metainfo.xml)
[ "$(wc -l <<<"$metainfo")" = 1 ] || fail "not one metainfo file: $metainfo"
id=$(sed -n 's|^ *<id>\(.*\)</id> *$|\1|p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "$(basename "$metainfo") is not named after its id $id"
out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "metainfo: $out"
tree=$(mktemp -d)
mkdir -p "$tree/usr/share/metainfo" "$tree/usr/share/applications"
cp "$metainfo" "$tree/usr/share/metainfo/"
cp "$source/data/kordinel.desktop" "$tree/usr/share/applications/"
out=$(appstreamcli validate-tree --pedantic --no-net "$tree" 2>&1) || fail "the installed metainfo: $out"
rm -rf "$tree"
placeholders=$(grep -il 'example\.\(org\|com\|net\)' "$metainfo" "$source/data/kordinel.desktop" \
    "$source/packaging/changelog" "$source/packaging/copyright" "$source/packaging/CMakeLists.txt" || true)
[ -z "$placeholders" ] || fail "placeholder addresses in: $placeholders"

# Every version of the changelog is a release of the metainfo, on the same day, newest first; the
# newest is the project's version.
releases=$(sed -n 's|^ *<release version="\([^"]*\)" date="\([^"]*\)".*|\1 \2|p' "$metainfo")
changes=$(dpkg-parsechangelog -l "$source/packaging/changelog" --format rfc822 --all |
    awk '/^Version:/ {v=$2; sub(/-[^-]*$/, "", v)} /^Timestamp:/ {print v, $2}' |
    while read -r v stamp; do echo "$v $(date -u -d "@$stamp" +%F)"; done)
[ -n "$changes" ] || fail "the changelog lists no version"
[ "$releases" = "$changes" ] || fail "the metainfo's releases
$releases
are not the changelog's versions
$changes"
[ "$(head -n1 <<<"$releases" | cut -d' ' -f1)" = "$version" ] || fail "the newest release is not $version"

for page in "$build"/man/*.1 "$build"/man/ru/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "kordinel $version" ||
        fail "$page does not show version $version"
done
[ "$(ls "$build"/man/*.1 "$build"/man/ru/*.1 | wc -l)" = 6 ] || fail "not six manual pages"
# The report tool's pages name every option that its --help lists.
for option in $(env -u DISPLAY "$report" --help | grep -o -- '^ *\(-[a-z], \)\?--[a-z-]*' | grep -o -- '--[a-z-]*'); do
    for page in "$build"/man/kordinel-report.1 "$build"/man/ru/kordinel-report.1; do
        grep -q -- "${option//-/\\\\-}" "$page" || fail "$page does not name $option"
    done
done

# Each icon is the size its folder names; the larger ones are drawn, not enlarged grid pixels, so
# they hold the soft edges of anti-aliasing.
for size in 16 24 32 48 64 128 256; do
    icon="$build/icons/hicolor/${size}x${size}/apps/kordinel.png"
    [ "$(identify -format '%m %w %h' "$icon" 2>&1)" = "PNG $size $size" ] || fail "$icon is not a ${size}x${size} PNG"
    colours=$(identify -format '%k' "$icon")
    if [ "$size" -gt 32 ] && [ "$colours" -lt 32 ]; then fail "$icon has only $colours colours"; fi
done
# The scalable icon, drawn by another renderer, is the same picture as the largest one.
svg="$build/icons/hicolor/scalable/apps/kordinel.svg"
drawn=$(mktemp --suffix=.png)
if rsvg-convert -w 256 -h 256 "$svg" -o "$drawn"; then
    differing=$(compare -metric AE -fuzz 10% "$drawn" "$build/icons/hicolor/256x256/apps/kordinel.png" null: 2>&1 || true)
    [ "$differing" -lt 600 ] || fail "the scalable icon differs from the 256-pixel one in $differing pixels"
else
    fail "$svg cannot be drawn"
fi
rm -f "$drawn"

exit $failed

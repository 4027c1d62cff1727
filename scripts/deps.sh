#!/bin/sh
# Installs the Debian packages that building, running and testing Кординель need.
set -e
packages="build-essential time cmake ninja-build pkg-config qt6-base-dev libgl-dev libjpeg62-turbo-dev
 libjpeg-turbo-progs libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation2 fonts-dejavu-core
 xvfb xdotool imagemagick x11-utils hyperfine clang clang-tidy-14 libclang-rt-14-dev llvm
 python3-yaml lintian appstream desktop-file-utils man-db librsvg2-bin poppler-utils qt6-translations-l10n
 libx11-dev libmicrohttpd-dev libsodium-dev libqt6sql6-sqlite libqt6sql6-psql postgresql
 qt6-base-private-dev at-spi2-core dbus-daemon python3-pyatspi strace orca
 chromium chromium-driver python3-selenium systemd curl nginx-light
 libxlsxwriter-dev libreadstat-dev r-base-core r-cran-haven libreoffice-calc-nogui"
# The server's whole-flow tests drive a headless Chromium; axe-core comes from npm. systemd brings
# systemd-analyze, which checks the server's unit; curl fetches the installed server's pages; nginx
# runs the README's site in front of the server. The exports for analysis are written by
# libxlsxwriter and ReadStat and read back in the tests by R, haven and LibreOffice.
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

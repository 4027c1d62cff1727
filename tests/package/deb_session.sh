#!/bin/bash
# The Debian package from end to end, as root on a machine where it may be installed: a Release
# build in build-deb/, the package made by CPack and checked by lintian, installed with apt-get,
# used by an ordinary user (installed_session.sh), its server run as its service would run it
# (service_session.sh), then purged, leaving nothing under /usr nor a link to the unit.
set -euo pipefail
cd "$(dirname "$0")/../.."
source=$(pwd)
[ "$(id -u)" = 0 ] || { echo "deb_session.sh installs a package and adds a user: run it as root" >&2; exit 1; }

user=kordinel-tester
work=$(mktemp -d)
chmod 755 "$work"
installed=""
finish() {
    [ -n "$installed" ] && apt-get -o DPkg::Lock::Timeout=600 purge -y -qq kordinel >/dev/null 2>&1 || true
    id "$user" >/dev/null 2>&1 && userdel -r "$user" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' kordinel 2>/dev/null | grep -q installed; then
    fail "kordinel is installed already; purge it first"
fi

# The package is built with Debian's flags and every hardening option, as a Debian build would.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DKORDINEL_TESTS=OFF -DKORDINEL_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-deb -j2
rm -f build-deb/kordinel_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(ls build-deb/kordinel_*.deb)
version=$(dpkg-deb -f "$deb" Version)
echo "package: $deb ($version)"
dpkg-deb -I "$deb" control
dpkg -c "$deb" >"$work/contents"
for path in ./usr/lib/systemd/system/kordinel-server.service ./etc/default/kordinel-server; do
    awk '{print $6}' "$work/contents" | grep -qx "$path" || fail "the package does not hold $path"
done
[ "$(dpkg-deb -I "$deb" conffiles)" = /etc/default/kordinel-server ] || fail "the conffiles are: $(dpkg-deb -I "$deb" conffiles)"

# Packed again a second later, the package is the same to the byte: its time stamps come from the
# last commit, not from the clock.
cp "$deb" "$work/first.deb"
sleep 1
(cd build-deb && cpack -G DEB >/dev/null)
cmp -s "$deb" "$work/first.deb" || fail "two builds of the package differ: $(cmp "$deb" "$work/first.deb" || true)"
epoch=$(git log -1 --format=%ct 2>/dev/null || dpkg-parsechangelog -l packaging/changelog -S Timestamp)
[ "$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -t --full-time -v | awk '{print $4, $5}' | sort -u)" = \
  "$(date -u -d "@$epoch" '+%F %T')" ] || fail "the files are not dated by the last commit"
echo "packed twice: the same bytes"

# The installed tree as AppStream and the desktop see it; the section matches the main category.
dpkg-deb -x "$deb" "$work/tree"
appstreamcli validate-tree --pedantic --no-net "$work/tree" || fail "appstreamcli validate-tree failed"
category=$(sed -n 's/^Categories=\([^;]*\);.*/\1/p' "$work/tree/usr/share/applications/kordinel.desktop")
[ "$(dpkg-deb -f "$deb" Section)" = "${category,,}" ] ||
    fail "section $(dpkg-deb -f "$deb" Section) does not match the category $category"
for program in "$work"/tree/usr/bin/*; do
    sections=$(readelf -S -W "$program" | grep -o ' \.\(comment\|note\|symtab\|debug_[a-z]*\) ' || true)
    [ -z "$sections" ] || fail "$program keeps the sections$sections"
done

echo "--- lintian"
lintian --fail-on error,warning --display-info "$deb" || fail "lintian found errors or warnings"

export DEBIAN_FRONTEND=noninteractive
installed=yes
apt-get -o DPkg::Lock::Timeout=600 install -y -qq "./$deb" >/dev/null
dpkg-query -W -f='${Status}' kordinel | grep -q "install ok installed" || fail "the package did not install"

id "$user" >/dev/null 2>&1 || useradd -m -s /bin/bash "$user"
cp tests/package/installed_session.sh tests/support/session.sh tests/support/xserver.sh "$work/"
chmod 755 "$work"/*.sh
runuser -u "$user" -- env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="/home/$user" LANG=C.UTF-8 \
    bash "$work/installed_session.sh" "${version%-*}" || fail "the installed programs failed as a user"
bash tests/package/service_session.sh || fail "the server's service failed"
# An administrator's choice survives a reinstall; the purge below must take the links away.
systemctl enable kordinel-server.service >/dev/null 2>&1 || fail "the service could not be enabled"
apt-get -o DPkg::Lock::Timeout=600 install --reinstall -y -qq "./$deb" >/dev/null
[ "$(systemctl is-enabled kordinel-server.service 2>&1)" = enabled ] || fail "a reinstall disabled the service"

apt-get -o DPkg::Lock::Timeout=600 purge -y -qq kordinel >/dev/null
installed=""
dpkg-query -W -f='${Status}' kordinel 2>/dev/null | grep -q "installed" && fail "the package is still installed"
left=$(awk '{print $6}' "$work/contents" | sed 's|^\./|/|' | while read -r path; do
    if [ -e "$path" ] && [ ! -d "$path" ]; then echo "$path"; fi
done)
left+=$(find /usr /etc/systemd -path '*kordinel*' 2>/dev/null || true)
[ -z "$left" ] || fail "left behind after the purge: $left"
echo "package installed, used and purged: nothing left behind"

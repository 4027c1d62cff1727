#!/bin/bash
# kordinel-server.service as the installed package leaves it, run as root after the install:
# installed and not enabled, accepted by systemd-analyze verify, and its ExecStart line run as
# systemd would run it (systemd need not be PID 1): the unit's Environment= defaults overridden by
# the environment file, ${VAR} as one word and $VAR split, as an unprivileged user of its own with
# the unit's umask, on a read-only system with a private /tmp and only the state folder writable.
# A respondent's page is fetched, a backup taken while it runs, and SIGTERM ends it with status 0;
# the backup is then restored as the README says and served.
set -euo pipefail
unit=/usr/lib/systemd/system/kordinel-server.service
defaults=/etc/default/kordinel-server
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || fail "run service_session.sh as root"

[ -f "$unit" ] || fail "the unit is not installed at $unit"
[ -f "$defaults" ] || fail "the environment file is not installed at $defaults"
dpkg-query -W -f='${Conffiles}\n' kordinel | grep -q "^ $defaults " || fail "$defaults is not a conffile"
enabled=$(systemctl is-enabled kordinel-server.service 2>&1 || true)
[ "$enabled" = disabled ] || fail "the unit is not disabled after the install: $enabled"
links=$(find /etc/systemd -name 'kordinel-server*' 2>/dev/null)
[ -z "$links" ] || fail "the install enabled or masked the unit: $links"
verify=$(systemd-analyze verify "$unit" 2>&1) || fail "systemd-analyze verify failed: $verify"
! grep -q kordinel <<<"$verify" || fail "systemd-analyze verify warns: $verify"
echo "unit: installed, disabled, verified"
systemd-analyze security --offline=yes "$unit" 2>/dev/null | grep -i 'overall exposure' || true

work=$(mktemp -d)
server_pid=""
finish() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    [ -f "$work/original" ] && cp "$work/original" "$defaults"
    rm -rf "$work" "${lib:-}"
}
trap finish EXIT
chmod 755 "$work"
# %S, /var/lib for a system unit, is a folder of the test's own outside /tmp, which the service
# does not share.
lib=$(mktemp -d -p /var/lib kordinel-service.XXXXXX)
chmod 755 "$lib"
state="$lib/kordinel"
# A user id from the range systemd gives its dynamic users, taken by no one here.
uid=61184
while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null; do uid=$((uid + 1)); done

# The environment file is plain KEY=VALUE lines, which systemd and this script read alike.
bad=$(grep -Ev '^(#.*|[A-Z_]+=[^"'\''\\]*|)$' "$defaults" || true)
[ -z "$bad" ] || fail "the environment file has lines that are not plain KEY=VALUE: $bad"
[ "$(grep -c '%' <<<"$(grep -E '^(Environment|ExecStart)=' "$unit" | sed 's/%S//g')")" = 0 ] ||
    fail "the unit uses a specifier this test does not expand"

run_unit() { # DEFAULTS_FILE: starts the server as the unit would; its address in $work/out
    declare -A vars=()
    local line word
    while IFS= read -r line; do
        line=${line//%S/$lib}
        vars[${line%%=*}]=${line#*=}
    done < <(sed -n 's/^Environment=//p' "$unit")
    while IFS= read -r line; do
        vars[${line%%=*}]=${line#*=}
    done < <(grep -E '^[A-Z_]+=' "$1")
    local exec_line
    exec_line=$(sed -n 's/^ExecStart=//p' "$unit")
    exec_line=${exec_line//%S/$lib}
    local args=()
    set -f
    for word in $exec_line; do
        if [[ $word =~ ^\$([A-Za-z_][A-Za-z0-9_]*)$ ]]; then
            # shellcheck disable=SC2206
            args+=(${vars[${BASH_REMATCH[1]}]:-})
        else
            while [[ $word =~ \$\{([A-Za-z_][A-Za-z0-9_]*)\} ]]; do
                word=${word//"${BASH_REMATCH[0]}"/${vars[${BASH_REMATCH[1]}]:-}}
            done
            args+=("$word")
        fi
    done
    set +f
    local environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/ USER=kordinel
                       LOGNAME=kordinel SHELL=/usr/sbin/nologin STATE_DIRECTORY="$state")
    for word in "${!vars[@]}"; do environment+=("$word=${vars[$word]}"); done
    echo "ExecStart: ${args[*]}"

    # StateDirectory=kordinel, StateDirectoryMode=0700, owned by the service's user.
    install -d -m 0700 -o "$uid" -g "$uid" "$state"
    : >"$work/out"
    unshare --mount --fork -- bash -c '
        set -e
        state=$1 uid=$2 pidfile=$3
        shift 3
        echo $$ >"$pidfile"
        mount --make-rprivate /
        # ProtectSystem=strict, ProtectHome=yes, PrivateTmp=yes; the state folder stays writable.
        findmnt -rn -o TARGET | grep -Ev "^/(proc|sys|dev)(/|$)" | while read -r target; do
            mount -o remount,bind,ro "$(printf "%b" "$target")" 2>/dev/null || true
        done
        for dir in /home /root /run/user; do
            [ -d "$dir" ] && mount -t tmpfs -o mode=000 tmpfs "$dir"
        done
        mount -t tmpfs -o mode=1777 tmpfs /tmp
        mount -t tmpfs -o mode=1777 tmpfs /var/tmp
        mount --bind "$state" "$state"
        mount -o remount,bind,rw "$state"
        if touch /etc/kordinel-probe 2>/dev/null; then rm -f /etc/kordinel-probe; echo "/etc is writable" >&2; exit 1; fi
        umask 0077
        cd /
        exec setpriv --reuid="$uid" --regid="$uid" --clear-groups --no-new-privs -- env -i "$@"
    ' service "$state" "$uid" "$work/pid" "${environment[@]}" "${args[@]}" >"$work/out" 2>"$work/err" &
    unshare_pid=$!
    for _ in $(seq 300); do
        grep -q '^kordinel-server: http' "$work/out" 2>/dev/null && break
        kill -0 "$unshare_pid" 2>/dev/null || { cat "$work/err" >&2; fail "the service's server did not start"; }
        sleep 0.1
    done
    grep -q '^kordinel-server: http' "$work/out" || { cat "$work/err" >&2; fail "the server did not say where it listens"; }
    server_pid=$(cat "$work/pid")
}

as_service() { setpriv --reuid="$uid" --regid="$uid" --clear-groups -- "$@"; }

# Once with the file as shipped, once with every option set; the port is a free one, as 8080 may be
# taken on a shared machine.
cp "$defaults" "$work/original"
sed 's/^KORDINEL_LISTEN=.*/KORDINEL_LISTEN=127.0.0.1:0/' "$defaults" >"$work/shipped"
sed -e 's/^KORDINEL_LISTEN=.*/KORDINEL_LISTEN=127.0.0.1:0/' \
    -e 's|^KORDINEL_BASE_URL=.*|KORDINEL_BASE_URL=https://test.example.org/kordinel|' \
    -e 's/^KORDINEL_OPTIONS=.*/KORDINEL_OPTIONS=--hide-results --data \/usr\/share\/kordinel\/Data/' \
    "$defaults" >"$work/set"
for config in shipped set; do
    cp "$work/$config" "$defaults"
    run_unit "$defaults"
    base=$(sed -n 's|^kordinel-server: \(http://127.0.0.1:[0-9]*\)/$|\1|p' "$work/out")
    [ -n "$base" ] || fail "the server printed: $(cat "$work/out")"
    db="$state/kordinel.db"
    [ "$(stat -c '%u %a' "$db")" = "$uid 600" ] || fail "the database is $(stat -c '%U %a' "$db"), not the service's alone"
    link=$(as_service kordinel-server invite --db "$db" --name "Иванов Иван") || fail "invite as the service's user failed"
    token=${link##*/t/}
    eval "token_$config=\$token"
    page=$(curl -fsS "$base/t/$token") || fail "the respondent's page did not come"
    grep -q 'data-page="about"' <<<"$page" || fail "the respondent's page is not the first: $page"
    location=$(curl -fsS -o /dev/null -w '%{redirect_url}' --data 'action=start&at=about' "$base/t/$token")
    if [ "$config" = set ]; then
        [ "$location" = "https://test.example.org/kordinel/t/$token" ] || fail "the redirect went to $location"
    else
        [ "$location" = "$base/t/$token" ] || fail "the redirect went to $location"
    fi
    kordinel-server backup --db "$db" --to "$work/backup-$config.db" || fail "the backup of the running server failed"
    [ "$(stat -c %a "$work/backup-$config.db")" = 600 ] || fail "the backup is readable by others"
    kill -TERM "$server_pid"
    status=0
    wait "$unshare_pid" || status=$?
    server_pid=""
    [ "$status" = 0 ] || { cat "$work/err" >&2; fail "the server ended with status $status on SIGTERM"; }
    echo "service ($config file): page fetched, backup taken, stopped by SIGTERM"
done

# The README's restore: the service stopped, the current file and its journal set aside, the copy
# put in with the folder's owner and mode 0600; the service then answers from the copy, which was
# taken before the second invitation was made.
cp "$work/shipped" "$defaults"
(
    cd "$state"
    mkdir "$work/replaced"
    mv kordinel.db* "$work/replaced/"
    install -m 600 -o "$(stat -c %u .)" -g "$(stat -c %g .)" "$work/backup-shipped.db" kordinel.db
)
run_unit "$defaults"
base=$(sed -n 's|^kordinel-server: \(http://127.0.0.1:[0-9]*\)/$|\1|p' "$work/out")
[ "$(curl -s -o /dev/null -w '%{http_code}' "$base/t/$token_shipped")" = 200 ] || fail "the restored copy lost its respondent"
[ "$(curl -s -o /dev/null -w '%{http_code}' "$base/t/$token_set")" = 404 ] || fail "the restored copy holds a later respondent"
kill -TERM "$server_pid"
wait "$unshare_pid" || fail "the server on the restored copy did not stop cleanly"
server_pid=""
echo "service: a backup restored as the README says, and served"
cp "$work/original" "$defaults"

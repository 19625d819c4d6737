#!/bin/sh
# Installs the Debian 12 packages the build, the tests and headless runs need, and any packages
# named as arguments (scripts/web.sh names the browser build's).
# Safe to run again: apt-get only adds what is missing.
set -eu

PACKAGES="
    build-essential cmake pkg-config git clang-format
    libbullet-dev libsdl2-dev libepoxy-dev libgl-dev libegl-dev libgles-dev
    libfreetype-dev fonts-dejavu-core libopenal-dev libsndfile1-dev
    libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libgl1-mesa-dri libegl-mesa0 xvfb xauth
    libavcodec-dev libavformat-dev libavutil-dev libswscale-dev ffmpeg xdotool
    clang libclang-rt-14-dev python3
    $*
"

# A freshly booted machine often runs its own apt first: wait for it rather than fail.
LOCK_WAIT_SECONDS="${APT_LOCK_WAIT_SECONDS:-900}"

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

# apt-get update takes the package-list lock, which the lock timeout option does not cover, so
# it is retried while another process holds that lock.
update_lists() {
    waited=0
    log="$(mktemp)"
    while :; do
        # The C locale keeps the lock message greppable.
        if $SUDO env LC_ALL=C apt-get -o DPkg::Lock::Timeout="$LOCK_WAIT_SECONDS" update >"$log" 2>&1; then
            cat "$log"
            rm -f "$log"
            return 0
        fi
        if ! grep -q "Could not get lock" "$log" || [ "$waited" -ge "$LOCK_WAIT_SECONDS" ]; then
            cat "$log" >&2
            rm -f "$log"
            return 1
        fi
        if [ "$waited" -eq 0 ]; then
            echo "install-deps: another apt process holds the package lists; waiting (up to ${LOCK_WAIT_SECONDS} s)" >&2
        fi
        sleep 5
        waited=$((waited + 5))
    done
}

if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    echo "install-deps: installing$missing" >&2
    update_lists
    # shellcheck disable=SC2086
    $SUDO apt-get -o DPkg::Lock::Timeout="$LOCK_WAIT_SECONDS" install -y --no-install-recommends $missing
fi

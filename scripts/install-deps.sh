#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the programs need.
# Does nothing when they are all present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache mold pkg-config git
    qtbase5-dev qtbase5-private-dev qtbase5-dev-tools qttools5-dev-tools
    libqt5serialport5-dev libqt5svg5-dev qtmultimedia5-dev libqt5opengl5-dev
    libqt5multimedia5-plugins
    libqwt-qt5-dev libquazip1-qt5-dev libhidapi-dev libssl-dev libfftw3-dev
    clang libclang-rt-14-dev
    xvfb xauth libgl1-mesa-dri libgl1-mesa-dev libglu1-mesa-dev
    fonts-dejavu-core socat clang-format
    zip unzip zlib1g-dev sox xdotool imagemagick locales poppler-utils
    x11-utils openbox libxcb1-dev
)

# The locale under which the tests check that field texts ignore the
# user's locale, and in which the test command runs its German suites.
ensure_locales() {
    if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
        echo "Generating the locale de_DE.UTF-8"
        local as_root=()
        [ "$(id -u)" -ne 0 ] && as_root=(sudo)
        "${as_root[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
}

# One query for all: a query per package took seconds of every test run.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null \
    | awk '$NF == "installed" && $(NF - 1) == "ok" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
    grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    ensure_locales
    exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_locales

#!/usr/bin/env bash
# Installs the Debian packages the build needs; quiet and quick when they are already there.
set -euo pipefail
PKGS=(cmake g++ clang libclang-rt-14-dev pkg-config ninja-build
      libsdl2-dev libgles-dev libegl-dev libepoxy-dev libglm-dev libimgui-dev
      fonts-wqy-microhei libstb-dev libturbojpeg0-dev nlohmann-json3-dev
      libgtest-dev libgmock-dev libbenchmark-dev libgl1-mesa-dri)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}" >&2
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null || true
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, test, fuzz and benchmark
# Quillory. Only missing packages are installed; when everything is present the
# script changes nothing.
set -euo pipefail

PACKAGES=(
  # build
  cmake g++ pkg-config ninja-build make
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev
  libespeak-ng-dev espeak-ng-data libssl-dev
  # benchmarks
  libbenchmark-dev
  # running and testing without a display, fonts for rendering, PDF checks
  fonts-dejavu-core xvfb xauth poppler-utils
  # fuzzers
  clang libclang-rt-14-dev
)

if [[ "${1:-}" == "--list" ]]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: this script needs a Debian-based system (dpkg-query, apt-get)." >&2
  echo "install-deps: please install these packages by hand: ${PACKAGES[*]}" >&2
  exit 1
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  if [[ "$status" != "installed" ]]; then
    missing+=("$pkg")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#PACKAGES[@]} required packages are installed; nothing to do."
  exit 0
fi

echo "install-deps: installing ${#missing[@]} missing package(s): ${missing[*]}"
SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: not running as root and sudo is not available." >&2
    echo "install-deps: as root, run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  SUDO=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
echo "install-deps: done."

# shellcheck shell=bash
# Installs Debian packages that are missing; a machine that has them is left
# alone. Sourced by package.sh and test-package.sh.

_apt_root_cmd() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

_apt_updated=""
_apt_update_once() {
  [ -n "$_apt_updated" ] && return 0
  _apt_root_cmd env DEBIAN_FRONTEND=noninteractive apt-get update -q
  _apt_updated=1
}

# apt_install_missing PACKAGE...
apt_install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Instalando pacotes: ${missing[*]}"
  _apt_update_once
  _apt_root_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "${missing[@]}"
}

# apt_install_build_deps DIR: what debian/control in DIR asks to build.
apt_install_build_deps() {
  local dir=$1
  (cd "$dir" && dpkg-checkbuilddeps >/dev/null 2>&1) && return 0
  _apt_update_once
  _apt_root_cmd env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "$dir"
}

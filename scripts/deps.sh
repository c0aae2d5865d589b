#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Only what is missing is installed; a machine that has everything is left alone.
set -euo pipefail

packages=(
  cmake g++ make pkg-config clang-format dpkg-dev
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev nlohmann-json3-dev
  firebird-dev firebird3.0-server firebird3.0-utils
  libqt6sql6-odbc unixodbc tdsodbc
  libqt6sql6-mysql mariadb-server mariadb-client
  libnss3-dev libnss3-tools
  shellcheck mandoc chromium libmonitoring-plugin-perl
  xvfb xauth openbox imagemagick x11-utils fonts-dejavu-core libxcb1-dev libxcb-xtest0-dev
  rsyslog
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

echo "Instalando pacotes: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
# The server packages try to start their services; on a machine without systemd
# that fails harmlessly, and our scripts start the servers themselves.
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

# Servers installed here belong to this project: the test and demo scripts may
# set their passwords and aliases. A server that was already there is left alone.
for p in "${missing[@]}"; do
  case "$p" in
    firebird3.0-server) "${sudo_cmd[@]}" touch /var/lib/firebird/3.0/.pdvconfig-owned ;;
    mariadb-server) "${sudo_cmd[@]}" touch /var/lib/mysql/.pdvconfig-owned ;;
  esac
done

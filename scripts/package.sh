#!/usr/bin/env bash
# Builds the Debian package: build/pdvconfig_<version>_<arch>.deb (and its debug
# symbols beside it), and the source package (build/pdvconfig_<version>.dsc and
# its tarball) that sbuild or pbuilder rebuild. The source is copied to build/deb/ and built there, so
# that the source tree keeps no leftovers of the package build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# shellcheck source=lib/apt.sh
. scripts/lib/apt.sh
apt_install_missing dpkg-dev debhelper fakeroot

# One version: CMakeLists.txt sets it; debian/changelog must say the same.
version=$(sed -n 's/^project(pdvconfig VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
changelog_version=$(dpkg-parsechangelog -S Version)
if [ -z "$version" ] || [ "$version" != "$changelog_version" ]; then
  echo "ERRO: a versão do CMakeLists.txt ($version) e a do debian/changelog ($changelog_version) diferem." >&2
  exit 1
fi
apt_install_build_deps "$root"

work=$root/build/deb
src=$work/pdvconfig-$version
rm -rf "$work"
mkdir -p "$src"
# The files of the source tree: in a git checkout, those git knows or would add.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$root" ls-files -z --cached --others --exclude-standard \
    | tar -C "$root" --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C "$src" -xf -
else
  tar -C "$root" --exclude='./build*' --exclude=./out -cf - . | tar -C "$src" -xf -
fi

# ccache, where there is one, makes a second package build quick.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}"
export DEB_BUILD_OPTIONS
echo "Gerando o pacote pdvconfig $version (registro em build/deb/build.log)"
if ! (cd "$src" && dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  echo "ERRO: a geração do pacote falhou; veja build/deb/build.log." >&2
  exit 1
fi

arch=$(dpkg --print-architecture)
cp "$work/pdvconfig_${version}_${arch}.deb" "$root/build/"
for f in "$work"/pdvconfig-dbgsym_"${version}"_"${arch}".*deb "$work"/pdvconfig_"${version}".dsc \
  "$work"/pdvconfig_"${version}".tar.*; do
  [ -e "$f" ] && cp "$f" "$root/build/"
done
echo "build/pdvconfig_${version}_${arch}.deb"
echo "build/pdvconfig_${version}.dsc"

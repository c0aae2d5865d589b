#!/usr/bin/env bash
# Installs what is missing, builds, starts the test servers on loopback and runs
# every test. A server that cannot be started fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/deps.sh

# Every shell script of the project (.shellcheckrc says where sourced files are).
shellcheck .ci/run scripts/*.sh scripts/lib/*.sh debian/tests/linha-de-comando data/pdvconfig.bash-completion
echo "shellcheck: nenhum aviso"

scripts/build.sh
# The manual page as installed, without a line mandoc warns about.
lint=$(mandoc -T lint -W warning build/generated/pdvconfig.1 || true)
if [ -n "$lint" ]; then
  echo "$lint" >&2
  echo "ERRO: mandoc -T lint avisa sobre a página de manual." >&2
  exit 1
fi

# shellcheck source=lib/firebird.sh
. scripts/lib/firebird.sh
fb_ensure_server
# Every run starts from empty test data: a file left by an earlier run (the demo,
# the bench, a failed test) must never be what makes a test pass.
test_dir=/var/lib/firebird/3.0/data/pdvconfig-tests
rm -rf "$test_dir"
install -d -o firebird -g firebird -m 0770 "$test_dir"
if fb_owned; then
  fb_alias_free_or_ours
  fb_set_alias "$test_dir/DATPDV.FDB"
elif ! fb_alias_is_ours; then
  echo "ERRO: o Firebird desta máquina não é deste projeto; os testes precisam do alias do banco do terminal." >&2
  exit 1
fi

if [ -x scripts/lib/mariadb.sh ] || [ -f scripts/lib/mariadb.sh ]; then
  # shellcheck source=/dev/null
  . scripts/lib/mariadb.sh
  mariadb_ensure_server
  mariadb_empty_test_db
fi

export PDV_TEST_FBDIR=$test_dir
export PDV_TEST_SQLDIR=$root/tests/sql
cd build
ctest --output-on-failure "$@"

# The unit and database tests again, built with clang under ASan and UBSan, and
# the settings-file reader fuzzed for a minute. PDV_TEST_SANITIZE=0 leaves it out.
if [ "${PDV_TEST_SANITIZE:-1}" != 0 ]; then
  "$root/scripts/sanitize.sh"
fi

# The Debian package: built, checked by lintian, installed, run on the terminal
# database with the playbook, and removed. PDV_TEST_PACKAGE=0 leaves it out.
if [ "${PDV_TEST_PACKAGE:-1}" != 0 ]; then
  "$root/scripts/test-package.sh"
fi

# shellcheck shell=bash
# MariaDB server on loopback for the back-office connection test. Sourced by test.sh.
#
# The server belongs to whoever installed it. When deps.sh installed it, it left
# $MARIADB_OWNED_MARKER, and mariadb_ensure_server may start it (without systemd)
# and create the fixed back-office account and the test database in it.
# A server installed by someone else is never started nor changed: it must
# already be running and already accept the fixed account on the test database,
# otherwise the run fails and says what is missing.

MARIADB_OWNED_MARKER=/var/lib/mysql/.pdvconfig-owned
MARIADB_HOST=127.0.0.1
MARIADB_PORT=3306
MARIADB_SOCKET=/run/mysqld/mysqld.sock
MARIADB_LOG=/var/log/mysql/pdvconfig-error.log
# The account is fixed in the program; the tests log in with it.
MARIADB_USER=rivuviz_web
MARIADB_PASSWORD='Qorn@50326917'
MARIADB_TEST_DB=pdv_retaguarda

mariadb_owned() { [ -f "$MARIADB_OWNED_MARKER" ]; }

_mariadb_root_cmd() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# True when something answers the MariaDB protocol on the loopback port
# ("ping" succeeds even when the login is refused).
mariadb_answers() {
  mariadb-admin --no-defaults --protocol=tcp -h "$MARIADB_HOST" -P "$MARIADB_PORT" \
    --connect-timeout=2 ping >/dev/null 2>&1
}

# True when the fixed account logs in over TCP and selects the test database.
mariadb_account_ok() {
  MYSQL_PWD=$MARIADB_PASSWORD mariadb --no-defaults --protocol=tcp -h "$MARIADB_HOST" -P "$MARIADB_PORT" \
    -u "$MARIADB_USER" --connect-timeout=5 -e 'select 1' "$MARIADB_TEST_DB" >/dev/null 2>&1
}

# Starts the server detached from the caller (no systemd here) and waits for it.
_mariadb_start() {
  _mariadb_root_cmd install -d -m 0755 -o mysql -g root /run/mysqld
  _mariadb_root_cmd install -d -m 0750 -o mysql -g adm /var/log/mysql
  # A server already starting is waited for, never started twice.
  if ! pgrep -x mariadbd >/dev/null 2>&1 && ! pgrep -x mysqld >/dev/null 2>&1; then
    _mariadb_root_cmd setsid /usr/bin/mysqld_safe --skip-syslog --log-error="$MARIADB_LOG" \
      --bind-address="$MARIADB_HOST" --port="$MARIADB_PORT" </dev/null >/dev/null 2>&1 &
  fi
  local _
  for _ in $(seq 1 150); do
    mariadb_answers && return 0
    sleep 0.2
  done
  echo "ERRO: o servidor MariaDB não respondeu em $MARIADB_HOST:$MARIADB_PORT." >&2
  _mariadb_root_cmd tail -n 20 "$MARIADB_LOG" >&2 2>/dev/null || true
  return 1
}

# Creates (or mends) the fixed account and the test database, as the server's
# root through the local socket.
_mariadb_create_account() {
  local pw=${MARIADB_PASSWORD//\'/\'\'}
  _mariadb_root_cmd mariadb --no-defaults --protocol=socket -S "$MARIADB_SOCKET" -u root <<SQL
CREATE DATABASE IF NOT EXISTS \`$MARIADB_TEST_DB\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
CREATE USER IF NOT EXISTS '$MARIADB_USER'@'%' IDENTIFIED BY '$pw';
CREATE USER IF NOT EXISTS '$MARIADB_USER'@'localhost' IDENTIFIED BY '$pw';
ALTER USER '$MARIADB_USER'@'%' IDENTIFIED BY '$pw';
ALTER USER '$MARIADB_USER'@'localhost' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON \`$MARIADB_TEST_DB\`.* TO '$MARIADB_USER'@'%';
GRANT ALL PRIVILEGES ON \`$MARIADB_TEST_DB\`.* TO '$MARIADB_USER'@'localhost';
FLUSH PRIVILEGES;
SQL
}

# Makes sure a MariaDB server answers on 127.0.0.1:3306 and accepts the fixed
# account on the test database. Safe to run again and again.
mariadb_ensure_server() {
  if ! mariadb_owned; then
    if ! mariadb_answers; then
      echo "ERRO: há um servidor MariaDB/MySQL que não foi instalado por este projeto e não responde em $MARIADB_HOST:$MARIADB_PORT; nada foi alterado." >&2
      return 1
    fi
    if ! mariadb_account_ok; then
      echo "ERRO: o servidor MariaDB/MySQL em $MARIADB_HOST:$MARIADB_PORT não foi instalado por este projeto e não aceita a conta '$MARIADB_USER' no banco '$MARIADB_TEST_DB'; nada foi alterado. Crie a conta e o banco para rodar os testes." >&2
      return 1
    fi
    return 0
  fi
  if ! mariadb_answers; then
    _mariadb_start || return 1
  fi
  mariadb_account_ok && return 0
  if ! _mariadb_create_account; then
    echo "ERRO: não foi possível criar a conta '$MARIADB_USER' e o banco '$MARIADB_TEST_DB' no MariaDB." >&2
    return 1
  fi
  if ! mariadb_account_ok; then
    echo "ERRO: o MariaDB em $MARIADB_HOST:$MARIADB_PORT não aceita a conta '$MARIADB_USER' no banco '$MARIADB_TEST_DB'." >&2
    return 1
  fi
}

# Drops and recreates the test database, so that a run starts from nothing. Only
# on a server this project installed; elsewhere the tests make their own tables.
mariadb_empty_test_db() {
  mariadb_owned || return 0
  _mariadb_root_cmd mariadb --no-defaults --protocol=socket -S "$MARIADB_SOCKET" -u root \
    -e "DROP DATABASE IF EXISTS \`$MARIADB_TEST_DB\`;" || return 1
  _mariadb_create_account
}

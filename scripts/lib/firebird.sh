# shellcheck shell=bash
# Firebird server on loopback for the tests and the demo. Sourced by test.sh and demo.sh.
#
# The server belongs to whoever installed it. When deps.sh installed it, it left
# $FB_OWNED_MARKER and these functions may set SYSDBA's password and write the
# terminal database alias (each such line ends with the comment "# pdvconfig").
# A server set up by someone else is never changed.

FB_ETC=/etc/firebird/3.0
FB_DATABASES_CONF=$FB_ETC/databases.conf
FB_SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
FB_OWNED_MARKER=/var/lib/firebird/3.0/.pdvconfig-owned
FB_PASSWORD=plumbtide
FB_TERMINAL_PATH='C:\Vadudidore\PDV\BD\DATPDV.FDB'
FB_ALIAS_MARK='# pdvconfig'

fb_owned() { [ -f "$FB_OWNED_MARKER" ]; }

fb_running() { pidof fbguard >/dev/null 2>&1 && fb_port_open; }

fb_port_open() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

fb_stop() {
  /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
  for _ in $(seq 1 50); do pidof firebird fbguard >/dev/null 2>&1 || return 0; sleep 0.2; done
  pkill -x fbguard 2>/dev/null || true; pkill -x firebird 2>/dev/null || true
}

fb_start() {
  /etc/init.d/firebird3.0 start >/dev/null
  for _ in $(seq 1 100); do fb_port_open && return 0; sleep 0.2; done
  echo "ERRO: o servidor Firebird não respondeu em 127.0.0.1:3050." >&2
  return 1
}

# True when SYSDBA logs in with the fixed password.
fb_password_ok() {
  local sql; sql=$(mktemp)
  printf "connect 'localhost:employee' user 'SYSDBA' password '%s';\n" "$FB_PASSWORD" >"$sql"
  # "employee" may not exist; a login failure and a missing database say different things.
  local out; out=$(isql-fb -q -i "$sql" 2>&1 || true)
  rm -f "$sql"
  ! grep -qi 'user name and password are not defined' <<<"$out"
}

# Sets SYSDBA's password in embedded mode; the server must be stopped.
fb_set_password() {
  local sql; sql=$(mktemp)
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$FB_PASSWORD" >"$sql"
  isql-fb -q -user SYSDBA -i "$sql" "$FB_SECURITY_DB" >/dev/null
  rm -f "$sql"
  chown firebird:firebird "$FB_SECURITY_DB"
}

# The file the server maps the terminal's fixed path to, or nothing.
fb_alias_target() {
  grep -F "$FB_TERMINAL_PATH" "$FB_DATABASES_CONF" 2>/dev/null | grep -v '^\s*#' | head -n1 \
    | sed -e 's/#.*$//' -e 's/^[^=]*=\s*//' -e 's/\s*$//'
}

# Maps the terminal's fixed path to $1, replacing only a line this project wrote.
fb_set_alias() {
  local target=$1
  local tmp; tmp=$(mktemp)
  grep -v -F "$FB_ALIAS_MARK" "$FB_DATABASES_CONF" >"$tmp" || true
  printf '%s = %s %s\n' "$FB_TERMINAL_PATH" "$target" "$FB_ALIAS_MARK" >>"$tmp"
  cat "$tmp" >"$FB_DATABASES_CONF"
  rm -f "$tmp"
}

# Fails, saying what it found, when someone else's line already maps the
# terminal's fixed path: that line is theirs and is never replaced.
fb_alias_free_or_ours() {
  local target; target=$(fb_alias_target || true)
  if [ -n "$target" ] && ! fb_alias_is_ours; then
    echo "O Firebird já mapeia '$FB_TERMINAL_PATH' para '$target' (linha que não é deste projeto em $FB_DATABASES_CONF); nada foi alterado." >&2
    return 1
  fi
}

fb_alias_is_ours() { grep -F "$FB_TERMINAL_PATH" "$FB_DATABASES_CONF" 2>/dev/null | grep -q -F "$FB_ALIAS_MARK"; }

# Starts the server (if needed) with the fixed SYSDBA password; for a server the
# project owns, mends the password. Fails when the server cannot be used.
fb_ensure_server() {
  if fb_owned; then
    if fb_running && fb_password_ok; then return 0; fi
    fb_stop
    fb_set_password
    fb_start
  else
    if ! fb_running; then
      echo "ERRO: há um servidor Firebird instalado que não foi instalado por este projeto e não está em execução; nada foi alterado." >&2
      return 1
    fi
  fi
  if ! fb_password_ok; then
    echo "ERRO: o servidor Firebird em 127.0.0.1:3050 não aceita a senha fixa do SYSDBA; nada foi alterado." >&2
    return 1
  fi
}

# Creates (or recreates) database file $1 from the SQL file $2 through the server.
# The SQL file holds no CREATE DATABASE; the character set is $3 (default WIN1252).
fb_create_database() {
  local file=$1 sql=$2 charset=${3:-WIN1252}
  install -d -o firebird -g firebird -m 0770 "$(dirname "$file")"
  rm -f "$file"
  local script; script=$(mktemp)
  {
    printf "create database 'localhost:%s' user 'SYSDBA' password '%s' default character set %s;\n" \
      "$file" "$FB_PASSWORD" "$charset"
    cat "$sql"
    printf "\ncommit;\n"
  } >"$script"
  isql-fb -q -ch UTF8 -i "$script"
  rm -f "$script"
}

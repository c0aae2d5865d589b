#!/usr/bin/env bash
# Installs what is missing, builds, serves a sample terminal database at the
# terminal's fixed path through the local Firebird server, and opens the window.
# Without a display, the window runs under Xvfb and a screenshot of it is saved
# to build/demo.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/deps.sh
scripts/build.sh

# shellcheck source=lib/firebird.sh
. scripts/lib/firebird.sh

demo_dir=/var/lib/firebird/3.0/data/pdvconfig-demo
demo_db=$demo_dir/DATPDV.FDB

# A Firebird server this project did not install is left exactly as it is.
if ! fb_owned; then
  target=$(fb_alias_target || true)
  echo "Encontrado um servidor Firebird que não foi instalado por este projeto."
  if [ -n "$target" ]; then
    echo "Ele já mapeia '$FB_TERMINAL_PATH' para '$target'."
  else
    echo "Ele não mapeia '$FB_TERMINAL_PATH' para nenhum arquivo."
  fi
  if ! fb_running; then
    echo "Ele não está em execução."
  elif fb_password_ok; then
    echo "O SYSDBA aceita a senha fixa do programa."
  else
    echo "O SYSDBA não aceita a senha fixa do programa."
  fi
  echo "Nada foi alterado. Para a demonstração, use uma máquina sem Firebird ou ajuste-o à mão."
  exit 1
fi
fb_ensure_server
fb_alias_free_or_ours

sql=$(mktemp)
cat tests/sql/terminal_schema.sql tests/sql/terminal_sample.sql >"$sql"
fb_create_database "$demo_db" "$sql" WIN1252 >/dev/null
rm -f "$sql"
fb_set_alias "$demo_db"
echo "Banco de exemplo servido em '$FB_TERMINAL_PATH' -> $demo_db"

if [ -n "${DISPLAY:-}" ]; then
  exec "$root/build/pdvconfig"
fi

# No display: run the window on a private X server and photograph it.
display=""
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
app_pid=""
stop_all() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    # The database client may hold SIGTERM back; do not wait on it forever.
    for _ in $(seq 1 30); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  kill "$xvfb_pid" 2>/dev/null || true
}
trap stop_all EXIT
for _ in $(seq 1 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

DISPLAY=$display QT_QPA_PLATFORM=xcb "$root/build/pdvconfig" &
app_pid=$!
window=""
for _ in $(seq 1 300); do
  window=$(DISPLAY=$display xwininfo -root -children 2>/dev/null | grep '"Velmora - NFCe"' | awk '{print $1}' | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "ERRO: a janela não apareceu." >&2
  exit 1
fi
sleep 1 # let the first paint finish
DISPLAY=$display import -window "$window" "$root/build/demo.png"
echo "Sem tela disponível: a janela rodou num X virtual e a imagem foi salva em build/demo.png"

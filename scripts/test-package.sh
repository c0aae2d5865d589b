#!/usr/bin/env bash
# Builds the Debian package and checks it as a terminal gets it: lintian, apt-get
# install of the .deb, the installed program on the terminal database, the
# Ansible playbook as the README shows it (run from the repository root, with
# relative paths) against this machine: in check mode, twice for real, in check
# mode again on a database that differs, and with pdvconfig_estado=absent.
#
# Called at the end of test.sh, which starts the Firebird server and points the
# terminal alias at the test folder; it may also run on its own afterwards. On
# a machine shared with others, run it under the terminal database's lock:
#   flock -o /tmp/pdv-terminal-db.lock scripts/test-package.sh
# The package is installed on this machine for the run and purged at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# shellcheck source=lib/apt.sh
. scripts/lib/apt.sh
# shellcheck source=lib/firebird.sh
. scripts/lib/firebird.sh

started=$SECONDS
passed=0
step() { printf '\n== %s\n' "$*"; }
ok() { echo "ok: $*"; passed=$((passed + 1)); }
fail() {
  echo "FALHOU: $*" >&2
  echo "pacote: $passed passed, 1 failed"
  exit 1
}

apt_install_missing lintian ansible-core ansible-lint python3-apt bash-completion

version=$(sed -n -E 's/^project.pdvconfig VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
deb=$root/build/pdvconfig_${version}_${arch}.deb
tmp=$(mktemp -d)
installed_by_us=""
# The README's command names these two files in the repository root.
inventory=$root/caixas.ini
shop_file=$root/loja12.json
for f in "$inventory" "$shop_file"; do
  [ ! -e "$f" ] || fail "$f já existe; o teste do playbook o criaria (apague-o ou mova-o)"
done
alias_added=""
database=""
kept_database=""
cleanup() {
  if [ -n "$installed_by_us" ] && dpkg-query -W -f='${Status}' pdvconfig 2>/dev/null | grep -q 'ok installed'; then
    _apt_root_cmd env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q pdvconfig >/dev/null 2>&1 || true
  fi
  rm -f "$inventory" "$shop_file"
  if [ -n "$alias_added" ]; then
    grep -v -F -- "$alias_mark" "$FB_DATABASES_CONF" >"$tmp/databases.conf" || true
    cat "$tmp/databases.conf" >"$FB_DATABASES_CONF"
    rm -rf "$(dirname "$database")"
  elif [ -n "$kept_database" ]; then
    cp -p "$kept_database" "$database"
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

step "Gerando o pacote"
scripts/package.sh
[ -f "$deb" ] || fail "o pacote $deb não foi gerado"
ok "pacote gerado: build/$(basename "$deb")"

step "lintian"
# Errors fail the run; warnings and notes are shown for the maintainer.
lintian_rc=0
lintian --fail-on error --display-info build/deb/pdvconfig_"${version}"_"${arch}".changes \
  >"$tmp/lintian.txt" 2>&1 || lintian_rc=$?
grep -v 'running with root privileges' "$tmp/lintian.txt" || true
[ "$lintian_rc" -eq 0 ] || fail "o lintian encontrou erros no pacote"
ok "lintian sem erros"

# Starts from a machine without the package: a copy left by an earlier run goes.
if dpkg-query -W -f='${Status}' pdvconfig 2>/dev/null | grep -q 'ok installed'; then
  _apt_root_cmd env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q pdvconfig >/dev/null
fi
installed_by_us=1

# The playbook exactly as the README shows it, from the repository root with
# relative paths; what follows it only points it at this machine and at this
# run's folders. The run is root already: become (sudo, where there is one)
# would only drop XDG_DATA_HOME, where the copies of this run go.
readme_command="ansible-playbook -i caixas.ini contrib/ansible/pdvconfig.yml \\
  -e pdvconfig_arquivo=loja12.json -e pdvconfig_deb=build/pdvconfig_1.1.0_amd64.deb"
grep -q -F "$readme_command" README.md || fail "o README não mostra mais o comando do playbook que este teste roda"
grep -q -F "$readme_command" contrib/ansible/README.md || fail "o README do playbook não mostra o mesmo comando"
# This till's own values, as an inventory gives them: they become --definir.
printf '[caixas]\nlocalhost ansible_connection=local pdvconfig_colunas=\x27{"COD_CAIXA": 4, "NFCE_SERIE": "2"}\x27\n' >"$inventory"
run_playbook() {
  XDG_DATA_HOME=$tmp/dados ANSIBLE_NOCOLOR=1 ANSIBLE_LOCALHOST_WARNING=false \
    ANSIBLE_LOCAL_TEMP=$tmp/ansible-local ANSIBLE_REMOTE_TEMP=$tmp/ansible-remote \
    ansible-playbook -i caixas.ini contrib/ansible/pdvconfig.yml \
    -e pdvconfig_arquivo=loja12.json -e "pdvconfig_deb=build/pdvconfig_${version}_${arch}.deb" \
    -v --diff -e ansible_become=false -e ansible_python_interpreter=/usr/bin/python3 \
    -e "pdvconfig_pasta=$tmp/caixa" -e "pdvconfig_frota_pasta=$tmp/frota" -e "pdvconfig_frota_html=$tmp/frota.html" "$@"
}
recap() { grep -E '^localhost +:' "$1" | grep -o -E "$2=[0-9]+" | cut -d= -f2; }

step "ansible-lint"
ansible-lint contrib/ansible/pdvconfig.yml || fail "o ansible-lint encontrou problemas no playbook"
ok "ansible-lint sem problemas"

step "Playbook em modo de conferência num caixa sem o pacote"
echo '{"formato": "pdvconfig-parametros/1", "colunas": {"QT_MESA": 20}}' >"$shop_file"
run_playbook --check >"$tmp/check0.txt" 2>&1 || { cat "$tmp/check0.txt"; fail "--check falhou num caixa sem o pacote"; }
grep -E '^localhost +:' "$tmp/check0.txt"
[ "$(recap "$tmp/check0.txt" failed)" = 0 ] || fail "--check teve falhas"
[ "$(recap "$tmp/check0.txt" changed)" -gt 0 ] || fail "--check num caixa sem o pacote não mostrou mudança"
[ ! -e "$tmp/caixa" ] || fail "--check criou a pasta do playbook no caixa"
if dpkg-query -W -f='${Status}' pdvconfig 2>/dev/null | grep -q 'ok installed'; then
  fail "--check instalou o pacote"
fi
ok "--check num caixa sem o pacote: mostra mudança, não falha, não grava nada"

step "Instalando o pacote com apt-get"
install_deb() {
  _apt_root_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 "$deb"
}
if ! install_deb; then
  # The package lists may be older than the dependencies the package asks for.
  _apt_update_once
  install_deb || fail "o apt-get não instalou $deb"
fi
ok "apt-get instalou o pacote e as dependências"

step "pdvconfig --version"
out=$(/usr/bin/pdvconfig --version) || fail "/usr/bin/pdvconfig --version terminou com erro"
echo "$out"
grep -q -w -F "$version" <<<"$out" || fail "--version não mostra $version"
ok "--version mostra $version"

step "pdvconfig exportar - no banco do terminal"
if ! fb_running || ! fb_password_ok; then
  fail "o servidor Firebird não responde com a senha fixa; rode scripts/test.sh"
fi
# Other tests create the database the alias names: hold the alias while using it.
exec 9>/tmp/pdvconfig-alias.lock
flock 9
# A line that maps the terminal's fixed path is used as it is, and the file it
# names is put back afterwards; without one, this run adds its own, marked, and
# removes it at the end. The server rereads databases.conf by itself.
alias_mark='# pdvconfig-test-package'
database=$(fb_alias_target || true)
if [ -n "$database" ]; then
  if [ -e "$database" ] && ! fb_alias_is_ours; then
    kept_database=$tmp/DATPDV.FDB.antes
    cp -p "$database" "$kept_database"
  fi
else
  database=/var/lib/firebird/3.0/data/pdvconfig-test-package-$$/DATPDV.FDB
  install -d -o firebird -g firebird -m 0770 "$(dirname "$database")"
  printf '%s = %s %s\n' "$FB_TERMINAL_PATH" "$database" "$alias_mark" >>"$FB_DATABASES_CONF"
  alias_added=1
fi
schema=$tmp/terminal.sql
cat tests/sql/terminal_schema.sql tests/sql/terminal_sample.sql >"$schema"
# A till's own column, which the shop's file leaves out.
echo "update PARAMETROS set COD_CAIXA = 3;" >>"$schema"
fb_create_database "$database" "$schema" WIN1252 >/dev/null
/usr/bin/pdvconfig exportar - >"$tmp/exportado.json" || fail "pdvconfig exportar - terminou com erro"
python3 - "$tmp/exportado.json" <<'PY' || fail "a exportação não traz a linha do banco"
import json, sys
data = json.load(open(sys.argv[1], encoding="utf-8"))
cols = data["colunas"]
assert data["formato"] == "pdvconfig-parametros/1", data["formato"]
assert len(cols) == 91, len(cols)
assert cols["NFCE_NUMERO"] == 1523, cols["NFCE_NUMERO"]
assert cols["COD_CAIXA"] == 3, cols["COD_CAIXA"]
assert cols["TEXTO_RODAPE"] == "Obrigado pela preferência!\r\nVolte sempre — Mercadinho São João", cols["TEXTO_RODAPE"]
PY
ok "exportar - mostra as 91 colunas do banco"

step "Completação do bash"
completions=$(bash -c 'source /usr/share/bash-completion/bash_completion
  source /usr/share/bash-completion/completions/pdvconfig
  COMP_WORDS=(pdvconfig importar loja.json --definir NFCE_S); COMP_CWORD=4
  COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
  _pdvconfig pdvconfig 2>/dev/null; printf "%s\n" "${COMPREPLY[@]}"' | sort | tr '\n' ' ')
[ "$completions" = "NFCE_SAT= NFCE_SERIE= " ] || fail "depois de --definir, a completação não oferece as colunas: $completions"
ok "depois de --definir, Tab completa os nomes das colunas (de pdvconfig colunas)"

step "Playbook do Ansible, duas vezes, nesta máquina, da raiz do repositório"
# The shop's file: other tables, footer and CSC token, without the till's own
# columns (the README lists them).
token_old=A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D6E7F8A9B0C1D2
token_new=F0E1D2C3B4A5968778695A4B3C2D1E0F00112233
/usr/bin/pdvconfig exportar --modelo "$tmp/modelo.json" -q || fail "pdvconfig exportar --modelo terminou com erro"
python3 - "$tmp/modelo.json" "$shop_file" "$token_new" <<'PY'
import json, sys
data = json.load(open(sys.argv[1], encoding="utf-8"))
cols = data["colunas"]
assert data["modelo"] is True
for own in ("COD_CAIXA", "NFCE_SERIE", "NFCE_NUMERO", "IMPRESSORA_PORTA", "COD_ATIV_SAT"):
    assert own not in cols, own
cols["QT_MESA"] = 20
cols["TEXTO_RODAPE"] = "Promoção de Natal!\r\nVolte sempre"
cols["NFCE_TOKEN"] = sys.argv[3]
# A SAT till: what conferir then finds on this machine (the sample's folders and
# ports do not exist here) are warnings, which the play shows and does not fail on.
cols["NFCE_SAT"] = 1
cols["COD_ATIV_SAT"] = "ativacao-sat-123"
cols["SAT_AC"] = "11111111111111"
with open(sys.argv[2], "w", encoding="utf-8") as f:
    json.dump(data, f, ensure_ascii=False)
PY
fb_query() {
  printf "connect 'localhost:%s' user 'SYSDBA' password '%s';\n%s\n" "$database" "$FB_PASSWORD" "$1" >"$tmp/q.sql"
  isql-fb -q -ch UTF8 -i "$tmp/q.sql"
}

run_playbook >"$tmp/play1.txt" 2>&1 || { cat "$tmp/play1.txt"; fail "a primeira execução do playbook falhou"; }
grep -E '^localhost +:' "$tmp/play1.txt"
[ "$(recap "$tmp/play1.txt" failed)" = 0 ] || fail "a primeira execução teve falhas"
[ "$(recap "$tmp/play1.txt" changed)" -gt 0 ] || fail "a primeira execução não mudou nada"
stored=$(fb_query "select 'M=' || QT_MESA || ';N=' || NFCE_NUMERO || ';C=' || COD_CAIXA || ';S=' || NFCE_SERIE from PARAMETROS;")
grep -q 'M=20;N=1523;C=4;S=2' <<<"$stored" || fail "o banco não tem os valores do arquivo e de pdvconfig_colunas: $stored"
/usr/bin/pdvconfig exportar - >"$tmp/depois.json" || fail "pdvconfig exportar - terminou com erro"
python3 - "$shop_file" "$tmp/depois.json" <<'PY' || fail "a linha não tem os valores do arquivo"
import json, sys
want = json.load(open(sys.argv[1], encoding="utf-8"))["colunas"]
got = json.load(open(sys.argv[2], encoding="utf-8"))["colunas"]
diff = [k for k in want if got[k] != want[k]]
assert not diff, diff
assert got["NFCE_NUMERO"] == 1523, got["NFCE_NUMERO"]
PY
ok "primeira execução: mudou o banco; a linha tem os valores do arquivo e de pdvconfig_colunas, o número ficou"
[ -s "$tmp/frota/localhost.json" ] || fail "a resposta de conferir --json do caixa não veio para esta máquina"
grep -q '<svg' "$tmp/frota.html" || fail "a página da frota não foi gravada"
grep -q 'PDVCONFIG WARNING - 1 caixa: 1 WARNING' "$tmp/play1.txt" || { cat "$tmp/play1.txt"; fail "o log não mostra a frota"; }
ok "a frota: a resposta do caixa veio, pdvconfig frota rodou aqui e gravou a página"
grep -q 'PDVCONFIG WARNING - ' "$tmp/play1.txt" || { cat "$tmp/play1.txt"; fail "o log não mostra os avisos de conferir"; }
grep -q 'Porta da gaveta: .*/dev/usb/lp0.* não existe' "$tmp/play1.txt" ||
  { cat "$tmp/play1.txt"; fail "o log não mostra os achados de conferir"; }
if grep -q -F 'ativacao-sat-123' "$tmp/play1.txt"; then fail "o código de ativação do SAT apareceu no log"; fi
ok "conferir depois da importação: WARNING mostrado, sem falhar, nenhum segredo no log"

mode() { stat -c %a "$1"; }
[ "$(mode "$tmp/caixa")" = 700 ] || fail "a pasta do arquivo no caixa não é 0700"
[ "$(mode "$tmp/caixa/loja12.json")" = 600 ] || fail "o arquivo no caixa não é 0600"
copies=("$tmp"/dados/pdvconfig/copias/*)
if [ ${#copies[@]} -ne 1 ] || [ ! -f "${copies[0]}" ]; then
  fail "a importação não deixou uma cópia: ${copies[*]}"
fi
[ "$(mode "$tmp/dados/pdvconfig/copias")" = 700 ] || fail "a pasta das cópias não é 0700"
[ "$(mode "${copies[0]}")" = 600 ] || fail "a cópia não é 0600"
grep -q '"QT_MESA": *10' "${copies[0]}" || fail "a cópia não tem a linha de antes"
# The run logs what comparar and importar list (-v) and diffs (--diff), never the token.
grep -q 'NFCE_TOKEN' "$tmp/play1.txt" || fail "o log do playbook não mostra o que mudou"
if grep -q -F -e "$token_old" -e "$token_new" "$tmp/play1.txt"; then
  fail "o token da NFC-e apareceu no log do playbook"
fi
ok "arquivo 0600 numa pasta 0700, uma cópia 0600 da linha de antes, nenhum segredo no log"

run_playbook >"$tmp/play2.txt" 2>&1 || { cat "$tmp/play2.txt"; fail "a segunda execução do playbook falhou"; }
grep -E '^localhost +:' "$tmp/play2.txt"
[ "$(recap "$tmp/play2.txt" failed)" = 0 ] || fail "a segunda execução teve falhas"
[ "$(recap "$tmp/play2.txt" changed)" = 0 ] || { cat "$tmp/play2.txt"; fail "a segunda execução mudou algo"; }
copies=("$tmp"/dados/pdvconfig/copias/*)
[ ${#copies[@]} -eq 1 ] || fail "a segunda execução gravou no banco"
ok "segunda execução: changed=0"

step "Playbook em modo de conferência num caixa cujo banco difere do arquivo"
fb_query "update PARAMETROS set QT_MESA = 11; commit;" >/dev/null
kept_file_time=$(stat -c %Y.%s "$tmp/caixa/loja12.json")
for sem_log in false true; do
  out=$tmp/check-$sem_log.txt
  run_playbook --check -e "pdvconfig_sem_log=$sem_log" >"$out" 2>&1 || { cat "$out"; fail "--check falhou"; }
  grep -E '^localhost +:' "$out"
  [ "$(recap "$out" failed)" = 0 ] || fail "--check teve falhas"
  [ "$(recap "$out" changed)" -gt 0 ] || { cat "$out"; fail "--check não mostrou a diferença do banco"; }
  stored=$(fb_query "select 'M=' || QT_MESA from PARAMETROS;")
  grep -q 'M=11' <<<"$stored" || fail "--check gravou no banco: $stored"
  copies=("$tmp"/dados/pdvconfig/copias/*)
  [ ${#copies[@]} -eq 1 ] || fail "--check gravou uma cópia"
  [ "$(stat -c %Y.%s "$tmp/caixa/loja12.json")" = "$kept_file_time" ] || fail "--check mexeu no arquivo do caixa"
  if [ "$sem_log" = true ]; then
    if grep -q 'QT_MESA' "$out"; then fail "com pdvconfig_sem_log=true, o log mostra as colunas"; fi
  else
    grep -q 'QT_MESA' "$out" || fail "o log de --check não mostra a coluna que difere"
  fi
  grep -q 'PDVCONFIG WARNING - 1 caixa' "$out" || { cat "$out"; fail "--check não rodou a frota"; }
done
ok "--check com o banco diferente: mostra a diferença (e, com pdvconfig_sem_log, não a mostra), não grava nada"

step "Playbook numa frota CRITICAL: dois caixas de um CNPJ na mesma série"
fb_query "update PARAMETROS set QT_MESA = 20; commit;" >/dev/null
python3 - "$tmp/frota" <<'PY'
import json, sys
answer = json.load(open(sys.argv[1] + "/localhost.json", encoding="utf-8"))
answer.update(estado="OK", achados=[])
answer["caixa"].update(modo="NFCE", serie="5", cnpj="12345678000195", ambiente="producao")
for till in ("caixa8", "caixa9"):
    answer["caixa"]["cod_caixa"] = till[-1]
    with open(sys.argv[1] + "/" + till + ".json", "w", encoding="utf-8") as f:
        json.dump(answer, f)
PY
if run_playbook >"$tmp/frota-critica.txt" 2>&1; then
  cat "$tmp/frota-critica.txt"
  fail "o playbook não falhou numa frota CRITICAL"
fi
grep -E '^localhost +:' "$tmp/frota-critica.txt"
[ "$(recap "$tmp/frota-critica.txt" failed)" = 1 ] || { cat "$tmp/frota-critica.txt"; fail "a frota CRITICAL não falhou"; }
[ "$(recap "$tmp/frota-critica.txt" changed)" = 0 ] || { cat "$tmp/frota-critica.txt"; fail "a frota mudou algo"; }
grep -q 'série 5 do CNPJ 12.345.678/0001-95 (produção) em 2 caixas NFC-e: caixa8 e caixa9' "$tmp/frota-critica.txt" ||
  { cat "$tmp/frota-critica.txt"; fail "o log não mostra o achado da frota"; }
rm -f "$tmp/frota/caixa8.json" "$tmp/frota/caixa9.json"
ok "frota CRITICAL: o playbook falha, com os dois caixas e a série no log, sem mudar nada"

step "Playbook num caixa que fica CRITICAL"
# Back to NFC-e: this machine has no certificate store for root, and the test's
# CSC token is longer than a CSC can be.
python3 - "$shop_file" <<'PY'
import json, sys
data = json.load(open(sys.argv[1], encoding="utf-8"))
data["colunas"]["NFCE_SAT"] = 0
with open(sys.argv[1], "w", encoding="utf-8") as f:
    json.dump(data, f, ensure_ascii=False)
PY
if run_playbook -e pdvconfig_sem_rede=true >"$tmp/critico.txt" 2>&1; then
  cat "$tmp/critico.txt"
  fail "o playbook não falhou num caixa CRITICAL"
fi
grep -E '^localhost +:' "$tmp/critico.txt"
[ "$(recap "$tmp/critico.txt" failed)" = 1 ] || { cat "$tmp/critico.txt"; fail "o caixa CRITICAL não falhou"; }
grep -q 'PDVCONFIG CRITICAL - ' "$tmp/critico.txt" || { cat "$tmp/critico.txt"; fail "o log não mostra a conferência"; }
grep -q 'NFCE_TOKEN (Token): CSC (Token): tem 40 caracteres' "$tmp/critico.txt" ||
  { cat "$tmp/critico.txt"; fail "o log não mostra o achado do CSC"; }
stored=$(fb_query "select 'S=' || NFCE_SAT from PARAMETROS;")
grep -q 'S=0' <<<"$stored" || fail "a importação antes da conferência não gravou: $stored"
if grep -q -F -e "$token_old" -e "$token_new" "$tmp/critico.txt"; then
  fail "o token da NFC-e apareceu no log da conferência"
fi
ok "caixa CRITICAL: a importação gravou, a conferência fez o caixa falhar e mostrou os achados, sem segredos"

step "Playbook com pdvconfig_estado=absent"
dpkg-query -L pdvconfig >"$tmp/arquivos.txt"
run_playbook -e pdvconfig_estado=absent >"$tmp/absent.txt" 2>&1 || { cat "$tmp/absent.txt"; fail "a remoção pelo playbook falhou"; }
grep -E '^localhost +:' "$tmp/absent.txt"
[ "$(recap "$tmp/absent.txt" changed)" -gt 0 ] || fail "a remoção não mudou nada"
[ ! -e "$tmp/caixa" ] || fail "a remoção deixou a pasta do playbook no caixa"
installed_by_us=""
status=$(dpkg-query -W -f='${Status}' pdvconfig 2>/dev/null || true)
case "$status" in "" | "unknown ok not-installed" | "purge ok not-installed") ;;
  *) fail "o dpkg ainda conhece o pacote: $status" ;; esac
left=()
while IFS= read -r f; do
  [ -e "$f" ] && [ ! -d "$f" ] && left+=("$f")
done <"$tmp/arquivos.txt"
[ ${#left[@]} -eq 0 ] || fail "ficaram arquivos do pacote: ${left[*]}"
[ ! -e /usr/share/doc/pdvconfig ] || fail "ficou /usr/share/doc/pdvconfig"
ok "a remoção pelo playbook levou o pacote (purge), o arquivo de configurações e o .deb"

echo
echo "Pacote verificado em $((SECONDS - started)) s."
echo "pacote: $passed passed, 0 failed"

#!/usr/bin/env bash
# Brings the databases of an existing Quorvane server up to the schema in
# db/, keeping every row:
#
#   upgrade-schema.sh [mariadb client options]
#   upgrade-schema.sh -h HOST -u admin -p
#   upgrade-schema.sh --no-defaults -S /run/mysqld/mysqld.sock -u root
#
# The schema files themselves are the reference: they are loaded into
# scratch databases on the same server (qrv_upgrade_ref_<name>), and what the
# server's own databases lack against them is added: databases, tables,
# columns (in their place), keys and server functions; a column or key whose
# definition differs is redefined as the file has it; a function whose body
# differs is replaced. Nothing the files do not name is dropped. Where a new
# unique key meets rows that repeat it, the latest row (highest primary key)
# of each repeat stays and the script says how many it removed. Running it
# again changes nothing. The scratch databases are dropped at the end.
#
# The account needs the rights to create and alter tables, databases and
# functions (an administrator). "-p" alone asks for the password once.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -n "${QRV_DB_DIR:-}" ]; then
  DB_DIR="$QRV_DB_DIR"
elif [ -d "$HERE/../db" ]; then
  DB_DIR="$HERE/../db"            # the checkout: scripts/ beside db/
else
  DB_DIR="$HERE/db"               # installed: share/quorvane/db
fi
REF=qrv_upgrade_ref_

say() { echo "upgrade-schema: $*"; }
fail() { echo "upgrade-schema: $*" >&2; exit 1; }

CLIENT=()
ask_password=0
for a in "$@"; do
  case "$a" in
    -p|--password) ask_password=1 ;;
    *) CLIENT+=("$a") ;;
  esac
done
if [ "$ask_password" = 1 ]; then
  { : </dev/tty; } 2>/dev/null || fail "-p pede a senha num terminal; sem terminal, use um arquivo de opções (--defaults-extra-file=...)"
  read -r -s -p "Senha do administrador do banco: " MYSQL_PWD </dev/tty
  echo >&2
  export MYSQL_PWD
fi

# One statement (or a few), answers as tab-separated lines, text as stored.
q() { mariadb "${CLIENT[@]}" --default-character-set=latin1 --batch --skip-column-names --raw -e "$1"; }
# Statements on standard input.
run() { mariadb "${CLIENT[@]}" --default-character-set=latin1 --batch; }

# The schema files: the numbered files that create something (the seed rows
# are not schema).
schema_files=()
for f in $(ls "$DB_DIR"/[0-9][0-9]-*.sql 2>/dev/null | sort); do
  if grep -qiE '^CREATE (DATABASE|TABLE|FUNCTION|PROCEDURE)' "$f"; then schema_files+=("$f"); fi
done
[ ${#schema_files[@]} -gt 0 ] || fail "nenhum arquivo de esquema em $DB_DIR"
mapfile -t DATABASES < <(grep -hoE '^CREATE DATABASE `[A-Za-z0-9_]+`' "${schema_files[@]}" | sed -E 's/.*`(.*)`/\1/')
[ ${#DATABASES[@]} -gt 0 ] || fail "os arquivos de $DB_DIR não criam nenhum banco"

q "SELECT 1" >/dev/null || fail "não foi possível conectar ao servidor com as opções dadas"

drop_reference() {
  for d in "${DATABASES[@]}"; do q "DROP DATABASE IF EXISTS \`$REF$d\`" >/dev/null 2>&1 || true; done
}
drop_reference
trap drop_reference EXIT

# The reference: the schema files as they stand, into the scratch databases.
names="$(IFS='|'; echo "${DATABASES[*]}")"
for f in "${schema_files[@]}"; do
  sed -E "s/^(CREATE DATABASE|USE) \`($names)\`/\1 \`$REF\2\`/" "$f" | run \
    || fail "o arquivo $f não pôde ser carregado como referência"
done

# SHOW CREATE … texts without their leading name columns.
create_table() { q "SHOW CREATE TABLE \`$1\`.\`$2\`" | perl -0777 -ne 'print $1 if /^[^\t]*\t(.*?)\n?\z/s'; }
create_routine() {
  q "SHOW CREATE $3 \`$1\`.\`$2\`" |
    perl -0777 -ne 'if (/^[^\t]*\t[^\t]*\t(.*)\t[^\t]*\t[^\t]*\t[^\t]*\n?\z/s) { my $t = $1; $t =~ s/^CREATE DEFINER=\S+ /CREATE /; print $t }'
}
# A column's or a key's line in a CREATE TABLE text, without its comma.
column_def() { printf '%s\n' "$1" | perl -ne 'BEGIN { $c = shift } if (/^  (`\Q$c\E` .*?),?$/) { print $1; exit }' "$2"; }
key_def() {
  printf '%s\n' "$1" | perl -ne 'BEGIN { $k = shift }
    if ($k eq "PRIMARY" ? /^  (PRIMARY KEY .*?),?$/ : /^  ((?:UNIQUE |FULLTEXT |SPATIAL )?KEY `\Q$k\E` .*?),?$/) { print $1; exit }' "$2"
}

columns_of() {
  q "SELECT TABLE_NAME, COLUMN_NAME, CONCAT_WS('|', COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, '-'), EXTRA,
            IFNULL(GENERATION_EXPRESSION, ''), IFNULL(CHARACTER_SET_NAME, ''), IFNULL(COLLATION_NAME, ''))
       FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '$1' ORDER BY TABLE_NAME, ORDINAL_POSITION"
}
keys_of() {
  q "SELECT TABLE_NAME, INDEX_NAME, CONCAT(NON_UNIQUE, ':', INDEX_TYPE, ':',
            GROUP_CONCAT(CONCAT(COLUMN_NAME, IFNULL(CONCAT('(', SUB_PART, ')'), '')) ORDER BY SEQ_IN_INDEX)),
            GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX)
       FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = '$1'
      GROUP BY TABLE_NAME, INDEX_NAME ORDER BY TABLE_NAME, INDEX_NAME = 'PRIMARY' DESC, INDEX_NAME"
}
routines_of() {
  q "SELECT r.ROUTINE_NAME, r.ROUTINE_TYPE, MD5(CONCAT_WS('|', r.ROUTINE_TYPE, r.DTD_IDENTIFIER, r.ROUTINE_DEFINITION,
            r.IS_DETERMINISTIC, r.SQL_DATA_ACCESS,
            (SELECT GROUP_CONCAT(CONCAT(IFNULL(p.PARAMETER_MODE, ''), ' ', p.PARAMETER_NAME, ' ', p.DTD_IDENTIFIER)
                                 ORDER BY p.ORDINAL_POSITION)
               FROM information_schema.PARAMETERS p
              WHERE p.SPECIFIC_SCHEMA = r.ROUTINE_SCHEMA AND p.SPECIFIC_NAME = r.ROUTINE_NAME
                AND p.ORDINAL_POSITION > 0)))
       FROM information_schema.ROUTINES r WHERE r.ROUTINE_SCHEMA = '$1' ORDER BY r.ROUTINE_NAME"
}

changes=0
note() { say "$*"; changes=$((changes + 1)); }

# Removes the rows that repeat a unique key's columns, keeping the one with
# the highest single-column primary key; prints how many went.
remove_repeats() {
  local d="$1" t="$2" k="$3" cols="$4" pk on="" c n
  pk="$(q "SELECT GROUP_CONCAT(COLUMN_NAME) FROM information_schema.STATISTICS
            WHERE TABLE_SCHEMA = '$d' AND TABLE_NAME = '$t' AND INDEX_NAME = 'PRIMARY'")"
  if [ -z "$pk" ] || [ "$pk" = NULL ] || [[ "$pk" == *,* ]]; then
    local quoted notnull
    quoted="$(echo "$cols" | sed 's/[^,]*/`&`/g')"
    notnull="$(echo "$quoted" | sed 's/,/ IS NOT NULL AND /g') IS NOT NULL"
    n="$(q "SELECT COUNT(*) FROM (SELECT 1 FROM \`$d\`.\`$t\` WHERE $notnull GROUP BY $quoted HAVING COUNT(*) > 1) x")"
    [ "$n" = 0 ] || fail "$d.$t: $n linha(s) repetem a chave única $k e a tabela não tem chave primária simples para escolher a mais recente; corrija-as à mão"
    return 0
  fi
  IFS=',' read -r -a parts <<<"$cols"
  for c in "${parts[@]}"; do on+="${on:+ AND }a.\`$c\` = b.\`$c\`"; done
  n="$(q "USE \`$d\`; DELETE a FROM \`$t\` a JOIN \`$t\` b ON $on AND b.\`$pk\` > a.\`$pk\`; SELECT ROW_COUNT()")"
  if [ "$n" != 0 ]; then
    note "$d.$t: $n linha(s) removida(s) que repetiam a chave única $k (ficou a mais recente de cada)"
  fi
}

upgrade_table() {
  local d="$1" t="$2" r="$REF$1" ref_create c def prev="" k added=" " ddl=() later=() sep unique new_col
  # Most tables are as they should be: compare the signatures first.
  local same=1
  for c in ${ref_cols[$t]}; do [ "${tgt_col[$t.$c]-}" = "${ref_col[$t.$c]}" ] || same=0; done
  for k in ${ref_keys[$t]:-}; do [ "${tgt_key[$t.$k]-}" = "${ref_key[$t.$k]}" ] || same=0; done
  [ "$same" = 0 ] || return 0
  ref_create="$(create_table "$r" "$t")"
  for c in ${ref_cols[$t]}; do
    def="$(column_def "$ref_create" "$c")"
    local place="FIRST"
    [ -n "$prev" ] && place="AFTER \`$prev\`"
    if [ -z "${tgt_col[$t.$c]+x}" ]; then
      ddl+=("ADD COLUMN $def $place"); added+="$c "
      note "$d.$t: coluna $c acrescentada"
    elif [ "${tgt_col[$t.$c]}" != "${ref_col[$t.$c]}" ]; then
      ddl+=("MODIFY COLUMN $def $place")
      note "$d.$t: coluna $c redefinida"
    fi
    prev="$c"
  done
  for k in ${ref_keys[$t]:-}; do
    def="$(key_def "$ref_create" "$k")"
    unique=0 new_col=0
    [[ "${ref_key[$t.$k]}" == 0:* ]] && unique=1
    for c in ${ref_key_cols[$t.$k]//,/ }; do
      [[ "$added" == *" $c "* && "${ref_col[$t.$c]}" == *auto_increment* ]] && new_col=1
    done
    if [ -z "${tgt_key[$t.$k]+x}" ]; then
      # The key of an auto-increment column added now goes with it (and
      # can meet no repeats); other unique keys wait for the repeats' removal.
      if [ "$unique" = 1 ] && [ "$new_col" = 0 ]; then later+=("$k"); else ddl+=("ADD $def"); fi
      note "$d.$t: chave $k acrescentada"
    elif [ "${tgt_key[$t.$k]}" != "${ref_key[$t.$k]}" ]; then
      if [ "$k" = PRIMARY ]; then
        say "$d.$t: a chave primária difere da de db/ e fica como está"
        continue
      fi
      ddl+=("DROP KEY \`$k\`")
      if [ "$unique" = 1 ]; then later+=("$k"); else ddl+=("ADD $def"); fi
      note "$d.$t: chave $k redefinida"
    fi
  done
  if [ ${#ddl[@]} -gt 0 ]; then
    sep="$(printf ', %s' "${ddl[@]}")"
    q "ALTER TABLE \`$d\`.\`$t\` ${sep:2}" >/dev/null
  fi
  for k in "${later[@]}"; do
    remove_repeats "$d" "$t" "$k" "${ref_key_cols[$t.$k]}"
    q "ALTER TABLE \`$d\`.\`$t\` ADD $(key_def "$ref_create" "$k")" >/dev/null
  done
}

for d in "${DATABASES[@]}"; do
  r="$REF$d"
  if [ -z "$(q "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '$d'")" ]; then
    q "$(q "SHOW CREATE DATABASE \`$r\`" | cut -f2 | sed -E "s/\`$r\`/\`$d\`/")" >/dev/null
    note "banco $d criado"
  fi

  declare -A ref_col=() tgt_col=() ref_cols=() tgt_tables=() ref_key=() tgt_key=() ref_keys=() ref_key_cols=()
  ref_tables=()
  while IFS=$'\t' read -r t c s; do
    [ -n "${ref_cols[$t]+x}" ] || ref_tables+=("$t")
    ref_cols[$t]+="$c "; ref_col[$t.$c]="$s"
  done < <(columns_of "$r")
  while IFS=$'\t' read -r t c s; do tgt_tables[$t]=1; tgt_col[$t.$c]="$s"; done < <(columns_of "$d")
  while IFS=$'\t' read -r t k s cols; do
    ref_keys[$t]+="$k "; ref_key[$t.$k]="$s"; ref_key_cols[$t.$k]="$cols"
  done < <(keys_of "$r")
  while IFS=$'\t' read -r t k s cols; do tgt_key[$t.$k]="$s"; done < <(keys_of "$d")

  for t in "${ref_tables[@]}"; do
    if [ -z "${tgt_tables[$t]+x}" ]; then
      printf 'USE `%s`;\n%s;\n' "$d" "$(create_table "$r" "$t")" | run
      note "$d.$t: tabela criada"
    else
      upgrade_table "$d" "$t"
    fi
  done

  declare -A tgt_routine=()
  while IFS=$'\t' read -r n kind sum; do tgt_routine[$n]="$sum"; done < <(routines_of "$d")
  while IFS=$'\t' read -r n kind sum; do
    [ "${tgt_routine[$n]:-}" = "$sum" ] && continue
    body="$(create_routine "$r" "$n" "$kind")"
    [ -n "$body" ] || fail "$d.$n: a definição de referência não pôde ser lida"
    printf 'USE `%s`;\nDROP %s IF EXISTS `%s`;\nDELIMITER //\n%s//\nDELIMITER ;\n' "$d" "$kind" "$n" "$body" | run
    if [ -n "${tgt_routine[$n]+x}" ]; then note "$d.$n: função substituída"; else note "$d.$n: função criada"; fi
  done < <(routines_of "$r")
  unset ref_col tgt_col ref_cols tgt_tables ref_key tgt_key ref_keys ref_key_cols tgt_routine
done

if [ "$changes" = 0 ]; then
  say "nada a mudar: o servidor já tem o esquema de $(basename "$(cd "$DB_DIR" && pwd)")/"
else
  say "pronto: $changes mudança(s)"
fi

#!/usr/bin/env bash
# Loads the sample bank into a throw-away plain SQLite file with the sqlite3
# command-line tool and checks that its rows fit together. Prints the counts
# and every problem found; exits non-zero when there is one.
#   bash tools/sample-bank/verify.sh [--keep FILE]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
files=(schema.sql 01-config.sql 02-categories.sql 03-physiology.sql
       04-internal-medicine.sql 05-outline.sql 06-predicted-papers.sql)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/MedicalDB.db"
keep=""
if [ "${1:-}" = "--keep" ] && [ -n "${2:-}" ]; then keep=$2; fi

problems=0
fail() { echo "PROBLEM: $*"; problems=$((problems + 1)); }

# The bank tool runs the files statement by statement, split at ";": no
# semicolon or quote may hide inside a literal, and no dot-command is allowed.
for f in "${files[@]}"; do
    if grep -n '^\.' "$here/$f" >/dev/null; then fail "$f has a dot-command"; fi
    if grep -n '^[[:space:]]*--.*;' "$here/$f" >/dev/null; then fail "$f has a semicolon in a comment"; fi
    # Every statement ends a line with ";", and nothing but comments follows the last.
    if [ -n "$(sed 's/^[[:space:]]*--.*$//' "$here/$f" | tr -d '[:space:]' | sed 's/.*;//')" ]; then
        fail "$f has text after its last statement"
    fi
    # Drop comment lines, then the text between quotes must hold no ";".
    if sed 's/^[[:space:]]*--.*$//' "$here/$f" | tr '\n' ' ' \
        | grep -o "'[^']*'" | grep ';' >/dev/null; then
        fail "$f has a semicolon inside a string literal"
    fi
    # An empty literal is fine, a quote escaped by doubling is not.
    if grep -v '^[[:space:]]*--' "$here/$f" | grep -E "[^[:space:],(]''|''[^[:space:],);]" >/dev/null; then
        fail "$f has a quote escaped by doubling"
    fi
    if grep -v '^[[:space:]]*--' "$here/$f" | awk '{ if (gsub(/\047/, "&") % 2) bad = 1 } END { exit !bad }'; then
        fail "$f has a string literal spanning lines"
    fi
    if ! iconv -f UTF-8 -t UTF-8 "$here/$f" >/dev/null 2>&1; then fail "$f is not UTF-8"; fi
done

for f in "${files[@]}"; do
    if ! sqlite3 -bail "$db" < "$here/$f"; then fail "$f did not load"; fi
done

q() { sqlite3 -batch -noheader "$db" "$1"; }

check() { # description, query returning the offending rows
    local out
    out=$(q "$2")
    if [ -n "$out" ]; then fail "$1"; echo "$out" | sed 's/^/    /'; fi
}

check "option of a missing question" \
    "select queId, optId from tQueOpt where queId not in (select queId from tQue);
     select queId, optId from ytQueOpt where queId not in (select queId from ytQue);"
check "question of a missing group" \
    "select queId from tQue where cateListId not in (select cateListId from tCateList);
     select queId from ytQue where cateListId not in (select cateListId from ytCateList);"
check "group of a missing category or type" \
    "select cateListId from tCateList where cateId not in (select cateId from tCate);
     select cateListId from ytCateList where cateId not in (select cateId from ytCate);
     select cateListId from tCateList where queTypeId not in (select queTypeId from tQueType);
     select cateListId from ytCateList where queTypeId not in (select queTypeId from tQueType);"
check "group outside a section (sections are three levels down)" \
    "select b.cateListId from tCateList b join tCate s on s.cateId = b.cateId
       left join tCate c on c.cateId = s.faId left join tCate t on t.cateId = c.faId
      where c.cateId is null or t.cateId is null or t.faId != 0;"
check "category whose parent is missing, or deeper than three levels" \
    "select a.cateId from tCate a where a.faId != 0 and a.faId not in (select cateId from tCate);
     select a.cateId from tCate a join tCate b on b.cateId = a.faId join tCate c on c.cateId = b.faId
      where c.faId != 0;"
check "chapter with fewer than two sections, or section without questions" \
    "select c.cateId from tCate c join tCate s on s.cateId = c.faId where s.faId = 0
      and (select count(*) from tCate x where x.faId = c.cateId) < 2;
     select s.cateId from tCate s join tCate c on c.cateId = s.faId join tCate t on t.cateId = c.faId
      where t.faId = 0 and not exists (select 1 from tCateList b join tQue q on q.cateListId = b.cateListId
      where b.cateId = s.cateId and q.IsDel != '1');"
check "question without answer or explanation, or with a bad flag" \
    "select queId from tQue where ifnull(answer, '') = '' or ifnull(prompt, '') = ''
        or IsDel not in ('0', '1') or userStatus != '0' or userFav != '0';
     select queId from ytQue where ifnull(answer, '') = '' or ifnull(prompt, '') = ''
        or IsDel not in ('0', '1');"

for t in tQue ytQue; do
    o=${t}Opt; l=${t/Que/CateList}
    check "$t: option letters not A, B, C ... in table order" \
        "select queId from (select queId, optName, row_number() over (partition by queId order by optId) n from $o)
          where optName != char(64 + n);"
    check "$t: choice question with a letter that no option has, letters out of order or repeated" \
        "with recursive ch(queId, pos, c, prev) as (
           select q.queId, 1, substr(q.answer, 1, 1), '' from $t q join $l b on b.cateListId = q.cateListId
            where b.queTypeId in (1, 2, 3, 4, 6, 7, 11)
           union all
           select ch.queId, pos + 1, substr(q.answer, pos + 1, 1), c from ch join $t q on q.queId = ch.queId
            where pos < length(q.answer))
         select queId, c from ch where c <= prev
            or not exists (select 1 from $o o where o.queId = ch.queId and o.optName = ch.c);"
    check "$t: number of answer letters does not fit the type" \
        "select q.queId, b.queTypeId, q.answer from $t q join $l b on b.cateListId = q.cateListId
          where (b.queTypeId in (1, 2, 3, 7, 11) and length(q.answer) != 1)
             or (b.queTypeId = 6 and length(q.answer) < 2)
             or (b.queTypeId in (1, 2, 3, 4, 6, 7) and (select count(*) from $o o where o.queId = q.queId) != 5)
             or (b.queTypeId = 11 and (select group_concat(optText, '/') from (select optText from $o o
                   where o.queId = q.queId order by optId)) != '正确/错误');"
    check "$t: free-text or fill-in question with options" \
        "select q.queId from $t q join $l b on b.cateListId = q.cateListId
          where b.queTypeId in (10, 12, 14, 16) and exists (select 1 from $o o where o.queId = q.queId);"
    check "$t: group type without two present questions, or single type with more than one" \
        "select b.cateListId from $l b where b.queTypeId in (3, 4, 7)
            and (select count(*) from $t q where q.cateListId = b.cateListId and q.IsDel != '1') < 2;
         select b.cateListId from $l b where b.queTypeId not in (3, 4, 7)
            and (select count(*) from $t q where q.cateListId = b.cateListId) != 1;
         select b.cateListId from $l b where b.queTypeId in (3, 4) and ifnull(b.publicQueText, '') = '';"
    check "$t: B1 group whose questions do not share one option set" \
        "select cateListId from (select q.cateListId, (select group_concat(optName || '.' || optText, '|')
             from (select optName, optText from $o o where o.queId = q.queId order by optId)) sig
             from $t q join $l b on b.cateListId = q.cateListId where b.queTypeId = 7)
          group by cateListId having count(distinct sig) != 1;"
done

check "type without questions (every type must appear)" \
    "select queTypeId from tQueType where queTypeId not in (select queTypeId from tCateList);"
check "exam outline entry without its parent, or top id not of the form 00x" \
    "select id from examOutline where length(id) > 3 and substr(id, 1, length(id) - 2) not in (select id from examOutline);
     select id from examOutline where length(id) = 3 and id not like '00_';
     select id from examOutline where length(id) not in (3, 5, 7);"
check "exam outline not three levels deep" \
    "select 'no third level' where not exists (select 1 from examOutline where length(id) = 7);"
check "predicted paper without questions or not at the top" \
    "select cateId from ytCate where faId != 0 or cateId not in (select cateId from ytCateList);"
check "configuration row missing" \
    "select k from (select 'sysTypeISN' k union all select 'sysTypeGoods' union all select 'sysKeMu'
        union all select 'sysDataSynchronization') where k not in (select key from sysConfig where ifnull(value, '') != '');
     select 'sysTypeISN memo empty' where (select ifnull(memo, '') from sysConfig where key = 'sysTypeISN') = '';"
check "no deleted question" \
    "select 'none' where not exists (select 1 from tQue where IsDel = '1');"

# Image placeholders name files that exist; one image is taller than 100
# pixels and one is not.
placeholders=$(q "select queText from tQue union all select publicQueText from tCateList
                  union all select prompt from tQue union all select optText from tQueOpt
                  union all select queText from ytQue union all select optText from ytQueOpt;" \
    | grep -oE '\[[^][()]*\.(jpg|gif|png|JPG|GIF|PNG|bmp|BMP)\]' | sort -u || true)
[ -n "$placeholders" ] || fail "no image placeholder in any question"
for p in $placeholders; do
    name=${p#[}; name=${name%]}
    [ -f "$here/images/$name" ] || fail "placeholder $p has no file in images/"
done
png_height() { # bytes 20..23 of a PNG hold the height, big-endian
    od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}'
}
tall=0; short=0
for img in "$here"/images/*.png; do
    h=$(png_height "$img")
    if [ "$h" -gt 100 ]; then tall=$((tall + 1)); else short=$((short + 1)); fi
done
[ "$tall" -ge 1 ] && [ "$short" -ge 1 ] || fail "images/ needs one image taller than 100 pixels and one not"

echo "Questions by type (present / deleted), practice bank:"
q "select b.queTypeId || ' ' || t.queTypeName || ': ' || sum(q.IsDel != '1') || ' / ' || sum(q.IsDel = '1')
     || '  in ' || count(distinct b.cateListId) || ' groups'
     from tQue q join tCateList b on b.cateListId = q.cateListId join tQueType t on t.queTypeId = b.queTypeId
    group by b.queTypeId order by b.queTypeId;" | sed 's/^/  /'
echo "Predicted papers:"
q "select c.cateName || ' (H_type ' || c.H_type || '): ' || count(q.queId) || ' questions, types '
     || (select group_concat(queTypeId) from (select distinct queTypeId from ytCateList x where x.cateId = c.cateId order by queTypeId))
     from ytCate c join ytCateList b on b.cateId = c.cateId join ytQue q on q.cateListId = b.cateListId
    group by c.cateId order by c.ord;" | sed 's/^/  /'
echo "Totals: $(q "select count(*) from tQue") questions ($(q "select count(*) from tQue where IsDel = '1'") deleted), \
$(q "select count(*) from ytQue") predicted questions, $(q "select count(*) from tCate") categories, \
$(q "select count(*) from examOutline") outline entries, images: $tall tall, $short short"

if [ -n "$keep" ]; then cp "$db" "$keep"; echo "Plain copy kept in $keep"; fi
if [ "$problems" -gt 0 ]; then echo "$problems problem(s)"; exit 1; fi
echo "OK"

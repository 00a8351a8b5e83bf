#!/usr/bin/env bash
# The bad-input catalogue: what quarrix, plendor and tessary do with the
# inputs and surroundings that programs meet in the wild. Each row of CASES
# runs one program and states the exit status, the stream and a pattern the
# stream must match (grep -E; "^$" for empty). Rows marked "whole" also need
# standard output to end with a whole line.
#
#   bash catalogue.sh QUARRIX PLENDOR TESSARY
set -u
Q=$(realpath "$1") P=$(realpath "$2") T=$(realpath "$3")
export Q P T
work=$(mktemp -d)
trap 'umount "$work/small" 2> /dev/null; rm -rf "$work"' EXIT
cd "$work"

printf '**!**!\n' > block.txt
printf '.*!..*!***!\n' > glider.txt
: > empty.txt
mkdir folder
printf 'a\0b\n**\n' > nul.txt
head -c 4096 /dev/urandom > junk.bin
printf '**\r\n**\r\n' > crlf.txt
printf '99999999999999999999 0\n' > huge.txt
printf '5 -\n-\n' > malformed.txt
awk 'BEGIN { for (i = 0; i < 20000; ++i) print substr("*******", 1, i % 7 + 1) "!" }' > many.txt
awk 'BEGIN { for (i = 0; i < 1000000; ++i) print 0, i }' > column.txt
printf '#N Block\n#C rated ***\n**\n**\n' > headed_block.txt
head -c 600 /dev/zero | tr '\0' '\1' > control.bin
printf '\037\213\010\000\000\000\000\000\000\003' > glider.rle.gz
printf 'bo$2bo$3o!\n' > rle_body.txt
printf '.O\n..O\nOOO\n' > o_picture.txt
printf 'x = 3, y = 3\n.*.\n..*\n***\n' > rle_picture.rle
printf '#N nothing\n#C here\n' > comments.txt
printf '*\n' > cell.txt
printf '**!**!\n.*!..*!***!\n' > two.txt
printf '%s\n' ........................*........... ......................*.*........... \
    ............**......**............** ...........*...*....**............** \
    **........*.....*...**.............. **........*...*.**....*.*........... \
    ..........*.....*.......*........... ...........*...*.................... \
    ............**...................... > gun.txt
awk 'BEGIN { for (i = 0; i < 100000; ++i) print 4 * (i % 1000), 4 * int(i / 1000) }' > spaced.txt
awk 'BEGIN { srand(7); for (s = 0; s < 20; ++s) { line = ""; for (y = 0; y < 16; ++y) {
    for (x = 0; x < 16; ++x) line = line (rand() < 0.5 ? "*" : "."); line = line "!" } print line } }' > soups.txt

# name ~ command (run by bash in the work folder, $Q $P $T the programs) ~
# statuses allowed ~ stream ~ pattern ~ whole
#
# The cost rows (q_long_contact_window, q_gun_collisions, q_spaced_cells)
# are inputs whose cost once grew faster than they did; bench/cost_bench.sh
# times them at larger sizes. One thread: -tc 1 20000 0.7 s (11.4 s
# before), the gun at -gen 10000 0.13 s, 100,000 spaced cells 0.5 s.
CASES=$(cat <<'ROWS'
q_missing_file~"$Q" -pat missing.txt block.txt~1~stderr~^Can't open missing.txt: No such file or directory$~
p_missing_file~"$P" missing.txt~1~stderr~^Can't open missing.txt: No such file or directory$~
q_no_files~"$Q"~2~stderr~No files given~
q_directory~"$Q" -pat folder block.txt~1~stderr~^Can't open folder: Is a directory$~
p_directory~"$P" folder~1~stderr~^Can't open folder: Is a directory$~
q_empty_file~"$Q" -pat empty.txt block.txt~0~stdout~^$~
p_empty_file~"$P" empty.txt~0~stdout~^!$~
t_empty_input~"$T" < empty.txt~0~stdout~^$~
p_nul_bytes~"$P" nul.txt~1~stderr~^plendor: nul.txt:1: a NUL byte: this is a binary file, not a pattern file$~
q_nul_bytes~"$Q" -pat nul.txt glider.txt -tc 1 6~1~stderr~^quarrix: nul.txt:1: a NUL byte: this is a binary file, not a pattern file$~
p_binary_junk~"$P" junk.bin~1~stderr~^plendor: junk.bin(:[0-9]+)?: .*: this is a binary file, not a pattern file$~
p_binary_junk_nothing_out~"$P" junk.bin~1~stdout~^$~
q_binary_test2~"$Q" -pat block.txt glider.txt -gen 5 -test2 junk.bin~1~stderr~^quarrix: junk.bin(:[0-9]+)?: .*: this is a binary file, not a pattern file$~
p_control_bytes~"$P" control.bin~1~stderr~^plendor: control.bin: mostly bytes that are not text: this is a binary file, not a pattern file$~
p_gzip~"$P" glider.rle.gz~1~stderr~^plendor: glider.rle.gz: the file is gzip-compressed; gunzip it first$~
q_gzip~"$Q" -pat glider.rle.gz block.txt~1~stderr~^quarrix: glider.rle.gz: the file is gzip-compressed; gunzip it first$~
q_gzip_test1~"$Q" -pat block.txt glider.txt -gen 5 -test1 glider.rle.gz~1~stderr~^quarrix: glider.rle.gz: the file is gzip-compressed; gunzip it first$~
q_empty_file_note~"$Q" -pat empty.txt block.txt~0~stderr~^quarrix: empty.txt: no pattern in the file \(it is empty\)$~
q_empty_file_b_note~"$Q" -pat block.txt empty.txt -tc 1 6~0~stderr~^quarrix: empty.txt: no pattern in the file \(it is empty\)$~
p_empty_file_note~"$P" empty.txt~0~stderr~^plendor: empty.txt: no pattern in the file \(it is empty\)$~
p_comments_only~"$P" comments.txt~0~stderr~^plendor: comments.txt: no pattern in the file \(only "#" comment lines\)$~
q_rle_body~"$Q" -pat rle_body.txt glider.txt -tc 1 6~0~stderr~^quarrix: rle_body.txt:1: no live cell in this pattern; it looks like an RLE body without its header "x = m, y = n"$~
p_rle_body_still_read~"$P" rle_body.txt~0~stdout~^!$~
p_o_picture~"$P" o_picture.txt~0~stderr~^plendor: o_picture.txt:1: no live cell in this pattern; it looks like an "O" picture without its "!Name:" line$~
q_o_picture_test1~"$Q" -pat block.txt glider.txt -gen 5 -tc 1 6 -test1 o_picture.txt > /dev/null~0~stderr~^quarrix: o_picture.txt:1: no live cell in this pattern; it looks like an "O" picture without its "!Name:" line$~
p_rle_picture~"$P" rle_picture.rle~0~stderr~^plendor: rle_picture.rle:2: 5 characters that are not RLE were passed over \(lines 2 to 4\)$~
p_hash_comment~"$P" headed_block.txt~0~stdout~^\*\*!\*\*!$~
q_hash_rows~"$Q" -pat headed_block.txt glider.txt -tc 5 5 -where~0~stdout~^\.\*!\.\.\*!\*\*\*!!!\.\.\.\.\.\*\*!\.\.\.\.\.\*\*! a=1 b=1 phase=1 tc=5 bx=-5 by=-5$~
t_binary_junk~"$T" < junk.bin~1~stderr~^tessary: input line [0-9]+, character [0-9]+: .* is not a cell \("\*", "\." or "!"\)$~
p_crlf~"$P" crlf.txt~0~stdout~^\*\*!\*\*!$~
t_crlf~"$T" < crlf.txt~0~stdout~^\*\*$~
p_huge_number~"$P" huge.txt~1~stderr~^plendor: huge.txt:1: coordinate out of range~
q_huge_number~"$Q" -pat huge.txt block.txt~1~stderr~^quarrix: huge.txt:1: coordinate out of range~
p_malformed_number~"$P" malformed.txt~0~stdout~^!$~
q_huge_option~"$Q" -pat block.txt block.txt -gen 99999999999~2~stderr~^quarrix: option "-gen"~
q_malformed_option~"$Q" -pat block.txt block.txt -tc 1 x~2~stderr~^quarrix: option "-tc"~
t_huge_option~"$T" -space 99999999999 < block.txt~2~stderr~^tessary: option "-space": number out of range~
q_unknown_option~"$Q" -bogus~2~stderr~^Unknown option: "-bogus"$~
q_nph_zero~"$Q" -pat block.txt glider.txt -nph 0~2~stderr~^quarrix: option "-nph" needs at least 1 phase: "0"$~
q_tc_reversed~"$Q" -pat block.txt glider.txt -tc 6 5~2~stderr~^quarrix: option "-tc": the first contact generation comes after the last: "6" "5"$~
q_filt_xyz~"$Q" -pat block.txt glider.txt -gen 5 -filt xyz~2~stderr~^quarrix: option "-filt": "x" is no class letter \(n a p 1-4 g s f\): "xyz"$~
q_filt_G~"$Q" -pat block.txt glider.txt -gen 5 -filt G~2~stderr~^quarrix: option "-filt": "G" is no class letter \(n a p 1-4 g s f\): "G"$~
q_geq_above_leq~"$Q" -pat block.txt glider.txt -gen 5 -geq 10 -leq 5~2~stderr~^quarrix: options "-geq" and "-leq": the smallest population shown, 10, is above the largest, 5$~
q_census_without_gen~"$Q" -pat block.txt glider.txt -census~2~stderr~^quarrix: option "-census" acts on an evaluation only: it needs "-gen" above 0$~
q_cgen_without_gen~"$Q" -pat block.txt glider.txt -cgen 10~2~stderr~^quarrix: option "-cgen" acts on an evaluation only: it needs "-gen" above 0$~
q_del1_without_gen~"$Q" -pat block.txt glider.txt -del1~2~stderr~^quarrix: option "-del1" acts on an evaluation only: it needs "-gen" above 0$~
q_del2_gen_0~"$Q" -pat block.txt glider.txt -gen 0 -del2~2~stderr~^quarrix: option "-del2" acts on an evaluation only: it needs "-gen" above 0$~
q_genafter_without_gen~"$Q" -pat block.txt glider.txt -genafter 3 -del1~2~stderr~^quarrix: option "-genafter" acts on an evaluation only: it needs "-gen" above 0$~
q_test1_without_gen~"$Q" -pat block.txt glider.txt -test1 block.txt~2~stderr~^quarrix: option "-test1" acts on an evaluation only: it needs "-gen" above 0$~
q_test2_base0_gen_0~"$Q" -pat block.txt glider.txt -base0 -gen 0 -test2 glider.txt~2~stderr~^quarrix: option "-test2" acts on an evaluation only: it needs "-gen" above 0$~
q_maxper_without_gen~"$Q" -pat block.txt glider.txt -maxper 6~2~stderr~^quarrix: option "-maxper" acts on an evaluation only: it needs "-gen" above 0$~
q_base0_gen_1_del1~"$Q" -pat block.txt glider.txt -base0 -gen 1 -del1 -tc 1 6~0~stdout~^\*\*!\*\*!~
q_units_past_last~"$Q" -pat block.txt glider.txt -units 2 3~2~stderr~^quarrix: option "-units": the first unit, 2, lies past the last of the run, which has 1 unit$~
q_units_end_past_last~"$Q" -pat block.txt glider.txt -tc 1 6 -units 1 9~0~stdout~^\.\*!~
q_empty_shard~"$Q" -pat block.txt glider.txt -tc 1 6 -shard 1/2~0~stdout~^$~
q_empty_shard_silent~"$Q" -pat block.txt glider.txt -tc 1 6 -shard 1/2~0~stderr~^$~
q_dev_full~"$Q" -pat block.txt glider.txt -tc 1 6 > /dev/full~1~stderr~^quarrix: error writing standard output: No space left on device$~
p_dev_full~"$P" block.txt > /dev/full~1~stderr~^plendor: error writing standard output: No space left on device$~
t_dev_full~"$T" < block.txt > /dev/full~1~stderr~^tessary: error writing standard output: No space left on device$~
q_closed_stdout~"$Q" -pat block.txt glider.txt -tc 1 6 >&-~1~stderr~^quarrix: error writing standard output: Bad file descriptor$~
p_closed_stdout~"$P" block.txt >&-~1~stderr~^plendor: error writing standard output: Bad file descriptor$~
t_closed_stdout~"$T" < block.txt >&-~1~stderr~^tessary: error writing standard output: Bad file descriptor$~
q_broken_pipe~"$Q" -pat many.txt block.txt -tc 1 3 | head -1 > /dev/null; exit ${PIPESTATUS[0]}~141~stderr~^$~
t_broken_pipe~"$T" < many.txt | head -1 > /dev/null; exit ${PIPESTATUS[0]}~141~stderr~^$~
p_broken_pipe~"$P" block.txt block.txt block.txt | true; exit ${PIPESTATUS[0]}~0 141~stderr~^$~
q_sigint~"$Q" -threads 1 -pat many.txt many.txt -tc 1 3 -gen 50 & sleep 1; kill -INT $!; wait $!~130~stderr~^quarrix: stopped by SIGINT; units 1 to [0-9]+ are written~whole
q_long_contact_window~set -o pipefail; "$Q" -threads 1 -pat block.txt glider.txt -tc 1 20000 | wc -l~0~stdout~^ *70061$~
q_gun_collisions~set -o pipefail; "$Q" -threads 1 -pat gun.txt cell.txt -tc 1 1 -gen 10000 | wc -l~0~stdout~^ *262$~
q_spaced_cells~"$Q" -threads 1 -pat spaced.txt glider.txt~0~stdout~^$~
q_out_of_memory~ulimit -v 200000; "$Q" -threads 1 -pat column.txt block.txt~1~stderr~^quarrix: out of memory$~whole
p_out_of_memory~ulimit -v 30000; "$P" column.txt~1~stderr~^plendor: out of memory$~whole
p_dev_zero_out_of_memory~ulimit -v 30000; "$P" /dev/zero~1~stderr~^plendor: out of memory$~whole
p_long_line_out_of_memory~{ printf '.*!..*!***!\n'; head -c 50000000 /dev/zero | tr '\0' .; } | (ulimit -v 30000; "$P" /dev/stdin)~1~stderr~^plendor: out of memory$~whole
q_distinct_shard~"$Q" -pat block.txt glider.txt -distinct -shard 1/2~2~stderr~^quarrix: option "-distinct" with "-shard" needs "-key": run every part with -distinct -key and join their outputs, in unit order, with quarrix -join$~
q_distinct_units~"$Q" -pat block.txt glider.txt -distinct -units 1 1~2~stderr~^quarrix: option "-distinct" with "-units" needs "-key": run every part with -distinct -key and join their outputs, in unit order, with quarrix -join$~
q_join_empty~"$Q" -join < empty.txt~0~stdout~^$~
q_join_no_key~"$Q" -pat block.txt glider.txt -tc 1 6 | "$Q" -join~1~stderr~^quarrix: standard input line 1 has no key field: join the lines of runs made with -key$~
q_summary_shard~"$Q" -gliders 2 -gen 100 -summary -shard 1/2~2~stderr~^quarrix: option "-summary" with "-shard" would count one part only: run every part with -census -key in place of -summary and join their lines, in unit order, with quarrix -join -summary$~
q_summary_units~"$Q" -gliders 2 -gen 100 -summary -units 1 9~2~stderr~^quarrix: option "-summary" with "-units" would count one part only~
q_join_summary_no_census~"$Q" -gliders 2 -gen 100 -key | "$Q" -join -summary~1~stderr~^quarrix: standard input line 1 has no census field: join for a summary the lines of runs made with -census -key$~
q_pipe_as_b~cat glider.txt | "$Q" -threads 1 -pat two.txt /dev/stdin -tc 1 6 | cmp - <("$Q" -threads 1 -pat two.txt glider.txt -tc 1 6) && echo same~0~stdout~^same$~
q_pipe_as_a_afar~cat block.txt | "$Q" -pat /dev/stdin glider.txt -afar -tc 1 4 | cmp - <("$Q" -pat block.txt glider.txt -afar -tc 1 4) && echo same~0~stdout~^same$~
q_pipes_with_units_and_test1~"$Q" -pat two.txt <(cat glider.txt) -tc 1 6 -gen 50 -del1 -test1 <(cat block.txt) -units 1 2 | cmp - <("$Q" -pat two.txt glider.txt -tc 1 6 -gen 50 -del1 -test1 block.txt -units 1 2) && echo same~0~stdout~^same$~
q_join_with_pat~"$Q" -join -pat block.txt glider.txt < block.txt~2~stderr~^quarrix: option "-join" reads report lines on standard input and takes no "-pat"$~
q_long_line_out_of_memory~{ printf '.*!..*!***!\n'; head -c 50000000 /dev/zero | tr '\0' .; } | (ulimit -v 40000; "$Q" -threads 1 -pat /dev/stdin glider.txt)~1~stderr~^quarrix: out of memory$~whole
q_sigint_in_write~mkfifo pipe; (exec 3< pipe; sleep 2; cat <&3 > /dev/null) & "$Q" -threads 1 -pat many.txt glider.txt -tc 1 6 -gen 100 > pipe & q=$!; sleep 0.5; kill -INT $q; wait $q~130~stderr~^quarrix: stopped by SIGINT; units 1 to [0-9]+ are written; to go on, run the same command with -units [0-9]+ 20000 and append its output$~
q_sigint_shard~"$Q" -threads 1 -pat many.txt glider.txt -tc 1 6 -gen 2000 -shard 2/2 & sleep 1; kill -INT $!; wait $!~130~stderr~^quarrix: stopped by SIGINT; (units [0-9]+ to [0-9]+ are written|no unit is written); to go on, run the same command with -units [0-9]+ [0-9]+ in place of -shard 2/2 and append its output$~whole
q_threads_out_of_memory~ulimit -v 200000; "$Q" -threads 16 -pat soups.txt glider.txt -nph 4 -tc 2 8 -gen 1000 -census 2> e.txt; s=$?; cat e.txt >&2; [ "$(cat e.txt)" = "quarrix: out of memory" ] || exit 99; exit $s~1~stderr~^quarrix: out of memory$~whole
t_long_line_out_of_memory~head -c 100000000 /dev/zero | tr '\0' '*' | (ulimit -v 30000; "$T")~1~stderr~^tessary: out of memory$~whole
t_nul_in_pattern~printf '**\0*!\n' | "$T"~1~stderr~^tessary: input line 1, character 3: \\x00 is not a cell~
t_picture_input~printf '.O\n..O\nOOO\n' | "$T"~1~stderr~^tessary: input line 1, character 2: "O" is not a cell~
t_rle_input~printf '#N glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n' | "$T"~1~stderr~^tessary: input line 1, character 1: "#" is not a cell \("\*", "\." or "!"\)$~
ROWS
)

# A sanitizer's runtime reserves more address space than any limit leaves:
# the rows of a memory limit are for programs that start under one.
limits=1
(ulimit -v 200000; "$Q" -h > /dev/null 2>&1) || limits=0

failed=0
check() {  # name status_expected stream pattern whole status
    local name=$1 want=$2 stream=$3 pattern=$4 whole=$5 got=$6
    local ok=1
    [[ " $want " == *" $got "* ]] || ok=0
    local file=out.txt
    [ "$stream" = stderr ] && file=err.txt
    if [ "$pattern" = '^$' ]; then
        [ -s "$file" ] && ok=0
    else
        grep -Eq -- "$pattern" "$file" || ok=0
    fi
    if [ "$whole" = whole ] && [ -s out.txt ] && [ "$(tail -c 1 out.txt | od -An -c | tr -d ' ')" != '\n' ]; then
        ok=0
    fi
    if [ $ok = 1 ]; then
        echo "ok   $name"
    else
        echo "FAIL $name: status $got (want $want); stderr: $(head -c 300 err.txt)"
        failed=1
    fi
}

while IFS='~' read -r name command want stream pattern whole; do
    [ -n "$name" ] || continue
    if [ $limits = 0 ] && [[ "$name" == *_out_of_memory ]]; then
        echo "skip $name: the programs do not start under an address-space limit (sanitizers)"
        continue
    fi
    bash -c "$command" > out.txt 2> err.txt < /dev/null
    check "$name" "$want" "$stream" "$pattern" "$whole" $?
done <<< "$CASES"

# A full disk: a small tmpfs where this user may mount one.
mkdir small
if mount -t tmpfs -o size=64k tmpfs small 2> /dev/null; then
    "$Q" -threads 1 -pat many.txt glider.txt -tc 1 6 > small/out.txt 2> err.txt
    status=$?
    cp small/out.txt out.txt
    # The status and the message only: the last line on the full disk is
    # cut where the device filled up.
    check q_full_disk 1 stderr '^quarrix: error writing standard output: No space left on device$' '' $status
    umount small
else
    echo "skip q_full_disk: no tmpfs can be mounted here"
fi
exit $failed

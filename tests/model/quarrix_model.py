#!/usr/bin/env python3
"""Slow, literal model of the quarrix collision searcher, used as a test oracle.

    python3 quarrix_model.py <quarrix arguments...>

It prints what quarrix prints, on the same streams, and exits with the same
status. It is written for clarity, not speed: the cell table is a list of 1024
Python lists standing for the bucket chains, and every walk, lookup, insertion
and removal keeps the chain discipline that fixes the order of the output
(new cells at the tail, updates in place, removal keeping the rest in order,
walks from bucket 0 to 1023 and along each chain from its head).

The long runs of a whole collision use plain set-based Life: where those cells
stand in their chains never reaches the output (only counts, coverage tests,
shifted comparisons and pattern lines read them), so their order is not
modelled.

Standard library only.
"""

import os
import sys
from collections import Counter

CELL_BUCKETS = 1024
LAYER_MARK = -1
LAYER_ALL = -2

READ_LINE_SIZE = 512          # one piece of a line is at most 511 bytes
COORD_LIMIT = 100000000       # coordinates read from a pattern file

INT32_MIN = -2147483648
INT32_MAX = 2147483647

PERIOD_NONE = -1
PERIOD_OTHER = 5

# Next state by [state][live neighbours], B3/S23.
LIFE_RULE = [
    [0, 0, 0, 1, 0, 0, 0, 0, 0],
    [0, 0, 1, 1, 0, 0, 0, 0, 0],
]

# Neighbour order of the counting pass of life_step.
STEP_NEIGHBOURS = [(-1, -1), (0, -1), (1, -1),
                   (-1, 0), (1, 0),
                   (-1, 1), (0, 1), (1, 1)]

# Square order of zone_mark, own position included.
ZONE_SQUARE = [(-1, -1), (0, -1), (1, -1),
               (-1, 0), (0, 0), (1, 0),
               (-1, 1), (0, 1), (1, 1)]

C_SPACE = b' \t\n\v\f\r'


# ---------------------------------------------------------------------------
# Output and stopping

def write_out(data):
    sys.stdout.buffer.write(data)


def write_err(data):
    sys.stderr.buffer.write(data)


def stop(status):
    sys.stdout.buffer.flush()
    sys.stderr.buffer.flush()
    sys.exit(status)


def fail(status, message):
    """One line "quarrix: <message>" on standard error, then exit."""
    sys.stdout.buffer.flush()
    write_err(b'quarrix: ' + message + b'\n')
    stop(status)


# ---------------------------------------------------------------------------
# Cell table: table[b] is the chain of bucket b, head first.

class Cell:
    __slots__ = ('x', 'y', 'layer', 'value')

    def __init__(self, x, y, layer, value):
        self.x = x
        self.y = y
        self.layer = layer
        self.value = value


def table_new():
    return [[] for _ in range(CELL_BUCKETS)]


def cell_hash(x, y, layer, n=CELL_BUCKETS):
    """Bucket of a key: ((x * 1999 + y) * 1999 + layer) wrapped to 32 bits,
    as a non-negative residue modulo n."""
    # For a power of two n the residue is the low bits of the exact product,
    # which Python's & of a negative number already gives in two's complement.
    return ((x * 1999 + y) * 1999 + layer) & (n - 1)


def cell_find(x, y, layer, table):
    """The cell with this key, or None."""
    for c in table[cell_hash(x, y, layer)]:
        if c.x == x and c.y == y and c.layer == layer:
            return c
    return None


def cell_find_or_create(x, y, layer, table, value):
    """The cell with this key; a missing one is appended at the tail of its
    chain with `value`."""
    chain = table[cell_hash(x, y, layer)]
    for c in chain:
        if c.x == x and c.y == y and c.layer == layer:
            return c
    c = Cell(x, y, layer, value)
    chain.append(c)
    return c


def cell_put(x, y, layer, value, table):
    cell_find_or_create(x, y, layer, table, value).value = value


def cell_value(x, y, layer, table):
    c = cell_find(x, y, layer, table)
    return 0 if c is None else c.value


def cell_unlink(x, y, layer, table):
    chain = table[cell_hash(x, y, layer)]
    for i, c in enumerate(chain):
        if c.x == x and c.y == y and c.layer == layer:
            del chain[i]
            return


def cells_walk(table):
    """Every cell in table order, as a list (a snapshot of the walk)."""
    return [c for chain in table for c in chain]


def cells_clear(layer, table):
    for chain in table:
        if chain:
            chain[:] = [c for c in chain
                        if not (layer == LAYER_ALL or c.layer == layer)]


def cells_copy(dx, dy, layer, dst, src):
    for c in cells_walk(src):
        target = c.layer if layer == -1 else layer
        cell_put(c.x + dx, c.y + dy, target, c.value, dst)


def cells_bounds(table, layer):
    min_x = min_y = INT32_MAX
    max_x = max_y = INT32_MIN
    for c in cells_walk(table):
        if c.layer == layer:
            min_x = min(min_x, c.x)
            min_y = min(min_y, c.y)
            max_x = max(max_x, c.x)
            max_y = max(max_y, c.y)
    return min_x, min_y, max_x, max_y


def cells_count(table, layer):
    return sum(1 for c in cells_walk(table) if c.layer == layer and c.value != 0)


# ---------------------------------------------------------------------------
# Pattern text

class PatternStream:
    def __init__(self, file, path):
        self.file = file
        self.path = path      # bytes, as given on the command line
        self.line = 0         # physical line of the last piece read
        self.mid_line = False  # the last piece did not end its line


def scan_decimal(s, pos):
    """ "%d" at s[pos:]: returns (converted, value, end); value None when the
    digits do not fit in 32 bits."""
    i = pos
    while i < len(s) and s[i] in C_SPACE:
        i += 1
    start = i
    if i < len(s) and s[i] in b'+-':
        i += 1
    digits = i
    while i < len(s) and 48 <= s[i] <= 57:
        i += 1
    if i == digits:
        return False, None, pos
    value = int(s[start:i])
    if value < INT32_MIN or value > INT32_MAX:
        return True, None, i
    return True, value, i


def read_piece(stream):
    """The next whole line, newline included, or None."""
    piece = stream.file.readline()
    if not piece:
        return None
    stream.line += 1
    return piece


def coord_error(stream):
    fail(1, stream.path + b':' + str(stream.line).encode() +
         b': coordinate out of range; coordinates must lie between -'
         + str(COORD_LIMIT).encode() + b' and ' + str(COORD_LIMIT).encode())


def read_pattern_line(s, table):
    if s[:1] == b' ':
        return
    x = y = 0
    for ch in s.split(b' ', 1)[0]:
        if ch == ord('!'):
            y += 1
            x = 0
        elif ch == ord('*'):
            cell_put(x, y, 1, 1, table)
            x += 1
        else:
            x += 1


NOTES_SAID = set()


def note(text):
    """A reader's note on standard error, each distinct one once."""
    if text not in NOTES_SAID:
        NOTES_SAID.add(text)
        sys.stdout.buffer.flush()
        write_err(b'quarrix: ' + text + b'\n')


def note_no_live_cell(stream, first_line, lines, ended_by_line):
    """The note on a pattern that has text but no live cell, unless it is one
    pattern line of "." and "!" alone."""
    text = b''.join(lines)
    if ended_by_line and len(lines) == 1 and all(c in b'.!' for c in lines[0].split(b' ', 1)[0]):
        return
    blanks = b' \t\r'
    cause = b'live cells are "*"'
    if all(c in b'O.' + blanks for c in text) and b'O' in text:
        cause = b'it looks like an "O" picture without its "!Name:" line'
    elif all(c in b'0123456789bo$!' + blanks for c in text) and b'o' in text:
        cause = b'it looks like an RLE body without its header "x = m, y = n"'
    note(stream.path + b':' + str(first_line).encode() + b': no live cell in this pattern; ' + cause)


def pattern_read(path, stream, table):
    """Reads the next pattern into layer 1; returns the stream or None."""
    if stream is None:
        if path is None:
            write_err(b'No files given\n')
            stop(2)
        try:
            f = open(path, 'rb')
        except OSError as e:
            sys.stdout.buffer.flush()
            write_err(b"Can't open " + path + b': ' + os.strerror(e.errno).encode() + b'\n')
            stop(1)
        stream = PatternStream(f, path)
        stream.patterns = 0
    cells_clear(LAYER_ALL, table)
    r = 0
    lines = []       # the pattern's lines, comments aside, newlines dropped
    first_line = 0   # the number of the first of them
    while True:
        piece = read_piece(stream)
        if piece is None:
            break
        s = piece.split(b'\0', 1)[0].rstrip(b'\n')   # the reader sees a C string
        if s[:1] == b'#':
            continue   # a comment: no cell, no row
        if not lines:
            first_line = stream.line
        lines.append(s)
        if b'!' in s:
            read_pattern_line(s, table)
            if not cells_count(table, 1):
                note_no_live_cell(stream, first_line, lines, True)
            stream.patterns += 1
            return stream
        ok_x, x, end = scan_decimal(s, 0)
        ok_y, y, _ = scan_decimal(s, end) if ok_x else (False, None, 0)
        if ok_x and ok_y:
            if x is None or y is None or abs(x) > COORD_LIMIT or abs(y) > COORD_LIMIT:
                coord_error(stream)
            cell_put(x, y, 1, 1, table)
        else:
            for j, ch in enumerate(s):
                if ch == ord('*'):
                    cell_put(j, r, 1, 1, table)
            r += 1
    if lines:
        if not cells_count(table, 1):
            note_no_live_cell(stream, first_line, lines, False)
        stream.patterns += 1
        return stream
    if stream.patterns == 0:
        note(stream.path + b': no pattern in the file (' +
             (b'it is empty)' if stream.line == 0 else b'only "#" comment lines)'))
    stream.file.close()
    return None


def pattern_close(stream):
    if stream is not None:
        stream.file.close()


def pattern_format(layer, table):
    """The pattern line of one layer, as bytes, whole."""
    min_x, min_y, max_x, max_y = cells_bounds(table, layer)
    if max_x < min_x:
        return b'!'
    live = {(c.x, c.y) for c in cells_walk(table) if c.layer == layer and c.value != 0}
    out = []
    for y in range(min_y, max_y + 1):
        last = min_x - 1
        for x in range(max_x, min_x - 1, -1):
            if (x, y) in live:
                last = x
                break
        for x in range(min_x, last + 1):
            out.append('*' if (x, y) in live else '.')
        out.append('!')
    return ''.join(out).encode()


# ---------------------------------------------------------------------------
# Evolution

def life_step(g, table):
    """Builds layer g + 1 from layer g, which stays."""
    h = g + 1
    for c in cells_walk(table):       # cells created here are layer h: skipped
        if c.layer != g:
            continue
        for dx, dy in STEP_NEIGHBOURS:
            d = cell_find(c.x + dx, c.y + dy, h, table)
            if d is None:
                cell_find_or_create(c.x + dx, c.y + dy, h, table, 1)
            else:
                d.value += 1
    for chain in table:
        if not chain:
            continue
        kept = []
        for d in chain:
            if d.layer == h:
                state = cell_value(d.x, d.y, g, table)
                if LIFE_RULE[state][d.value] == 0:
                    continue
                d.value = 1
            kept.append(d)
        chain[:] = kept


# Set-based Life on positions packed as y * ROW + x (x well inside 32 bits).
ROW = 1 << 32
PACKED_NEIGHBOURS = [dy * ROW + dx for dx, dy in STEP_NEIGHBOURS]


def life_generation(cells):
    """One B3/S23 generation of a set of packed positions."""
    counts = Counter([p + d for p in cells for d in PACKED_NEIGHBOURS])
    return {p for p, n in counts.items() if n == 3 or (n == 2 and p in cells)}


def tiles_evolve(layer, n, table):
    """Replaces layer by layer + n, n generations later, every cell value 1."""
    cells = {c.y * ROW + c.x for c in cells_walk(table)
             if c.layer == layer and c.value != 0}
    cells_clear(layer, table)
    for _ in range(n):
        cells = life_generation(cells)
    for p in sorted(cells):
        y = (p + ROW // 2) // ROW
        cell_put(p - y * ROW, y, layer + n, 1, table)


# ---------------------------------------------------------------------------
# Contact offsets

def zone_mark(layer, table):
    for c in cells_walk(table):
        if c.layer != layer:
            continue
        for dx, dy in ZONE_SQUARE:
            cell_put(c.x + dx, c.y + dy, LAYER_MARK, 1, table)


def contacts_record(g, table_a, table_b, contacts):
    zone_mark(g, table_a)
    zone_mark(g, table_b)
    marks_a = [c for c in cells_walk(table_a) if c.layer == LAYER_MARK]
    marks_b = [c for c in cells_walk(table_b) if c.layer == LAYER_MARK]
    for a in marks_a:
        for b in marks_b:
            e = cell_find_or_create(b.x - a.x, b.y - a.y, LAYER_MARK, contacts, 0)
            if e.value == 0:
                e.value = g
    cells_clear(LAYER_MARK, table_a)
    cells_clear(LAYER_MARK, table_b)


# ---------------------------------------------------------------------------
# Evaluation

def cells_covered(dx, dy, source_layer, target_layer, source, target):
    for c in cells_walk(source):
        if source_layer != LAYER_ALL and c.layer != source_layer:
            continue
        if cell_value(c.x + dx, c.y + dy, target_layer, target) == 0:
            return False
    return True


def cells_remove_shifted(dx, dy, target_layer, source, target):
    for c in cells_walk(source):
        cell_unlink(c.x + dx, c.y + dy, target_layer, target)


def cells_same_shifted(layer1, layer2, table):
    """(same, dx, dy)"""
    b1 = cells_bounds(table, layer1)
    b2 = cells_bounds(table, layer2)
    dx = b2[0] - b1[0]
    dy = b2[1] - b1[1]
    for c in cells_walk(table):
        if c.layer == layer1 and cell_value(c.x + dx, c.y + dy, layer2, table) == 0:
            return False, dx, dy
        if c.layer == layer2 and cell_value(c.x - dx, c.y - dy, layer1, table) == 0:
            return False, dx, dy
    return True, dx, dy


class Outcome:
    def __init__(self):
        self.result_text = b'not_shown'
        self.population = 0
        self.remove_failed = False
        self.period = PERIOD_NONE
        self.dx = 0
        self.dy = 0


def evaluate_collision(job, ox, oy):
    result = job['result']
    e = job['eval_gen']
    tiles_evolve(1, e - 1, result)
    out = Outcome()

    pr = cells_count(result, e)
    pa = cells_count(job['work_a'], e)
    pb = cells_count(job['work_b'], e)
    if (pr == pa + pb
            and cells_covered(0, 0, e, e, job['work_a'], result)
            and cells_covered(-ox, -oy, e, e, job['work_b'], result)):
        out.population = cells_count(result, e)
        return out

    removals = []
    if job['delete_a']:
        removals.append((job['work_a'] if job['synch'] else job['pattern_a'], 0, 0))
    if job['delete_b']:
        removals.append((job['work_b'] if job['synch'] else job['pattern_b'], -ox, -oy))
    if job['test1'] is not None:
        removals.append((job['test1'], 0, 0))
    if job['test2'] is not None:
        removals.append((job['test2'], -ox, -oy))
    for table, sx, sy in removals:
        if cells_covered(sx, sy, LAYER_ALL, e, table, result):
            cells_remove_shifted(sx, sy, e, table, result)
        else:
            out.remove_failed = True

    tiles_evolve(e, job['gen_after'], result)
    base = e + job['gen_after']

    out.period = PERIOD_OTHER
    for j in range(1, 5):
        life_step(base + j - 1, result)
        same, dx, dy = cells_same_shifted(base, base + j, result)
        out.dx, out.dy = dx, dy
        if same:
            out.period = j
            break
    if out.period != PERIOD_OTHER:
        out.result_text = pattern_format(base, result)
    out.population = cells_count(result, base)
    return out


# ---------------------------------------------------------------------------
# Report

def report_result(collision_text, out, filt):
    d = max(abs(out.dx), abs(out.dy))
    if out.population < filt['min'] or out.population > filt['max']:
        return
    letters = filt['letters']
    if out.remove_failed and b'f' not in letters:
        return
    if out.period == PERIOD_NONE:
        if b'n' not in letters:
            return
    elif out.period == PERIOD_OTHER:
        if b'a' not in letters:
            return
    elif not (b'p' in letters or str(out.period).encode() in letters):
        if d == 1:
            if b'g' not in letters:
                return
        elif d == 2:
            if b's' not in letters:
                return
        else:
            return
    line = collision_text + b' ' + out.result_text + b' ' + str(out.population).encode()
    if out.remove_failed:
        line += b' remove_failed'
    elif out.period == PERIOD_NONE:
        line += b' none'
    elif out.period == PERIOD_OTHER:
        line += b' other'
    else:
        line += b' (%d,%d,%d)' % (out.period, out.dx, out.dy)
    write_out(line + b'\n')
    sys.stdout.buffer.flush()
    return True


def collide_contacts(job, filt):
    result = job['result']
    for entry in cells_walk(job['contacts']):
        if entry.layer != LAYER_MARK or entry.value != job['contact_gen']:
            continue
        ox, oy = entry.x, entry.y
        cells_clear(LAYER_ALL, result)
        cells_copy(0, 0, 1, result, job['pattern_a'])
        cells_copy(-ox, -oy, 1, result, job['pattern_b'])
        collision_text = pattern_format(1, result)
        if job['eval_gen'] == 0:
            write_out(collision_text + b'\n')
        else:
            out = evaluate_collision(job, ox, oy)
            report_result(collision_text, out, filt)


# ---------------------------------------------------------------------------
# Command line

OPTION_ARGS = {
    b'-pat': 2, b'-nph': 1, b'-tc': 2, b'-gen': 1, b'-del1': 0, b'-del2': 0,
    b'-nosynch': 0, b'-genafter': 1, b'-test1': 1, b'-test2': 1, b'-leq': 1,
    b'-geq': 1, b'-filt': 1, b'-prio': 1, b'-base0': 0,
}


def option_number(name, text, current):
    """An option argument as a whole decimal integer: an optional sign, then
    digits, nothing else, within 32 bits."""
    body = text[1:] if text[:1] in (b'+', b'-') else text
    if not body or not body.isdigit():
        fail(2, b'option "' + name + b'": not an integer: "' + text + b'"')
    value = int(text)
    if value < -2**31 or value > 2**31 - 1:
        fail(2, b'option "' + name + b'": number out of range: "' + text + b'"')
    return value


def option_count(name, text, current):
    value = option_number(name, text, current)
    if value < 0:
        fail(2, b'option "' + name + b'" must not be negative: "' + text + b'"')
    return value


def read_options(args):
    s = {
        'file_a': None, 'file_b': None, 'phases': 1, 'contact_first': 5,
        'contact_last': 5, 'eval_gen': 0, 'delete_a': 0, 'delete_b': 0,
        'synch': 1, 'gen_after': 0, 'test1_file': None, 'test2_file': None,
        'priority': -15, 'base0': 0, 'evaluation_option': None,
    }
    filt = {'max': 8192, 'min': -1, 'letters': b'apnf'}
    i = 0
    while i < len(args):
        name = args[i]
        if name not in OPTION_ARGS:
            write_err(b'Unknown option: "' + name + b'"\n')
            stop(2)
        count = OPTION_ARGS[name]
        if i + count >= len(args):
            fail(2, b'option "' + name + b'" needs ' + str(count).encode() +
                 (b' argument' if count == 1 else b' arguments'))
        v = args[i + 1:i + 1 + count]
        i += 1 + count
        if name == b'-pat':
            s['file_a'], s['file_b'] = v
        elif name == b'-nph':
            s['phases'] = option_number(name, v[0], s['phases'])
            if s['phases'] < 1:
                fail(2, b'option "-nph" needs at least 1 phase: "' + v[0] + b'"')
        elif name == b'-tc':
            s['contact_first'] = option_number(name, v[0], s['contact_first'])
            s['contact_last'] = option_number(name, v[1], s['contact_last'])
        elif name == b'-gen':
            s['eval_gen'] = option_count(name, v[0], s['eval_gen'])
        elif name == b'-del1':
            s['delete_a'] = 1
            s['evaluation_option'] = s['evaluation_option'] or name
        elif name == b'-del2':
            s['delete_b'] = 1
            s['evaluation_option'] = s['evaluation_option'] or name
        elif name == b'-nosynch':
            s['synch'] = 0
        elif name == b'-genafter':
            s['evaluation_option'] = s['evaluation_option'] or name
            s['gen_after'] = option_count(name, v[0], s['gen_after'])
        elif name == b'-test1':
            s['evaluation_option'] = s['evaluation_option'] or name
            s['test1_file'] = v[0]
        elif name == b'-test2':
            s['evaluation_option'] = s['evaluation_option'] or name
            s['test2_file'] = v[0]
        elif name == b'-leq':
            filt['max'] = option_number(name, v[0], filt['max'])
        elif name == b'-geq':
            filt['min'] = option_number(name, v[0], filt['min'])
        elif name == b'-filt':
            if len(v[0]) > READ_LINE_SIZE - 1:
                fail(2, b'option "-filt" takes at most 511 characters')
            filt['letters'] = v[0]
        elif name == b'-prio':
            s['priority'] = option_number(name, v[0], s['priority'])
        elif name == b'-base0':
            s['base0'] = 1
    return s, filt


# ---------------------------------------------------------------------------
# Run loop

def read_test_pattern(path, table):
    pattern_close(pattern_read(path, None, table))


def advance(k, table):
    life_step(k, table)
    cells_clear(k, table)


def run(s, filt):
    if s['file_a'] is None:
        write_err(b"No files given\nTry 'quarrix -h' for the options.\n")
        stop(2)
    # Command lines that would print nothing useful.
    if s['contact_first'] > s['contact_last']:
        fail(2, b'option "-tc": the first contact generation comes after the last: "%d" "%d"'
             % (s['contact_first'], s['contact_last']))
    for c in filt['letters']:
        if c not in b'nap1234gsf':
            shown = b'"%c"' % c if 0x20 <= c < 0x7f else b'byte 0x%02x' % c
            fail(2, b'option "-filt": ' + shown + b' is no class letter (n a p 1-4 g s f): "'
                 + filt['letters'] + b'"')
    if filt['min'] > filt['max']:
        fail(2, b'options "-geq" and "-leq": the smallest population shown, %d, is above the '
             b'largest, %d' % (filt['min'], filt['max']))
    if s['eval_gen'] == 0 and s['evaluation_option'] is not None:
        fail(2, b'option "' + s['evaluation_option'] +
             b'" acts on an evaluation only: it needs "-gen" above 0')
    # The thread priority has no visible effect here.
    if s['base0'] and s['eval_gen'] >= 1:
        s['eval_gen'] += 1
    e = s['eval_gen']
    pattern_a = table_new()
    pattern_b = table_new()
    work_a = table_new()
    work_b = table_new()
    contacts = table_new()
    result = table_new()
    test1 = table_new() if s['test1_file'] is not None else None
    test2 = table_new() if s['test2_file'] is not None else None

    stream_a = pattern_read(s['file_a'], None, pattern_a)
    a_index = 0
    while stream_a is not None:
        a_index += 1
        b_index = 0
        stream_b = pattern_read(s['file_b'], None, pattern_b)
        while stream_b is not None:
            b_index += 1
            if test1 is not None:
                read_test_pattern(s['test1_file'], test1)
            if test2 is not None:
                read_test_pattern(s['test2_file'], test2)
            for k in range(1, s['phases'] + 1):
                cells_copy(0, 0, -1, work_a, pattern_a)
                cells_copy(0, 0, 1, work_b, pattern_b)
                cells_clear(LAYER_MARK, contacts)
                for g in range(1, s['contact_last']):
                    contacts_record(g, work_a, work_b, contacts)
                    advance(g, work_a)
                    advance(g, work_b)
                last = s['contact_last'] if s['contact_last'] >= 2 else 1
                contacts_record(last, work_a, work_b, contacts)
                for tc in range(s['contact_first'], s['contact_last'] + 1):
                    if e != 0:
                        cells_clear(LAYER_ALL, work_a)
                        cells_clear(LAYER_ALL, work_b)
                        cells_copy(0, 0, 1, work_a, pattern_a)
                        cells_copy(0, 0, 1, work_b, pattern_b)
                        for step in range(1, e):
                            advance(step, work_a)
                            advance(step, work_b)
                    job = {
                        'contact_gen': tc, 'eval_gen': e,
                        'delete_a': s['delete_a'], 'delete_b': s['delete_b'],
                        'synch': s['synch'], 'gen_after': s['gen_after'],
                        'pattern_a': pattern_a, 'pattern_b': pattern_b,
                        'contacts': contacts, 'result': result,
                        'work_a': work_a, 'work_b': work_b,
                        'test1': test1, 'test2': test2,
                        'a': a_index, 'b': b_index, 'phase': k,
                    }
                    collide_contacts(job, filt)
                cells_clear(LAYER_ALL, work_a)
                cells_clear(LAYER_ALL, work_b)
                advance(k, pattern_b)
                if test2 is not None:
                    advance(k, test2)
            stream_b = pattern_read(None, stream_b, pattern_b)
        stream_a = pattern_read(None, stream_a, pattern_a)


def main():
    args = [os.fsencode(a) for a in sys.argv[1:]]
    settings, filt = read_options(args)
    run(settings, filt)
    stop(0)


if __name__ == '__main__':
    main()

// Joining the parts of a split -distinct run into the one run's lines.
//
// A run split by -units ranges, by -shard, or by a stop and the run that
// goes on from it, each part run with -key (with -distinct too, or not),
// gives report lines that end in their key field: " key=" and 32
// hexadecimal digits (collision_key.h). Read in unit order, the parts one
// after the other, the first line of each key is kept, in order, by the
// same stage as -distinct's (distinct_stage.h): that is exactly the one
// run's -distinct -key output, and with the key field dropped its -distinct
// output. A line that holds no key field cannot be joined, and stops the
// join: a run without -key says nothing of what it repeats.
//
// Joined for a summary instead, the kept lines are counted by their census
// field (the fifth, as -census writes it) and only the summary is written
// (census_summary.h): the one run's -summary. Lines made without -census
// cannot be counted, and stop the join.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "census_summary.h"
#include "output_sink.h"

enum JoinEnd {
    JOIN_DONE,          // every line was read and the kept ones written
    JOIN_NO_KEY,        // report.line does not end in a key field
    JOIN_NO_CENSUS,     // for a summary: report.line holds no census field
    JOIN_READ_FAILED,   // reading the input failed: see report.error
    JOIN_WRITE_FAILED,  // a write to the sink failed: see sink->error
};

struct JoinReport {
    uint64_t line = 0;  // the number of the last line read, 1 for the first
    int error = 0;      // errno of a failed read
};

// Whether `line` ends in a key field; *key is then its key and *field_at
// where the field's space stands.
bool join_line_key(const std::string& line, LineKey* key, size_t* field_at);

// How the kept lines are written.
enum JoinOutput {
    JOIN_LINES,          // the lines without their key fields
    JOIN_LINES_AND_KEYS, // the lines as read
    JOIN_SUMMARY,        // their summary only, once every line is read
};

// Whether `line` holds a census field; *census is then its text.
bool join_line_census(const std::string& line, std::string* census);

// Reads report lines from `in` to its end and keeps the first line of each
// key, writing them as `output` says. The lines before a line that cannot
// be joined stay written; a summary is written only when every line was.
JoinEnd join_lines(FILE* in, OutputSink* sink, JoinOutput output, JoinReport* report);

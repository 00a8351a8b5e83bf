// The result filter and the report line: which collisions are shown, and how.
//
// A collision that was only assembled is shown as its pattern line. An
// evaluated one is shown when the filter admits it, as a report line of
// single-space separated fields: the collision's pattern line, the
// remainder's pattern line or "not_shown", the population, and an ending:
// "remove_failed", "none", "other" or "(period,dx,dy)".
#pragma once

#include <cstdint>

#include "collision.h"
#include "output_sink.h"

inline constexpr int FILTER_SIZE = 512;  // the filter text, NUL included

// Which evaluated collisions are reported: set from the command line, read
// only during the search.
struct ReportFilter {
    char letters[FILTER_SIZE] = "apnf";  // -filt: letters admitting result classes
    int32_t population_min = -1;         // -geq: smallest population reported
    int32_t population_max = 8192;       // -leq: largest population reported
};

// What a report line holds beyond its usual fields, from the command line.
struct ReportFormat {
    bool census = false;            // -census: what is left, object by object
    int32_t census_limit = 1000;    // -cgen: generations the census runs the rest to settle it
    bool where = false;  // -where: which A, B, phase and placement, and where the rest lies
    bool key = false;       // -key: the collision's canonical key, last
    bool distinct = false;  // -distinct: only the first collision of each key is reported
};

// Whether the collisions need their keys found.
inline bool report_needs_keys(const ReportFormat& format) {
    return format.key || format.distinct;
}

// True when the filter admits the outcome (population bounds inclusive; "f"
// needed in addition for remove_failed).
bool report_admits(const CollisionOutcome& outcome, const ReportFilter& filter);

// Whether the collision is shown: every collision that was only assembled,
// and the evaluated ones the filter admits.
bool report_shows(const Collision& collision, const ReportFilter& filter);

// Writes the collision's line: its pattern line alone when it was only
// assembled, else its report line, handed on at once (sink_flush) so that a
// long search shows its results as they are found. With format.census an
// evaluated line gains one field after its class, the census of what is left
// (census.h: "xq4_153*2+xs4_33", "empty"). With format.where the line then
// ends in the fields
//
//     a=A b=B phase=K tc=T bx=X by=Y                (every line)
//     lx=X ly=Y                                     (evaluated lines)
//     o=O                                           (with -orient)
//
// A and B the patterns' places in their files from 1, K the phase from 1, T
// the contact generation, (bx, by) where B's own origin stands with A's at
// (0, 0), and (lx, ly) the corner of what is left less the collision's
// corner (each the top left of its bounding box), "-" for both when nothing
// is left, and O the orientation of B (orientations.h). With format.key a
// keyed collision's line ends in "key=" and its 32 hexadecimal digits
// (collision_key.h). A keyed collision's line is ended with its key
// (sink_end_line), for the stage of -distinct, with or without the field.
void report_write(OutputSink* sink, const Collision& collision, const ReportFormat& format);

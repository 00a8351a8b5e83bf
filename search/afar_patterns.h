// Whether the patterns of a run have the past -afar needs.
//
// -afar runs A and B back along their motions (pattern_motion.h), so every
// pattern of both files must have one: a still life, an oscillator or a
// spaceship. And something must come from afar: an A and a B that both stay
// where they are have no past in which they were apart. The files are read
// once, whole, before any unit runs, so that a refusal comes before the
// first line of output.
#pragma once

#include <string>

#include "pattern_read.h"
#include "search_settings.h"

enum AfarCheck {
    AFAR_PATTERNS_OK,
    AFAR_PATTERN_REFUSED,  // *refusal names the pattern (its file and its place in it) and why
    AFAR_READ_FAILED,      // a file could not be opened or read: *error says why
};

// Reads file_a and file_b and checks each pattern: refused, with the first
// pattern, reading file_a then file_b, that comes back to itself, moved or
// not, within no MOTION_PERIOD_MAX generations ("option \"-afar\": pattern
// <k> of <file> is neither periodic nor a spaceship within <n> generations"),
// or with the first A and the first B that both stay put ("option \"-afar\":
// pattern <i> of <file_a> and pattern <j> of <file_b> both stay where they
// are: nothing comes from afar").
AfarCheck afar_patterns_check(const SearchSettings& settings, std::string* refusal, PatternError* error);

// The apgcode of one object: the canonical name by which Catagolue and Life
// researchers know it.
//
// A name is a prefix and a picture: "xs<population>_" for a still life,
// "xp<period>_" for an oscillator, "xq<period>_" for a spaceship, then the
// object in extended Wechsler format. That format cuts the picture into
// strips of five rows, top to bottom, and writes each strip column by column
// as one base-32 digit "0".."9", "a".."v" (the strip's top row is the digit's
// lowest bit); strips are separated by "z"; within a strip a run of empty
// columns is "w" (2), "x" (3) or "y" and one of "0".."9", "a".."z" (4 to 39;
// longer runs are written as several), and the empty columns at a strip's
// end are left out. Of the pictures of every phase in each of the eight
// orientations, the name uses the one whose text is shortest, and of those
// the first in ASCII order. Block "xs4_33", blinker "xp2_7", glider
// "xq4_153".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cell_shape.h"
#include "object_track.h"

// The apgcode of a periodic track (track_periodic): prefix from its period
// and displacement (population for a still life), picture the least over its
// phases and orientations. "xs0_0" for the empty object.
std::string apgcode_of_track(const ObjectTrack& track);

// The extended Wechsler text of one shape as it stands (one orientation, no
// prefix): "" for an empty shape.
std::string wechsler_text(const CellShape& shape);

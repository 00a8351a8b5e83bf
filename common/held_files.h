// Pattern files that can be read only once, held whole for a run that
// reads them more than once.
//
// A search opens its files several times: B once for each pattern of A,
// the -test files once a unit, and every file once more to count the units
// or to check -afar. A pipe, a FIFO or /dev/stdin gives its bytes to the
// first reader only, and every later one found it empty. Such a file is
// read whole when the run starts, and every open of its path is then served
// from the bytes held; regular files are not held, and are read as often as
// the run needs.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "pattern_read.h"

struct HeldFiles {
    std::map<std::string, std::string> bytes;  // by path as given: the whole file
};

// Reads whole, into *held, every path of `paths` (null ones skipped) that
// names no regular file; a path given twice is read once. False, with
// *error set as pattern_open sets it, when one cannot be opened or read.
bool held_files_read(const std::vector<const char*>& paths, HeldFiles* held, PatternError* error);

// The file at `path` opened for reading: a stream over its held bytes when
// `held` (which may be null) holds it, else the file itself. Null, with
// errno set, when it cannot be opened.
FILE* held_file_open(const HeldFiles* held, const char* path);

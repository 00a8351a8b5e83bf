#include "held_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

bool held_files_read(const std::vector<const char*>& paths, HeldFiles* held, PatternError* error) {
    for (const char* path : paths) {
        if (path == nullptr || held->bytes.count(path) != 0) continue;
        struct stat status;
        // A path that cannot be looked at is left to the reader, which says why.
        if (stat(path, &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) continue;
        FILE* file = fopen(path, "r");
        if (file == nullptr) continue;
        std::string bytes;
        char block[65536];
        size_t got;
        while ((got = fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
        const bool failed = ferror(file) != 0;
        const int cause = errno;
        fclose(file);
        if (failed) {
            *error = {PATTERN_CANT_OPEN, std::string("Can't open ") + path + ": " + strerror(cause)};
            return false;
        }
        held->bytes.emplace(path, std::move(bytes));
    }
    return true;
}

FILE* held_file_open(const HeldFiles* held, const char* path) {
    if (held != nullptr) {
        const auto found = held->bytes.find(path);
        if (found != held->bytes.end()) {
            const std::string& bytes = found->second;
            // A stream over no bytes at all is not every library's: an empty
            // file reads the same.
            if (bytes.empty()) return fopen("/dev/null", "r");
            return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
        }
    }
    return fopen(path, "r");
}

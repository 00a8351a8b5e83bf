// Helpers shared by the fuzz targets: the input as a file, and the input
// taken apart into small numbers.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A file holding `size` bytes of `data`, removed when this goes. The readers
// take paths, so the input goes through a real file.
struct FuzzFile {
    std::string path;
    FuzzFile(const uint8_t* data, size_t size) {
        char name[] = "/tmp/quarrix_fuzz_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) abort();
        path = name;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = write(fd, data + done, size - done);
            if (n <= 0) abort();
            done += static_cast<size_t>(n);
        }
        close(fd);
    }
    ~FuzzFile() { unlink(path.c_str()); }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;
};

// Reads the input from the front: one byte at a time, 0 once it is used up.
struct FuzzBytes {
    const uint8_t* data;
    size_t size;
    uint8_t next() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
};

// Helpers shared by the fuzz targets: the input as a file, the input taken
// apart into small numbers, and the input as a command line.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// The input as a command line: argv[0] is `program`, then one argument for
// each piece of the input between NUL bytes (an empty last piece is none), at
// most 40 in all. argv ends in a null pointer, as main's does, and points
// into `words`, so this is not copied.
struct FuzzArguments {
    std::vector<std::string> words;
    std::vector<char*> argv;
    size_t line_breaks = 0;  // '\n' in the arguments after argv[0]

    FuzzArguments(const char* program, const uint8_t* data, size_t size) : words{program} {
        std::string word;
        for (size_t i = 0; i < size && words.size() < 40; ++i) {
            if (data[i] == 0) {
                words.push_back(word);
                word.clear();
            } else {
                word += static_cast<char>(data[i]);
            }
        }
        if (!word.empty() && words.size() < 40) words.push_back(word);
        for (std::string& w : words) argv.push_back(w.data());
        for (size_t k = 1; k < words.size(); ++k) {
            for (char c : words[k]) line_breaks += c == '\n' ? 1 : 0;
        }
        argv.push_back(nullptr);
    }
    FuzzArguments(const FuzzArguments&) = delete;
    FuzzArguments& operator=(const FuzzArguments&) = delete;

    int argc() const { return static_cast<int>(words.size()); }
};

// quarrix's option parser on any command line. A bad command line ends the
// program, so each input is parsed in a child process, which must end by
// exiting, never by a signal, and without a sanitizer's report. (Under
// libFuzzer a child's exit(2) shows as the fuzzer's own exit status, so the
// status itself is not checked.)
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "search_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input's NUL bytes separate the arguments.
    std::vector<std::string> words{"quarrix"};
    std::string word;
    for (size_t i = 0; i < size && words.size() < 40; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    fflush(stdout);
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) abort();
    const pid_t child = fork();
    if (child < 0) abort();
    if (child == 0) {
        // The fuzzer's own descriptors are inherited; a write to one whose
        // reader is gone must not end the child in place of its exit.
        signal(SIGPIPE, SIG_IGN);
        close(pipe_fds[0]);
        dup2(pipe_fds[1], 2);
        if (freopen("/dev/null", "w", stdout) == nullptr) _exit(3);
        SearchSettings settings;
        search_settings_parse(static_cast<int>(words.size()), argv.data(), &settings);
        if (!settings.help) search_settings_finish(&settings);
        _exit(0);
    }
    close(pipe_fds[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) abort();
    if (!WIFEXITED(status)) {
        fprintf(stderr, "child ended by signal %d\n", WIFSIGNALED(status) ? WTERMSIG(status) : -1);
        abort();
    }
    if (said.find("Sanitizer") != std::string::npos || said.find("runtime error") != std::string::npos) {
        fputs(said.c_str(), stderr);
        abort();
    }
    return 0;
}

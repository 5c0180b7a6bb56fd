// Files written whole or not at all: the text goes to a temporary file in the
// target's folder, which replaces the target only once everything reached the
// disk. On any failure the temporary file is removed and the old file stays
// as it was.
#pragma once

#include <cstdio>
#include <string>

struct ATOMIC_FILE {
    FILE *fp = nullptr;
    std::string target;  // the file renamed over (a symbolic link resolved)
    std::string temp;    // the temporary file while open
    char *buffer = nullptr;

    ATOMIC_FILE() = default;
    ATOMIC_FILE(const ATOMIC_FILE &) = delete;
    ATOMIC_FILE &operator=(const ATOMIC_FILE &) = delete;
    ~ATOMIC_FILE();  // an uncommitted file is dropped
};

// Opens a buffered stream to a temporary file beside path (beside the file a
// symbolic link names). Returns NULL, with nothing left behind, when the
// folder cannot take a file; the caller reports it.
FILE *atomic_open(ATOMIC_FILE *af, const char *path);

// Flushes, checks every write, syncs, closes and renames over the target
// (mode of the old file kept), then syncs the folder. 1 on success; 0 with
// the temporary file removed and the old file untouched.
int atomic_commit(ATOMIC_FILE *af);

// Drops the temporary file; the target is not touched. Safe to call twice.
void atomic_abort(ATOMIC_FILE *af);

// Test seam: the next commit fails at that step; every commit resets it.
enum { ATOMIC_FAIL_NONE, ATOMIC_FAIL_WRITE, ATOMIC_FAIL_FSYNC, ATOMIC_FAIL_RENAME };
extern int atomic_fail_at;

// Writes a whole text through the steps above: 1 or 0.
int atomic_write_text(const char *path, const std::string &text);

/* A power cut for the tests, preloaded into one run (LD_PRELOAD). It counts
 * the calls that make a folder's names or a file's bytes durable or change
 * them (fsync, fdatasync, rename, renameat, renameat2, link, linkat, unlink,
 * unlinkat) and, just before the call numbered GS_POWER_CUT_AT, writes what
 * the disk may hold of the folder GS_POWER_CUT_DIR after a power cut there,
 * then ends the process at once (exit status 137).
 *
 * The disk is taken to keep a file's bytes only as its last fsync saw them
 * (a file never synced is empty), and the folder's names as its last fsync
 * saw them, or as they stood at any later call: each of those is one state,
 * written as GS_POWER_CUT_OUT/<n>/. Without GS_POWER_CUT_AT the run goes on
 * and the number of calls is written to GS_POWER_CUT_OUT/steps at its end. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define MAX_FILES 64
#define MAX_STATES 256

struct kept {
    ino_t inode;
    char* bytes;
    size_t size;
};

struct entry {
    char name[256];
    ino_t inode;
};

struct listing {
    int count;
    struct entry entries[MAX_FILES];
};

static const char* folder;
static dev_t folder_device;
static ino_t folder_inode;
static long cut_at;
static long steps;
static struct kept kept[MAX_FILES * 8];
static int kept_count;
static struct listing states[MAX_STATES];
static int state_count; /* states[0] is the folder as its last sync saw it */

static char* read_all(int fd, size_t* size) {
    size_t room = 4096, used = 0;
    char* bytes = malloc(room);
    ssize_t got;
    while (bytes && (got = pread(fd, bytes + used, room - used, (off_t)used)) > 0) {
        used += (size_t)got;
        if (used == room) bytes = realloc(bytes, room *= 2);
    }
    *size = used;
    return bytes;
}

/* The file's bytes through a descriptor of its own: `fd` may be open for writing only. */
static void keep(ino_t inode, int fd) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    int readable = open(path, O_RDONLY);
    if (readable < 0) return;
    int i;
    for (i = 0; i < kept_count && kept[i].inode != inode; ++i) {}
    if (i == kept_count) {
        if (kept_count == (int)(sizeof kept / sizeof kept[0])) return;
        ++kept_count;
    } else {
        free(kept[i].bytes);
    }
    kept[i].inode = inode;
    kept[i].bytes = read_all(readable, &kept[i].size);
    close(readable);
}

static void list_folder(struct listing* into) {
    DIR* dir = opendir(folder);
    struct dirent* entry;
    into->count = 0;
    if (!dir) return;
    while ((entry = readdir(dir)) && into->count < MAX_FILES) {
        struct stat info;
        char path[4096];
        snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
        if (lstat(path, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        snprintf(into->entries[into->count].name, sizeof into->entries[0].name, "%s", entry->d_name);
        into->entries[into->count].inode = info.st_ino;
        ++into->count;
    }
    closedir(dir);
}

static void write_states(void) {
    const char* out = getenv("GS_POWER_CUT_OUT");
    for (int s = 0; s < state_count && out; ++s) {
        char where[4096];
        snprintf(where, sizeof where, "%s/%d", out, s);
        mkdir(where, 0755);
        for (int e = 0; e < states[s].count; ++e) {
            char path[4400];
            snprintf(path, sizeof path, "%s/%s", where, states[s].entries[e].name);
            FILE* file = fopen(path, "wb");
            if (!file) continue;
            for (int k = 0; k < kept_count; ++k)
                if (kept[k].inode == states[s].entries[e].inode && kept[k].bytes)
                    fwrite(kept[k].bytes, 1, kept[k].size, file);
            fclose(file);
        }
    }
}

/* Called before each counted call. */
static void step(void) {
    if (!folder) return;
    ++steps;
    if (state_count < MAX_STATES) list_folder(&states[state_count++]);
    if (cut_at > 0 && steps == cut_at) {
        write_states();
        _exit(137);
    }
}

static int is_folder(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && info.st_dev == folder_device && info.st_ino == folder_inode;
}

/* After a sync: a file's bytes as they are now, or the folder's names. */
static void synced(int fd) {
    struct stat info;
    if (!folder || fstat(fd, &info) != 0) return;
    if (is_folder(fd)) {
        list_folder(&states[0]);
        state_count = 1;
    } else if (S_ISREG(info.st_mode)) {
        keep(info.st_ino, fd);
    }
}

__attribute__((constructor)) static void start(void) {
    folder = getenv("GS_POWER_CUT_DIR");
    const char* at = getenv("GS_POWER_CUT_AT");
    cut_at = at ? atol(at) : 0;
    struct stat info;
    if (!folder || stat(folder, &info) != 0) {
        folder = NULL;
        return;
    }
    folder_device = info.st_dev;
    folder_inode = info.st_ino;
    list_folder(&states[0]);
    state_count = 1;
    for (int e = 0; e < states[0].count; ++e) { /* the files already there are on the disk */
        char path[4400];
        snprintf(path, sizeof path, "%s/%s", folder, states[0].entries[e].name);
        int fd = open(path, O_RDONLY);
        if (fd >= 0) {
            keep(states[0].entries[e].inode, fd);
            close(fd);
        }
    }
}

__attribute__((destructor)) static void finish(void) {
    const char* out = getenv("GS_POWER_CUT_OUT");
    if (!folder || !out || cut_at > 0) return;
    char path[4096];
    snprintf(path, sizeof path, "%s/steps", out);
    FILE* file = fopen(path, "w");
    if (file) {
        fprintf(file, "%ld\n", steps);
        fclose(file);
    }
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

int fsync(int fd) {
    step();
    int result = REAL(fsync)(fd);
    if (result == 0) synced(fd);
    return result;
}

int fdatasync(int fd) {
    step();
    int result = REAL(fdatasync)(fd);
    if (result == 0) synced(fd);
    return result;
}

int rename(const char* from, const char* to) {
    step();
    return REAL(rename)(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    step();
    return REAL(renameat)(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    step();
    return REAL(renameat2)(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to) {
    step();
    return REAL(link)(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    step();
    return REAL(linkat)(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path) {
    step();
    return REAL(unlink)(path);
}

int unlinkat(int folderFd, const char* path, int flags) {
    step();
    return REAL(unlinkat)(folderFd, path, flags);
}

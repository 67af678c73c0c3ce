/* Preloaded (LD_PRELOAD) by the bench's replace part: fsync and fdatasync
 * return at once, so a run's time without the syncing can be measured beside
 * the same run with it. */
int fsync(int fd) {
    (void)fd;
    return 0;
}

int fdatasync(int fd) {
    (void)fd;
    return 0;
}

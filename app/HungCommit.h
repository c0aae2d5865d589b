#pragma once

// The window reads SIGTERM, SIGINT and SIGHUP on its main loop, between two
// events. A commit the database never answers keeps the main loop from ever
// reading them: this watch, on a thread of its own, ends the program when an
// end signal waits while a commit hangs past db::commitgate::kCommitWaitOnEnd,
// with exit code 4 and the path of the copy taken before the write. A commit
// that ends in time leaves the signal to the main loop, as before.
void watchForHungCommits();

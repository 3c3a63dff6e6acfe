#pragma once

// A write to a pipe or socket whose reader has gone (a scanner backend's
// reader thread when a scan is cancelled, a server that hung up) must fail
// with EPIPE like any other write error, not end the whole program with
// SIGPIPE and take unsaved work with it. Called once at the very start,
// before any thread exists.
void ignoreBrokenPipes();

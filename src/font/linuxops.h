#pragma once

#include <QString>

// One character per byte (0x01..0xFF give U+0001..U+00FF), up to the first NUL or `size` bytes.
QString BufferToString(const char *buffer, int size);

// Runs the command line through /bin/sh and returns what it wrote to standard output; empty when
// the command cannot be started. Blocks until the command ends.
QString RunShellCommand(const char *command);

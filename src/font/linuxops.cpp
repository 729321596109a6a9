/*
 * Runs a shell command through popen and collects its standard output, converting each chunk read
 * one byte per character.
 */
#include "linuxops.h"

#include <cstdio>
#include <memory>

namespace {

struct PipeCloser
{
    void operator()(FILE *stream) const { pclose(stream); }
};

} // namespace

QString BufferToString(const char *buffer, int size)
{
    QString result;
    if (!buffer)
        return result;
    for (int i = 0; i < size && buffer[i] != '\0'; ++i)
        result.append(QChar(char16_t(uchar(buffer[i]))));
    return result;
}

QString RunShellCommand(const char *command)
{
    QString result;
    if (!command)
        return result;
    // The stream is closed (and the command waited for) also when appending throws.
    const std::unique_ptr<FILE, PipeCloser> stream(popen(command, "r"));
    if (!stream)
        return result;
    char buffer[512];
    // fgets stops after a newline or 511 bytes and ends the chunk with NUL, where BufferToString
    // stops.
    while (fgets(buffer, sizeof buffer, stream.get()))
        result += BufferToString(buffer, sizeof buffer);
    return result;
}

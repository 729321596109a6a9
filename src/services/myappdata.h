#pragma once

#include <QString>

// Keeps argument zero exactly as the process received it; call first thing in main().
void RememberArgumentZero(const char *argv0);

// The directory part of argument zero, up to and including its last '/', or empty.
// Also stores it in install_path.
QString GetDataFolder();

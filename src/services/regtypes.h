#pragma once

#include <QString>

// Process-wide product strings and folders.
extern QString current_long_version;
extern QString install_path;
extern QString user_data_path;
extern QString exe_description;
extern QString exe_legalTradmarks;
extern QString exe_comments;

// The maker's web host, without scheme or path.
QString MakerWebAddress();
// The legal-notice line shown by the about box.
QString LegalNotice();

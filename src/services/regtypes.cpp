#include "regtypes.h"

using namespace Qt::StringLiterals;

QString MakerWebAddress()
{
    return u"www.vantrel.example"_s;
}

QString LegalNotice()
{
    // Fits on the about box's legal-notice line at its large bold size.
    return u"\u00A9 "_s + QString::number(2025);
}

// Filled before any window exists, in this order.
QString current_long_version = u"4.0.5.0"_s;
QString exe_legalTradmarks = LegalNotice();
QString exe_comments = MakerWebAddress();
QString exe_description = u"Tolvex Wizard"_s;

QString install_path;
QString user_data_path;

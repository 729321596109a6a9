#include "fontunit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// clang-format off
QString TFontNameInfo::*const nameFields[] = {
    &TFontNameInfo::Copyright, &TFontNameInfo::FamilyName, &TFontNameInfo::SubFamilyName,
    &TFontNameInfo::UniqueIdentifier, &TFontNameInfo::FontName, &TFontNameInfo::Version,
    &TFontNameInfo::PostscriptName, &TFontNameInfo::Trademark, &TFontNameInfo::Manufacturer,
    &TFontNameInfo::Designer, &TFontNameInfo::Description, &TFontNameInfo::URLVendor,
    &TFontNameInfo::URLDesigner, &TFontNameInfo::LicenseDescription,
    &TFontNameInfo::LisenceInfoURL, &TFontNameInfo::Reserved, &TFontNameInfo::PreferedFamily,
    &TFontNameInfo::PreferedSubFalily, &TFontNameInfo::SampleText,
    &TFontNameInfo::PostScriptCIDname, &TFontNameInfo::WWSFamilyName,
    &TFontNameInfo::WWSSubfamilyName,
};
// clang-format on

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView image(reinterpret_cast<const char *>(data), qsizetype(size));
    const TFontOS2Info os2 = ReadFontOS2Info(image);
    const TFontNameInfo names = ReadFontNameInfo(image);

    // Beyond memory safety: what comes out must stay within what the readers may produce.
    if (size < 50 && !(os2 == TFontOS2Info{} && names == TFontNameInfo{}))
        std::abort();
    if (!names.SubFamilyName.isEmpty())
        std::abort();
    for (QString TFontNameInfo::*field : nameFields) {
        // A string comes from at most 63 bytes, and UTF-8 never gives more units than bytes.
        if ((names.*field).size() > 63 || RemoveNullChars(names.*field).contains(QChar(0)))
            std::abort();
    }
    return 0;
}

// The line-list loader takes any bytes; what it decodes survives a save and a reload
// (for the Unicode encodings, where nothing is lost by saving).
#include "platform/TStringList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TStringList::Encoding enc{};
    const QStringList lines = TStringList::Decode(bytes, &enc);
    for (const QString &l : lines)
        if (l.contains(u'\r') || l.contains(u'\n')) std::abort();
    if (enc == TStringList::Encoding::Utf8 || enc == TStringList::Encoding::Utf8Bom) {
        TStringList::Encoding again{};
        if (TStringList::Decode(TStringList::Encode(lines, enc), &again) != lines) std::abort();
        if (again != enc && !(lines.isEmpty())) std::abort();
    }
    return 0;
}

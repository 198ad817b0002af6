// The profile-file reader takes any bytes. Whatever it finds, a value written through
// it reads back exactly (cut to one line and 2047 characters), the other sections keep
// their keys, and an erased section is gone.
#include "platform/ProfileFile.h"

#include <cstdlib>

namespace {

QString expectedBack(const QString &written)
{
    QString v = written;
    for (qsizetype i = 0; i < v.size(); ++i)
        if (v[i] == u'\r' || v[i] == u'\n') {
            v.truncate(i);
            break;
        }
    v = v.trimmed();
    return v.left(ProfileFile::MaxValueLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TStringList::Encoding enc{};
    QStringList lines = TStringList::Decode(bytes, &enc);

    const auto configBefore = ProfileFile::SectionValues(lines, u"config");
    for (const auto &kv : configBefore)
        if (kv.second.size() > ProfileFile::MaxValueLength || kv.first.isEmpty()) std::abort();

    // The value under test comes from the input itself, so odd characters reach it.
    const QString value = QString::fromUtf8(bytes.left(64));
    ProfileFile::SetValue(lines, QStringLiteral("Import"), QStringLiteral("ImportFile"), value);
    if (ProfileFile::FindValue(lines, u"IMPORT", u"importfile") != expectedBack(value)) std::abort();
    if (ProfileFile::SectionValues(lines, u"config") != configBefore) std::abort();

    ProfileFile::ReplaceSection(lines, QStringLiteral("IpRange"), {{QStringLiteral("R1"), value}});
    if (ProfileFile::FindValue(lines, u"iprange", u"R1") != expectedBack(value)) std::abort();
    ProfileFile::RemoveSection(lines, u"IpRange");
    if (!ProfileFile::SectionValues(lines, u"IpRange").empty()) std::abort();

    // What the file then holds decodes to the same lines. (UTF-16 is left out: its
    // decoder takes a U+FFFE right after the mark for a second, swapped mark. A first
    // line starting with U+FEFF reads back as a mark in any encoding.)
    const bool utf8 = enc == TStringList::Encoding::Utf8 || enc == TStringList::Encoding::Utf8Bom;
    if (utf8 && !lines.isEmpty() && !lines.first().startsWith(QChar(0xFEFF)) &&
        TStringList::Decode(TStringList::Encode(lines, enc)) != lines)
        std::abort();
    return 0;
}

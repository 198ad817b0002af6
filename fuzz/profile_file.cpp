// The profile-file reader takes any bytes. Whatever it finds, a value written through
// it reads back exactly (cut to one line and 2047 characters), the other sections keep
// their keys, and an erased section is gone.
#include "platform/ProfileFile.h"

#include <QRegularExpression>
#include <cstdlib>

namespace {

QString expectedBack(const QString &written)
{
    QString v = written;
    const qsizetype brk = v.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (brk >= 0) v.truncate(brk);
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

    // What the file then holds decodes to the same lines.
    if (enc != TStringList::Encoding::Windows1252 &&
        TStringList::Decode(TStringList::Encode(lines, enc)) != lines && !lines.isEmpty())
        std::abort();
    return 0;
}

#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString withDelimiter(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// Qt tells the executable's folder only once the application object exists.
QString runningExecutableFolder()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

QString ProgramFolder::Default()
{
    return Resolve(runningExecutableFolder(), qgetenv("XDG_DATA_HOME"), QDir::homePath());
}

QString ProgramFolder::Resolve(const QString &executableFolder, const QByteArray &xdgDataHome, const QString &home)
{
    return Resolve(executableFolder, xdgDataHome, home, &ProgramFolder::IsWritable);
}

QString ProgramFolder::Resolve(const QString &executableFolder, const QByteArray &xdgDataHome, const QString &home,
                               const WritableCheck &isWritable)
{
    const QString own = withDelimiter(executableFolder);
    if (isWritable(executableFolder)) return own;
    const QString data = UserDataFolder(xdgDataHome, home);
    // Nowhere better to go: stay beside the executable, where writing a file fails
    // and is reported as it always was.
    if (data.isEmpty()) return own;
    // When the folder cannot be made, the first file written there reports it.
    QDir().mkpath(data);
    return data;
}

QString ProgramFolder::UserDataFolder(const QByteArray &xdgDataHome, const QString &home)
{
    const QString xdg = QFile::decodeName(xdgDataHome);
    QString base;
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        base = xdg;
    else if (!home.isEmpty() && QDir::isAbsolutePath(home))
        base = withDelimiter(home) + QStringLiteral(".local/share");
    else
        return {};
    return withDelimiter(QDir::cleanPath(withDelimiter(base) + QStringLiteral("Kelvara")));
}

bool ProgramFolder::IsWritable(const QString &folder)
{
    if (folder.isEmpty()) return false;
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) == 0;
}

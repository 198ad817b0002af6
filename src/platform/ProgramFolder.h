#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The program folder: where the settings, the activity log, the address list and the
// history are kept. The window and the command line both ask here.
//
// A program run from a folder it may write to (the build folder, an unpacked copy)
// keeps its files beside itself, as it always has. An installed program, whose folder
// (/usr/bin) belongs to root, keeps them in the user's data folder for Kelvara instead:
// $XDG_DATA_HOME/Kelvara, or ~/.local/share/Kelvara.
class ProgramFolder {
public:
    // Whether the effective user may create files in a folder.
    using WritableCheck = std::function<bool(const QString &folder)>;

    // The program folder of the running executable, ending in "/". The user's data
    // folder, when that is the one, is created here if it is missing.
    static QString Default();

    // The rule itself, on given values rather than the real environment:
    // `executableFolder` is the executable's folder, `xdgDataHome` the value of
    // XDG_DATA_HOME (empty when unset) and `home` the user's home folder. The result
    // ends in "/"; a data folder chosen is created (with its parents) when missing.
    static QString Resolve(const QString &executableFolder, const QByteArray &xdgDataHome, const QString &home);
    static QString Resolve(const QString &executableFolder, const QByteArray &xdgDataHome, const QString &home,
                           const WritableCheck &isWritable);

    // The user's data folder for Kelvara, ending in "/": $XDG_DATA_HOME/Kelvara when
    // XDG_DATA_HOME is an absolute path, otherwise HOME/.local/share/Kelvara (a value
    // that is empty or relative is ignored, as the XDG base directory rules say).
    // Empty when neither gives an absolute path.
    static QString UserDataFolder(const QByteArray &xdgDataHome, const QString &home);

    // access(W_OK) for the effective user.
    static bool IsWritable(const QString &folder);
};
